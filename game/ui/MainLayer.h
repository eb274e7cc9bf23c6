#pragma once
// The station's main screen: button groups in the corners and along the
// bottom that open the features, the making bar and the top bar shown with
// it, a column of side tips, the fly of a finished good into the warehouse
// button, an idle hint on the order button and a pointing-hand hint.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class MainLayer : public BaseLayer {
public:
    engine::Ref<engine::RectTransform> leftTop;
    engine::Ref<engine::RectTransform> rightTop;
    engine::Ref<engine::RectTransform> bottom;
    engine::Ref<engine::RectTransform> rightBottom;
    // The side tips.
    engine::Ref<engine::RectTransform> leftBottom;
    // "Bottom/OrderBt" and "Bottom/StorageBt".
    engine::Ref<engine::Transform> orderBt;
    engine::Ref<engine::Transform> storageBt;
    // The flying-good template, hidden.
    engine::Ref<engine::Transform> goodsImg;
    float recodeTime = 0;
    bool isClickStarMapBt = false;
    engine::Ref<engine::Transform> architectureChangeTip;
    engine::Ref<engine::Transform> alienShowTip;
    std::vector<engine::Ref<engine::Transform>> goodsImgList;
    engine::Ref<engine::GameObject> guideAniGo;
    float guideTimer = 0;
    bool isShow = false;

    static constexpr glm::vec2 leftTopShowPos{0, 0}, rightTopShowPos{0, 0}, bottomShowPos{0, 0},
        rightBottomShowPos{0, 0}, leftBottomShowPos{0, 0};
    static constexpr glm::vec2 leftTopHidePos{-250, 0}, rightTopHidePos{250, 0}, bottomHidePos{0, -300},
        rightBottomHidePos{250, 0}, leftBottomHidePos{-250, 0};

    engine::Transform* OrderBt() const { return orderBt.get(); }

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;
    void Update() override;

    void ShowLeftRight();
    void ShowGuideAni();
    void HideGuideAni();
    // Flies the good's icon from a seat (a world point, or a UI point when
    // isUIPos) to the warehouse button.
    void GoodsFlyToWarehouse(ResEnum resEnum, const glm::vec3& seatWorldPos, bool isUIPos);
    // The same flight for any layer: a free icon of `icons` (or a copy of
    // `templ` under `layer`) jumps from the seat to `target`.
    static void FlyGoodsIcon(engine::Transform* layer, engine::Transform* templ,
                             std::vector<engine::Ref<engine::Transform>>& icons, engine::Transform* target,
                             ResEnum resEnum, const glm::vec3& seatWorldPos, bool isUIPos);

    void OnSevenSignBtClick();
    void OnDayTaskBtClick();
    void OnConvertBtClick();
    void OnShopBtClick();
    void OnSetBtClick();
    void OnFirstGiftBtClick();
    void OnYappGiftBtClick();
    void OnDiamondShopBtClick();
    void OnResGiftBtClick();
    void OnLimitTimeGiftBtClick();
    void OnStorageBtClick();
    void OnCardBtClick();
    void OnBuildBtClick();
    void OnExploreBtClick();
    void OnOrderBtClick();
    void OnDayGiftBtClick();
    void OnMakeBtClick();

private:
    void Bind(const char* path, void (MainLayer::*handler)());
    // Hides the main screen and, once hidden, shows the dialog.
    template <class T>
    void HideThenShow();
    void SlideGroups(bool show);
    void StartDueGuideSteps();
};

}  // namespace game
