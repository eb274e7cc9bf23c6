#pragma once
// A desk customer: the figure that carries one open order. It walks to its
// desk spot on the walk mesh, stands there with a bubble, shows a mood now
// and then when kept waiting, opens the order's dialog on a tap, and walks
// off happy or angry once the order is completed or refused.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigEnums.h"
#include "game/core/Callback.h"
#include "game/ui/HeaderDlg.h"

namespace engine {
class Animator;
class GameObject;
class NavAgent;
class Transform;
}  // namespace engine

namespace game {

struct BaseOrderInfo;
struct OrderInfo;
struct ResOrderInfo;
struct SpecialOrderInfo;
class PersonManager;

enum class CustomerStateEnum : int32_t { Moving = 0, Stand = 1, Happy = 2, Refuse = 3, LongTime = 4 };

enum class PersonAniEnum : int32_t { Stand = 0, Walk = 1, Happy = 2, Happy1 = 3, Anger = 4, Stand1 = 5, Upset = 6 };
// The animation state of each figure animation ("stand", "walk", ...).
const char* PersonAniName(PersonAniEnum ani);

class BaseCustomer : public engine::Behaviour {
public:
    engine::Ref<engine::NavAgent> richAI;
    engine::Ref<engine::Transform> headPoint;
    engine::Ref<engine::Animator> animator;
    PersonManager* personManager = nullptr;
    bool isMoving = false;
    // Run once on arrival.
    Action moveCallBack;
    engine::Ref<engine::GameObject> headerBubble;
    std::shared_ptr<BaseOrderInfo> OrderInfo;
    CustomerStateEnum mStateEnum = CustomerStateEnum::Moving;
    float standTimer = 0;
    // Patience in seconds.
    float standTotalTime = 0;
    bool isFirstShowBubble = true;
    engine::Sequence bubbleSeq;

    virtual void Init(const std::shared_ptr<BaseOrderInfo>& order);
    void Update() override;
    virtual void Appear(bool isNewCustomer);
    virtual void Leave(bool isCompleteOrder);
    virtual void ClearImmediately();
    virtual void ShowBubble();
    virtual void HideBubble();
    virtual void PlayCustomerState(CustomerStateEnum state);
    virtual void CreatHeaderBubble() {}
    virtual void RecycleHeaderBubble() {}
    virtual glm::vec3 GetAppearPos() const;
    virtual glm::vec3 GetBackPos() const;
    virtual void OnArriveDesk();
    // 1 common, 2 special, 3 resource customer; 0 for any other.
    virtual int32_t GetCustomerType() const { return 0; }

    // The head point lowered by 2 units: where the camera looks.
    glm::vec3 CameraLookAtPos() const;
    void MoveToFrontDesk();
    // The end of the customer's life: back to the pool, spot freed.
    void LeaveCallBack();
    void PlayStandState();
    void PlayBubbleState(CustomerBubbleEnum bubble);
    void PlayLongTimeState();
    void PlayAni(PersonAniEnum ani);
    std::string GetRandomTalk(CustomerBubbleEnum bubble) const;
    static std::string GetRandomHappySprite();
    static std::string GetRandomUpsetSprite();
    void SetCanvasOrder();
    // The pool key of this figure ("PurpleBallCustomer").
    std::string PoolKey() const;

protected:
    // Asks the header layer for a bubble of `state` with the tap handler.
    void TakeBubble(HeaderState state);
    void GiveBackBubble(HeaderState state);
    // The dialog opening of a tap: main screen away, dialog, close look.
    template <class Dlg>
    void OpenOrderLayer();
    void CloseLookAndHideBubbles();
    virtual void OnBubbleClick() {}

private:
    engine::Routine WalkToDesk();
    engine::Routine LeaveRoutine(bool isCompleteOrder);
    float ClipLength(PersonAniEnum ani) const;
};

// The customer of a common order.
class Customer : public BaseCustomer {
public:
    std::shared_ptr<game::OrderInfo> mOrderInfo;

    void Init(const std::shared_ptr<BaseOrderInfo>& order) override;
    void CreatHeaderBubble() override;
    void RecycleHeaderBubble() override;
    glm::vec3 GetAppearPos() const override;
    glm::vec3 GetBackPos() const override;
    int32_t GetCustomerType() const override { return 1; }
    // Green when every wanted amount is held, white when all is unlocked,
    // pink otherwise.
    void UpdateBubbleColor();
    // A tap on a customer's bubble now starts the steel works' lesson
    // instead of opening the order.
    static bool TapStartsSteelLesson();

protected:
    void OnBubbleClick() override;
};

class SpecialCustomer : public BaseCustomer {
public:
    std::shared_ptr<SpecialOrderInfo> mOrderInfo;

    void Init(const std::shared_ptr<BaseOrderInfo>& order) override;
    void CreatHeaderBubble() override;
    void RecycleHeaderBubble() override;
    int32_t GetCustomerType() const override { return 2; }

protected:
    void OnBubbleClick() override;
};

class ResCustomer : public BaseCustomer {
public:
    std::shared_ptr<ResOrderInfo> mOrderInfo;

    void Init(const std::shared_ptr<BaseOrderInfo>& order) override;
    void CreatHeaderBubble() override;
    void RecycleHeaderBubble() override;
    int32_t GetCustomerType() const override { return 3; }

protected:
    void OnBubbleClick() override;
};

// Crosses the walk mesh's link gaps: a short pause, then the walker stands
// at the link's far end and walks on.
class MyLinkTraverser : public engine::Behaviour {
public:
    engine::Ref<engine::NavAgent> ai;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Traverse(glm::vec3 end);
};

// Marks the desk in the scene.
class FrontDesk : public engine::Behaviour {};

}  // namespace game
