/*
 * Shows the goods being made as a row of seat buttons and carries them from start to collection. A
 * record arrives through the MakeGoods event, or from the saved list on the first Show, and goes
 * to a free seat or a newly created one. The seat adds frame time to the record itself, pulses
 * when it is done, then hands the good to MakeManager and becomes free again. Init must run before
 * Show, as it supplies the container and the template that new seats need. IsFree, isMakeComplete
 * and isCollect together tell which stage a seat is in.
 */
#include "game/economy/MakeBt.h"

#include <algorithm>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/economy/MakeManager.h"
#include "game/economy/OrderModel.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/guide/GuideManager.h"
#include "game/operations/AddVideoResManager.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MakeBtItem);
ENGINE_REGISTER_CLASS(MakeBt);

namespace {

// A part the prefab lacks is a null reference, and the call then does nothing.
void SeatActive(const engine::Ref<engine::Transform>& t, bool on) {
    if (engine::Transform* p = t.get()) p->gameObject()->SetActive(on);
}
template <class T>
T* SeatPart(engine::Transform* root, const char* path) {
    // A missing child and a missing component both give null, so callers test the part before
    // using it.
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- one seat ----

void MakeBtItem::Init(MakeBt* makeBt) {
    // The owner is taken over on each call, but the rest runs once: a second click listener or
    // update action would make the seat react twice and count its time twice.
    mMakeBt = engine::Ref<MakeBt>(makeBt);
    if (mInit) return;
    mInit = true;
    engine::Transform* root = transform();
    blueCircleImg = engine::Ref<engine::Image>(SeatPart<engine::Image>(root, "BlueCircle"));
    greenBg = engine::Ref<engine::Transform>(root->Find("GreenBg"));
    greenCircle = engine::Ref<engine::Transform>(root->Find("GreenCircle"));
    goodsImg = engine::Ref<engine::Image>(SeatPart<engine::Image>(root, "GoodsImg"));
    timeText = engine::Ref<engine::Text>(SeatPart<engine::Text>(root, "TimeText"));
    completeText = engine::Ref<engine::Transform>(root->Find("CompleteText"));
    makeItemText = engine::Ref<engine::Transform>(root->Find("MakeItemText"));
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick().AddListener(this, [this] { OnClick(); });
    // The seat keeps time while the bar is hidden; a destroyed seat's tick does nothing.
    engine::Ref<MakeBtItem> self(this);
    GameMgr::Instance()->AddUpdateAction(GameMgr::UpdateAction(this, [self](float deltaTime) {
        if (MakeBtItem* item = self.get()) item->MyUpdate(deltaTime);
    }));
}

void MakeBtItem::StartMake(const std::shared_ptr<MakingGoodsInfo>& makingInfo) {
    SoundManager::Instance()->Play("GetCoins");
    // The stage is reset in full because the seat may have served another good before; SetActive
    // below also brings back a seat that AutoCollect hid.
    IsFree = false;
    isMakeComplete = false;
    isCollect = false;
    madeCount = 0;
    // The old pulse must not run on, as its end calls AutoCollect on whatever record the seat then
    // holds. Stopped midway, it can leave the button larger than 1, hence the scale reset.
    mPulse.Kill();
    transform()->SetLocalScale(glm::vec3(1));
    gameObject()->SetActive(true);
    SeatActive(makeItemText, false);
    // The record is shared, not copied: MyUpdate writes its progress into makeTime, where other
    // holders of the record see it.
    info = makingInfo;
    if (engine::Image* icon = goodsImg.get()) {
        icon->gameObject()->SetActive(true);
        if (info) icon->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(info->resEnum)));
    }
    // A saved record may already have its full time; such a seat goes straight to the finished
    // look and the pulse.
    if (info && info->makeTime >= info->totalTime) MakeComplete();
    else Making();
}

void MakeBtItem::Making() {
    if (engine::Image* ring = blueCircleImg.get()) ring->gameObject()->SetActive(true);
    SeatActive(greenBg, false);
    SeatActive(greenCircle, false);
    SeatActive(completeText, false);
    if (engine::Text* t = timeText.get()) t->gameObject()->SetActive(true);
    UpdateTimeText();
}

void MakeBtItem::UpdateTimeText() {
    if (!info) return;
    // With 15 of 60 seconds made the ring is a quarter full and the text reads 45S. A total of 0
    // gives a full ring instead of a division by zero.
    if (engine::Image* ring = blueCircleImg.get())
        ring->SetFillAmount(info->totalTime > 0 ? info->makeTime / info->totalTime : 1.0f);
    if (engine::Text* t = timeText.get())
        t->SetText(std::to_string(engine::Mathf::RoundToInt(info->totalTime - info->makeTime)) + "S");
}

