/*
 * Offers first-purchase packs one at a time until all are bought. The controller's stored record
 * holds a bought flag and a row copy for each pack, and the first unbought one is what the dialog,
 * its reward widgets and the payment all use. The payment callback calls AddReward, which sends
 * out the rewards, marks the pack and raises the event that the main screen's button listens to.
 * The shared activeShow flag is turned off by PassivityShow and on again when the dialog hides; it
 * picks the prefix of the statistics ids.
 */
#include "game/operations/FirstGiftControl.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/operations/ResImageControl.h"
#include "game/operations/SDKControl.h"
#include "game/operations/StatisticsMgr.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/core/AutoSave.h"

namespace game {

STORED_RECORD(FirstGiftControl::Local_Key, FirstGiftData);

ENGINE_REGISTER_CLASS(GiftDlg);
ENGINE_REGISTER_CLASS(FirstBuyItem);
ENGINE_REGISTER_CLASS(FirstBuyBtnShow);

namespace {

// Reads activeShow at the moment of the call: "Enter" becomes Initiative_Enter_FirstPayLayer when
// it is true and Passive_Enter_FirstPayLayer when it is false.
void GiftStatis(const char* step) {
    const std::string id = std::string(FirstGiftControl::activeShow ? "Initiative_" : "Passive_") + step +
                           "_FirstPayLayer";
    StatisticsMgr::Instance()->UperStatis(id, id, "1");
}

}  // namespace

// ---- the controller ----

std::vector<FirstBuyConfigData> FirstGiftControl::mConfigdatas() const {
    std::vector<FirstBuyConfigData> rows;
    if (auto table = ConfigManager::Instance().GetDatabase<FirstBuyConfigDatabase>())
        for (const auto& row : table->GetAllDataList()) rows.push_back(*row);
    return rows;
}

void FirstGiftControl::LoadData() {
    if (!LoadStored()) {
        mData = FirstGiftData();
        mData.currentTime = CurretTime();
        for (const auto& row : mConfigdatas())
            if (!mData.mDic.count(row.id)) mData.mDic.emplace(row.id, FirstGiftSchedule{false, row});
    } else if (const DateTime now = CurretTime(); !IsSameDay(mData.currentTime, now)) {
        // A new day only makes the panel due again; the bought flags are kept.
        mData.currentTime = now;
        mData.isFirstShowPanel = true;
    }
    SaveData();
}

// Despite the name, true means that no unbought pack is left, which also holds for an empty
// record. Callers use it as the sign that the offer is over.
bool FirstGiftControl::IsFirstBuy() const {
    for (const auto& [id, schedule] : mData.mDic)
        if (!schedule.isBuy) return false;
    return true;
}

// The map is walked in id order, so packs are offered from the lowest id up. When all are bought,
// the key one below the count is looked up: with packs 0 to 2 that is 2, the last one, which the
// dialog then shows as already bought. Without such a key the result is null, so callers must test
// it.
FirstGiftSchedule* FirstGiftControl::mFirstGiftSchedule() {
    for (auto& [id, schedule] : mData.mDic)
        if (!schedule.isBuy) return &schedule;
    auto it = mData.mDic.find(static_cast<int32_t>(mData.mDic.size()) - 1);
    return it == mData.mDic.end() ? nullptr : &it->second;
}

const FirstBuyConfigData* FirstGiftControl::mConfigdata() {
    FirstGiftSchedule* schedule = mFirstGiftSchedule();
    return schedule ? &schedule->mConfigData : nullptr;
}

void FirstGiftControl::SetFirstBuy(int32_t id) {
    if (auto it = mData.mDic.find(id); it != mData.mDic.end()) it->second.isBuy = true;
    SaveData();
}

void FirstGiftControl::AddReward(engine::Transform* trans) {
    const FirstBuyConfigData* row = mConfigdata();
    if (!row) return;
    // Copied before SetFirstBuy, because once the pack is marked mConfigdata already answers with
    // the next one.
    const FirstBuyConfigData pack = *row;
    for (const GoodsInfo& reward : pack.rewardInfos)
        OfferFly(static_cast<ResEnum>(reward.type), trans, reward.count, 5, false);
    SetFirstBuy(pack.id);
    // Raised only after the pack is marked, since HideBtn asks IsFirstBuy.
    EventManager::Instance()->TriggerEvent(FirstBuyBtnShow::Local_Event);
}

void FirstGiftControl::SetFirstShowPanel() {
    mData.isFirstShowPanel = false;
    SaveData();
}

bool FirstGiftControl::DailyShowFirstPanel() const { return mData.isFirstShowPanel && !IsFirstBuy(); }

void FirstGiftControl::PassivityShow() {
    if (!DailyShowFirstPanel()) return;
    // Set before ShowLayer so that the dialog's "Enter" event gets the Passive_ prefix.
    activeShow = false;
    UIManager::Instance()->ShowLayer<GiftDlg>();
    // Uses up the day's showing: further calls return early until LoadData finds a new day.
    SetFirstShowPanel();
}

// ---- the reward widgets ----

void FirstBuyItem::Refresh() {
    const FirstBuyConfigData* row = FirstGiftControl::Instance()->mConfigdata();
    // The index counts into the current pack's rewards; outside that list the widget is left as it
    // is.
    if (!row || index < 0 || index >= static_cast<int32_t>(row->rewardInfos.size())) return;
    const GoodsInfo& reward = row->rewardInfos[static_cast<size_t>(index)];
    if (auto* icon = OfferPart<engine::Image>(transform(), "Icon"))
        icon->SetSprite(ResImageControl::Instance()->GetResSpritePath(reward.type));
    OfferSetText(transform(), "NameText",
                 OfferFormat("{0}x{1}", UserCtrl::Instance()->GetResName(static_cast<ResEnum>(reward.type)),
                             std::to_string(reward.count)));
}

// ---- the dialog ----

int32_t GiftDlg::RetrySeconds(float recodeTime) { return static_cast<int32_t>(RetryGuard - recodeTime); }

void GiftDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    content = engine::Ref<engine::Transform>(OfferChild(root, "Content"));
    specialItem = engine::Ref<engine::Transform>(OfferChild(root, "SpecialItem"));
    price = engine::Ref<engine::Text>(OfferPart<engine::Text>(root, "Price"));
    hadGet = engine::Ref<engine::Transform>(OfferChild(root, "HadGet"));
    buyBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "BuyBtn"));
    closeBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "CloseBt"));
    OfferBind(closeBtn.get(), this, [this] { OnCloseBtClick(); });
    OfferBind(buyBtn.get(), this, [this] { OnVideoBtn(); });
}

void GiftDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    RefrishiUi();
    GiftStatis("Enter");
}

void GiftDlg::OnHide() {
    BaseLayer::OnHide();
    // Undoes the change made by PassivityShow, so the next opening counts as Initiative_ unless it
    // comes that way again.
    FirstGiftControl::activeShow = true;
}

float GiftDlg::ShowAni() { return OfferOpenAni(transform(), 1); }
float GiftDlg::HideAni() { return OfferCloseAni(transform(), 0.4f); }

void GiftDlg::Update() {
    // Time is counted only after an accepted buy click, which restarts recodeTime from 0.
    if (!isClick) return;
    recodeTime += engine::Time::deltaTime();
    if (recodeTime >= RetryGuard) isClick = false;
}

void GiftDlg::RefrishiUi() {
    FirstGiftControl* control = FirstGiftControl::Instance();
    const FirstBuyConfigData* row = control->mConfigdata();
    // Widgets are made once, at the first refresh that has a row. SpecialItem takes reward 0 and
    // copies of the template take the rest, so four rewards give one special widget and three
    // under Content. Later refreshes only make the widgets read the current pack again.
    if (!listBuilt && row) {
        listBuilt = true;
        if (engine::Transform* special = specialItem.get()) {
            auto* item = special->gameObject()->GetComponent<FirstBuyItem>();
            if (!item) item = special->gameObject()->AddComponent<FirstBuyItem>();
            item->index = 0;
            mListItem.emplace_back(item);
        }
        auto asset = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
        for (size_t i = 1; i < row->rewardInfos.size() && asset && asset->prefab && content; ++i) {
            engine::GameObject* go = engine::Instantiate(*asset->prefab, content.get());
            if (!go) continue;
            auto* item = go->GetComponent<FirstBuyItem>();
            if (!item) item = go->AddComponent<FirstBuyItem>();
            item->index = static_cast<int32_t>(i);
            mListItem.emplace_back(item);
        }
    }
    for (const auto& item : mListItem)
        if (FirstBuyItem* widget = item.get()) widget->Refresh();
    if (engine::Text* text = price.get(); text && row)
        text->SetText(OfferFormat("¥  {0}元", std::to_string(row->price)));
    const bool allBought = control->IsFirstBuy();
    if (buyBtn) buyBtn->gameObject()->SetActive(!allBought);
    OfferShow(hadGet.get(), allBought);
}

void GiftDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
    UIManager::Instance()->ShowLayer<MainLayer>();
}

void GiftDlg::OnVideoBtn() {
    GiftStatis("Click");
    SoundManager::Instance()->Play("Button");
    // Until RetryGuard seconds have passed since an accepted click, another one only brings up a
    // notice with the time left, cut to whole seconds: 2.7 becomes 2. The guard is released by
    // time alone, not by the payment's result.
    if (isClick) {
        OfferNotice(RetryNotice(RetrySeconds(recodeTime)));
        return;
    }
    const FirstBuyConfigData* row = FirstGiftControl::Instance()->mConfigdata();
    if (!row) return;
    recodeTime = 0;
    isClick = true;
    engine::Ref<GiftDlg> self(this);
    // Captured at the click, because OnHide sets activeShow back to true and the callback may run
    // after that.
    const bool active = FirstGiftControl::activeShow;
    SDKControl::Instance()->pay(
        [self, active] {
            // Null when the dialog is gone; the pack is still delivered and counted, only without
            // a start point for the flight.
            GiftDlg* dlg = self.get();
            FirstGiftControl::Instance()->AddReward(dlg && dlg->buyBtn ? dlg->buyBtn->transform() : nullptr);
            const std::string id = std::string(active ? "Initiative_" : "Passive_") + "Complete_FirstPayLayer";
            StatisticsMgr::Instance()->UperStatis(id, id, "1");
            UIManager* ui = UIManager::Instance();
            if (dlg) ui->HideLayer(dlg);
            ui->ShowLayer<MainLayer>();
        },
        std::to_string(row->price), row->propName, std::to_string(row->propId), "CNY", "FirstPay");
}

// ---- the main screen's button ----

void FirstBuyBtnShow::Start() {
    // The state is read once here; from then on the button changes only through Local_Event, which
    // AddReward raises.
    gameObject()->SetActive(!FirstGiftControl::Instance()->IsFirstBuy());
    EventManager::Instance()->AddEvent(Local_Event, this, &FirstBuyBtnShow::HideBtn, EventOrderEnum::First);
}

void FirstBuyBtnShow::OnDestroy() {
    if (EventManager::HasInstance()) EventManager::Instance()->DelEvent(Local_Event, this, &FirstBuyBtnShow::HideBtn);
}

// Raised after every delivered pack: the button goes only with the last one,
// so the packs still on offer stay reachable.
void FirstBuyBtnShow::HideBtn() {
    if (FirstGiftControl::Instance()->IsFirstBuy()) gameObject()->SetActive(false);
}

}  // namespace game
