#pragma once
// The common order dialog: who wants what for how many coins, one row per
// wanted goods with how much of it is held; complete, refuse (not for the
// main line), wait, browse the customers at the desk, start making a missing
// goods from its row, or go to where a missing thing comes from.

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/core/GoodsInfo.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct OrderInfo;
class OfflineOrderLayer;

// One wanted-goods row of the dialog.
class OrderSubmitItem : public engine::Behaviour {
public:
    enum class GoBtStatus : int32_t { Go = 0, Make = 1 };
    static constexpr float BarWidth = 270;

    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Button> goBt;
    engine::Ref<engine::GameObject> tick;
    engine::Ref<engine::Image> sliderImg;
    engine::Ref<engine::Text> titleText;
    GoodsInfo mGoodsInfo;
    bool IsEnough = false;
    GoBtStatus goBtStatus = GoBtStatus::Go;
    int32_t makeBtClickCount = 0;
    OfflineOrderLayer* layer = nullptr;

    void Init();
    void UpdateItem(const GoodsInfo& goodsInfo);
    void UpdateTitleText(ResEnum resEnum);
    void UpdateSliderImg(const GoodsInfo& goodsInfo);
    void UpdateEnough();
    void UpdateGoBtText();
    void OnGoBtClick();
    void HideLayer(bool isGoToTarget);
    static void GoToTarget(ResEnum resEnum);
    // How a wanted thing is obtained ("生产获取", ...); "" for other ids.
    static const char* TitleFor(int32_t id);
};

// A wanted entry as a picture and a count over one row container; an
// order's entries name the resource in their type.
class OrderNeedResItem {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;

    // Takes the row's children "Icon" and "Text".
    void Init(engine::Transform* container);
    void UpdateItem(const GoodsInfo& goodsInfo);
};

// A dialog of the common orders with no behaviour of its own.
class OfflineDlg : public BaseLayer {};

class OfflineOrderLayer : public BaseLayer {
public:
    using OrderType = OrderInfo;

    engine::Ref<engine::Image> headImg;
    engine::Ref<engine::Text> customerNameText, orderTitleText, rewardCoinText;
    engine::Ref<engine::Image> qualityBg, orderObjectImg;
    engine::Ref<engine::Transform> orderSubmitContent;
    engine::Ref<engine::Button> refuseBt, completeBt, waitBt;
    engine::Ref<engine::GameObject> scrollView;
    engine::Ref<engine::Transform> goodsImg, resImg;
    std::vector<engine::Ref<OrderSubmitItem>> submitItemList;
    std::shared_ptr<OrderInfo> mOrderInfo;
    bool isCanClick = false;
    std::vector<engine::Ref<engine::Transform>> goodsImgList;
    std::deque<engine::Ref<engine::Transform>> resImgQueue;
    bool isCompleteClose = false;
    engine::RoutineHandle showNewOrderRoutine;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void OnDestroy() override;
    void UpdateLayer(const std::shared_ptr<OrderInfo>& order);
    void UpdateSubmitContent(const OrderInfo& order);
    void CheckResFull();
    bool IsAllResEnough() const;
    void UpdateCompleteBt(bool isEnough);
    void ShowNewOrder(float aniTime, float waitTime);
    void LookAtCustomer();
    void GoodsFlyToMakeBar(int32_t resEnum, const glm::vec3& start, const glm::vec3& target, Action callBack);
    void ResImgFlutter(const std::vector<GoodsInfo>& resArr, const glm::vec3& start);
    void Fade(float targetAlpha, float time, Action callback);
    void OnRefuseBtClick();
    void OnCompleteBtClick();
    void OnWaitBtClick();
    void OnLeftBtClick();
    void OnRightBtClick();
    // Closes the dialog and returns the camera from the shown customer.
    void CloseAndReturn(Action callBack = nullptr);

private:
    engine::Routine ShowNewOrderRoutine(float aniTime, float waitTime);
    engine::Routine FlutterOne(engine::Ref<engine::Transform> img, GoodsInfo entry, float delay, glm::vec3 local);
    void Browse(int32_t step);
    glm::vec3 ToLocal(const glm::vec3& world) const;
};

}  // namespace game