void MakeBtItem::MyUpdate(float deltaTime) {
    if (IsFree || !info) return;
    if (info->makeTime < info->totalTime) {
        // Before the tutorial's first making is through, a seat waits online.
        if (GuideManager::Instance()->IsCompleteGuide(GuideMainStep::FirstMake, 3)) info->makeTime += deltaTime;
        UpdateTimeText();
        if (info->makeTime >= info->totalTime) MakeComplete();
        return;
    }
    // Catches a record whose makeTime reached the total outside this method. The flag keeps the
    // pulse from starting anew every frame while a full warehouse holds the good back.
    if (!isMakeComplete) MakeComplete();
}

void MakeBtItem::MakeComplete() {
    if (engine::Image* ring = blueCircleImg.get()) ring->gameObject()->SetActive(false);
    if (engine::Text* t = timeText.get()) t->gameObject()->SetActive(false);
    SeatActive(greenBg, true);
    SeatActive(greenCircle, true);
    SeatActive(completeText, true);
    isMakeComplete = true;
    mPulse.Kill();
    // The button grows to 1.4 and shrinks back to 1, 0.3 s each way, so collection follows about
    // 0.6 s after completion.
    mPulse = engine::Tweens::NewSequence();
    mPulse.Append(engine::DOScale(transform(), kPulseScale, kPulseTime))
        .Append(engine::DOScale(transform(), 1.0f, kPulseTime))
        .SetOwner(this)
        .OnComplete([this] { AutoCollect(); });
}

void MakeBtItem::AutoCollect() {
    // A click during the pulse may collect first; the pulse's own call then finds isCollect set
    // and stops here.
    if (isCollect || !info) return;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(info->resEnum);
    const int32_t size = row ? row->size : 0;
    // The double roll comes first, so that no rolled unit meets a full warehouse.
    if (madeCount <= 0) madeCount = MakeManager::Instance()->RollMadeCount(info->resEnum);
    // The whole yield must fit: size 3 with 2 units needs 6 free, and with 5 left nothing is
    // collected. The product is taken in 64 bits so that it cannot overflow. A refused seat keeps
    // info and madeCount and tries again on a click, not by the timer.
    if (static_cast<int64_t>(WarehouseMgr::Instance()->GetRemainCapacity()) < static_cast<int64_t>(size) * madeCount) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("仓库容量不足！"));
        return;
    }
    MakeManager::Instance()->GetMadeGoods(info, transform()->position(), madeCount);
    // The record is let go only after GetMadeGoods has used it. IsFree then lets OnMakeGoods reuse
    // the seat, even if it is hidden below.
    info = nullptr;
    madeCount = 0;
    isCollect = true;
    IsFree = true;
    if (OrderModel::Instance()->mainlineOrderIdx < kHintOrders) OnlyShowMakeItemText();
    else gameObject()->SetActive(false);
    if (MakeBt* row2 = mMakeBt.get()) row2->UpdateAddImg();
    SoundManager::Instance()->Play("GetCoins");
}

void MakeBtItem::OnlyShowMakeItemText() {
    gameObject()->SetActive(true);
    if (engine::Image* ring = blueCircleImg.get()) ring->gameObject()->SetActive(false);
    if (engine::Image* icon = goodsImg.get()) icon->gameObject()->SetActive(false);
    if (engine::Text* t = timeText.get()) t->gameObject()->SetActive(false);
    SeatActive(greenBg, false);
    SeatActive(greenCircle, false);
    SeatActive(completeText, false);
    SeatActive(makeItemText, true);
}

