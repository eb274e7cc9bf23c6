#pragma once
// The row of making seats on the making bar. Each seat button also runs its
// seat's timer, every frame from its creation on, and collects the finished
// good into the warehouse.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class PrefabAsset;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct MakingGoodsInfo;
class MakeBt;

class MakeBtItem : public engine::Behaviour {
public:
    static constexpr float kPulseScale = 1.4f;
    static constexpr float kPulseTime = 0.3f;
    // From this main-line order on an emptied seat hides instead of hinting.
    static constexpr int32_t kHintOrders = 3;

    // Progress ring, filled by the made fraction.
    engine::Ref<engine::Image> blueCircleImg;
    engine::Ref<engine::Transform> greenBg;
    engine::Ref<engine::Transform> greenCircle;
    engine::Ref<engine::Image> goodsImg;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Transform> completeText;
    // The hint an empty seat shows.
    engine::Ref<engine::Transform> makeItemText;
    engine::Ref<MakeBt> mMakeBt;
    // The record this seat runs, or null.
    std::shared_ptr<MakingGoodsInfo> info;
    bool isMakeComplete = false;
    bool isCollect = false;
    bool IsFree = true;
    // Units the finished good yields (the double roll), 0 until rolled; kept
    // while a full warehouse holds the collection back.
    int32_t madeCount = 0;

    void Init(MakeBt* makeBt);
    void StartMake(const std::shared_ptr<MakingGoodsInfo>& makingInfo);
    // The seat's timer; registered with the game manager for the button's life.
    void MyUpdate(float deltaTime);
    void MakeComplete();
    void Making();
    void UpdateTimeText();
    // Collects when every rolled unit fits; otherwise "仓库容量不足！" and the
    // seat waits, finished, with its roll.
    void AutoCollect();
    void OnlyShowMakeItemText();
    void OnClick();
    // What the speed-up dialog grants: 1800 s, or half the making time above that.
    void OnSpeedUp();

    void OnDestroy() override;

private:
    engine::Sequence mPulse;
    bool mInit = false;
};

class MakeBt : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/MainLayer/MakeBtItem";

    // The free-seat counter, child "AddImg" (its child "Text" shows the number).
    engine::Ref<engine::Transform> addImg;
    // Container of the seat buttons.
    engine::Ref<engine::Transform> mContent;
    std::shared_ptr<engine::PrefabAsset> itemTemplate;
    // In creation order.
    std::vector<engine::Ref<MakeBtItem>> itemList;
    bool isCreatSaveGoodsInfo = false;

    void Init(engine::Transform* content);
    // The first time gives the saved records their seats; every time
    // refreshes the counter.
    void Show();
    void OnMakeGoods(std::shared_ptr<MakingGoodsInfo> makingInfo);
    void UpdateAddImg();
    // Where goods fly to on the bar: the last shown free seat, else the
    // container's child "Empty".
    engine::Transform* GetEmptyItem();

    void OnDestroy() override;

private:
    MakeBtItem* CreateItem();
    bool mSubscribed = false;
};

}  // namespace game
