#pragma once
// The close of a wave: whether the station held, the saved war score that
// sets the next wave's strength, the rewards, the spacemen sent back to
// their places, and on its button the rewards paid and the war ended.

#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/GoodsInfo.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct WarResultDlgParams {
    bool isWin = false;
    // Goods-store kinds; none on a win, empty on a loss.
    std::optional<std::vector<GoodsInfo>> goodsInfoArr;
};

class WarResultDlg : public BaseLayer {
public:
    static constexpr const char* FirstResultKey = "Key_Is_First_War_Result";
    static constexpr const char* FirstGetRewardKey = "Key_Is_First_War_Result_Get_Reward";
    static constexpr const char* RewardGoodsPath = "Prefabs/UI/Goods/RewardGoods";

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> getBtText;
    engine::Ref<engine::Image> resultImg;
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::GameObject> winEffect;
    std::optional<WarResultDlgParams> dlgParams;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;

    // The streaks and the score after a win or a loss.
    static void SaveWarData(bool isWin);
    void UpdateTitle(bool isWin);
    void UpdateBg(bool isWin);
    void UpdateRewardContainer(const std::optional<std::vector<GoodsInfo>>& goodsInfoArr);
    void UpdateGood(engine::Transform* good, const GoodsInfo& info);
    void SpacemanGoToShip();
    void OnGetBtClick();
};

}  // namespace game
