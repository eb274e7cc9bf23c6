/*
 * Turns a resource id into an icon path and the path into a sprite. Ids inside the wallet table
 * are answered from it, goods ids from their warehouse row, and anything else gives the empty
 * path, for which GetResSprite returns null without a load.
 */
#include "game/operations/ResImageControl.h"

#include <array>

#include "engine/assets/Resources.h"
#include "game/config/GoodsRows.h"
#include "game/core/ResEnum.h"
#include "game/economy/WarehouseMgr.h"

namespace game {

namespace {
// The position is the resource id, so reordering changes icons: id 2 gives "UIImg/GameShop/gang".
constexpr std::array<const char*, 10> kWalletIcons = {
    "UIImg/GameShop/jinbi",     "UIImg/GameShop/zuanshi", "UIImg/GameShop/gang",    "UIImg/GameShop/namijing",
    "UIImg/GameShop/taihejin",  "UIImg/GameShop/mei",     "UIImg/GameShop/jingshi", "UIImg/GameShop/suipian",
    "UIImg/GameShop/tili",      "UIImg/GameShop/saodangquan",
};
}  // namespace

std::string ResImageControl::GetResSpritePath(int32_t resEnum) {
    if (resEnum >= 0 && resEnum < static_cast<int32_t>(kWalletIcons.size())) return kWalletIcons[resEnum];
    if (IsGoodsId(resEnum)) {
        if (auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum)) return row->icon;
    }
    return "";
}

std::shared_ptr<engine::SpriteAsset> ResImageControl::GetResSprite(int32_t resEnum) {
    const std::string path = GetResSpritePath(resEnum);
    if (path.empty()) return nullptr;
    return engine::Resources::Load<engine::SpriteAsset>(path);
}

}  // namespace game
