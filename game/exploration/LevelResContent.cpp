/*
 * Fills a reward row from a list of goods. LevelResContent::Show drops entries without a positive
 * count, adds cells from the template until there is one per kept reward, then pairs child i with
 * reward i and hides the rest. Cells stay in the row between showings, so a later list reuses
 * them. LevelResItem::Init must run before that item's Show, which writes through the references
 * Init finds.
 */
#include "game/exploration/LevelResContent.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/core/ResEnum.h"
#include "game/core/UserCtrl.h"
#include "game/ui/Extension.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelResItem);
ENGINE_REGISTER_CLASS(LevelResContent);

void LevelResItem::Init() {
    img = engine::Ref<engine::Image>(Extension::CsGetComponent<engine::Image>(transform(), "ResImg"));
    numText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(transform(), "NumText"));
}

void LevelResItem::Show(const GoodsInfo& goodsInfo) {
    if (engine::Image* image = img.get())
        image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(goodsInfo.type)));
    if (engine::Text* text = numText.get()) text->SetText("x" + std::to_string(goodsInfo.count));
}

void LevelResContent::Show(const std::vector<GoodsInfo>& goods) {
    std::vector<GoodsInfo> kept;
    for (const GoodsInfo& g : goods)
        if (g.count > 0) kept.push_back(g);
    engine::Transform* content = transform();
    // With three kept rewards and one child, two cells are made. A row that already has enough
    // children doesn't load the template at all.
    if (content->childCount() < static_cast<int32_t>(kept.size())) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(LevelResItem::TemplatePath);
        if (!asset || !asset->prefab)
            engine::Log::Error(std::string("LevelResContent: no reward cell template at ") + LevelResItem::TemplatePath);
        else
            while (content->childCount() < static_cast<int32_t>(kept.size()))
                if (engine::GameObject* cell = engine::Instantiate(*asset->prefab, content)) {
                    if (auto* item = cell->GetComponent<LevelResItem>()) item->Init();
                } else {
                    // A failed instantiation leaves the child count as it was, so without this
                    // break the loop would not end.
                    break;
                }
    }
    for (int32_t i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        const bool shown = i < static_cast<int32_t>(kept.size());
        child->gameObject()->SetActive(shown);
        if (!shown) continue;
        if (auto* item = child->gameObject()->GetComponent<LevelResItem>()) item->Show(kept[static_cast<size_t>(i)]);
    }
}

}  // namespace game