void MakeBtItem::OnClick() {
    GuideManager* guide = GuideManager::Instance();
    // Stands ahead of the test for a free seat, so a click on an empty one can end this tutorial
    // step too.
    if (guide->CheckTriggerOver(GuideMainStep::FirstMake, 2, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::FirstMake, 2);
    SoundManager::Instance()->Play("Button");
    if (IsFree || !info) return;
    if (isMakeComplete) {
        // A retry after a full warehouse.
        if (!isCollect) AutoCollect();
        return;
    }
    SpeedUpDlgParams params;
    params.totalTime = info->totalTime;
    params.remainTime = info->totalTime - info->makeTime;
    params.isMakeGoods = true;
    engine::Ref<MakeBtItem> self(this);
    // Holding the record keeps its address from being given to a new one, so the pointer
    // comparison below can be relied on.
    std::shared_ptr<MakingGoodsInfo> record = info;
    params.speedUpCallBack = [self, record] {
        // The seat may have been collected or reused while the dialog was open.
        MakeBtItem* item = self.get();
        if (item && item->info == record) item->OnSpeedUp();
    };
    UIManager::Instance()->ShowLayer<SpeedUpDlg>(params);
}

void MakeBtItem::OnSpeedUp() {
    if (!info) return;
    // The sum may pass the total: 600 s made of 2000 plus a grant of 1800 is 2400, which completes
    // at once. If the seat finished while the dialog was open, isMakeComplete prevents a second
    // pulse.
    info->makeTime += AddVideoResManager::Instance()->AdvAddMakeSpeed(info->totalTime);
    if (info->makeTime >= info->totalTime && !isMakeComplete) MakeComplete();
    else UpdateTimeText();
}

// The pulse's callback uses this seat directly, so it must not outlive it.
void MakeBtItem::OnDestroy() { mPulse.Kill(); }

// ---- the row ----

void MakeBt::Init(engine::Transform* content) {
    addImg = engine::Ref<engine::Transform>(transform()->Find("AddImg"));
    mContent = engine::Ref<engine::Transform>(content);
    // Loaded once and kept for later calls; without it CreateItem returns null and no seat
    // appears.
    if (!itemTemplate) {
        itemTemplate = engine::Resources::Load<engine::PrefabAsset>(TemplatePath);
        if (!itemTemplate || !itemTemplate->prefab)
            engine::Log::Error(std::string("MakeBt: the seat template \"") + TemplatePath + "\" is missing");
    }
    // A second subscription would handle one started good twice and give it two seats.
    if (!mSubscribed) {
        mSubscribed = true;
        EventManager::Instance()->AddEvent("MakeGoods", this, &MakeBt::OnMakeGoods, EventOrderEnum::First);
    }
}

void MakeBt::Show() {
    if (!isCreatSaveGoodsInfo) {
        isCreatSaveGoodsInfo = true;
        // A copy: a finished record may be collected while the seats are made.
        const auto saved = WarehouseData::Instance()->makingGoodsList;
        for (const auto& record : saved) {
            // A good started between the set-up and this show has its seat already.
            const bool seated = std::any_of(itemList.begin(), itemList.end(), [&record](const auto& ref) {
                return ref && ref->info == record;
            });
            if (record && !seated) OnMakeGoods(record);
        }
    }
    UpdateAddImg();
}

MakeBtItem* MakeBt::CreateItem() {
    engine::Transform* content = mContent.get();
    if (!content || !itemTemplate || !itemTemplate->prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(*itemTemplate->prefab, content);
    if (!go) return nullptr;
    auto* item = go->GetComponent<MakeBtItem>();
    if (!item) item = go->AddComponent<MakeBtItem>();
    // Init comes before the seat joins itemList, so OnMakeGoods finds only prepared seats there.
    item->Init(this);
    itemList.emplace_back(item);
    return item;
}

void MakeBt::OnMakeGoods(std::shared_ptr<MakingGoodsInfo> makingInfo) {
    MakeBtItem* item = nullptr;
    // The first free seat in creation order is reused, hidden or not; a new one is made only when
    // none is free.
    for (const auto& ref : itemList)
        if (MakeBtItem* candidate = ref.get(); candidate && candidate->IsFree) {
            item = candidate;
            break;
        }
    if (!item) item = CreateItem();
    if (!item) return;
    item->transform()->SetSiblingIndex(1);
    item->StartMake(makingInfo);
    UpdateAddImg();
}

void MakeBt::UpdateAddImg() {
    // The number comes from MakeManager because itemList holds only the seats created so far.
    engine::Transform* counter = addImg.get();
    engine::Transform* t = counter ? counter->Find("Text") : nullptr;
    if (auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr)
        text->SetText(std::to_string(MakeManager::Instance()->GetFreeMakeSeatNum()));
}

engine::Transform* MakeBt::GetEmptyItem() {
    // Searched backwards, so the newest match wins; activeSelf leaves out the seats AutoCollect
    // hid.
    for (auto it = itemList.rbegin(); it != itemList.rend(); ++it)
        if (MakeBtItem* item = it->get(); item && item->gameObject()->activeSelf() && item->IsFree)
            return item->transform();
    engine::Transform* content = mContent.get();
    return content ? content->Find("Empty") : nullptr;
}

void MakeBt::OnDestroy() {
    if (mSubscribed) EventManager::Instance()->DelEvent("MakeGoods", this, &MakeBt::OnMakeGoods);
    mSubscribed = false;
}

}  // namespace game
