/*
 * Sells diamond packs and gives out packs for ads, keeping the state of each row in a stored
 * record. The controller owns that record, keyed by row id, and must have loaded it before the
 * widgets have anything to show. The dialog builds one widget per table row, and a widget looks
 * its item up by id at each use instead of holding a pointer. A click starts a payment or an ad;
 * the callback pays the reward, updates the record and raises the refresh event, on which the
 * dialog redraws its rows.
 */
#include "game/operations/BuyProp.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/operations/StatisticsMgr.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"
#include "game/core/AutoSave.h"

namespace game {

STORED_RECORD(BuyPropControl::Local_Key, BuyPropData);

ENGINE_REGISTER_CLASS(BuyPropDig);
ENGINE_REGISTER_CLASS(BuyItem);

// ---- the controller ----

std::vector<BuyPropConfigData> BuyPropControl::mBuyPropConfis() const {
    // Rows are copied by value, so callers do not depend on the table staying loaded; without a
    // table the list is empty and no items are made.
    std::vector<BuyPropConfigData> rows;
    if (auto table = ConfigManager::Instance().GetDatabase<BuyPropConfigDatabase>())
        for (const auto& row : table->GetAllDataList()) rows.push_back(*row);
    return rows;
}

void BuyPropControl::AddMissingItems() {
    for (const auto& row : mBuyPropConfis()) {
        // An id already in the record keeps its item untouched: the item's copy of the row holds
        // the counted-down doubleNum, which a fresh copy from the table would reset.
        if (mData.mBuyPropDic.count(row.id)) continue;
        BuyPropItem item;
        // In this table 0 in isFree marks an ad row, and other values a paid one.
        item.isAd = row.isFree == 0;
        item.mBuyPropConfigData = row;
        mData.mBuyPropDic.emplace(row.id, std::move(item));
    }
}

void BuyPropControl::LoadData() {
    if (!LoadStored()) {
        mData = BuyPropData();
        mData.currentTime = CurretTime();
        AddMissingItems();
        SaveData();
        return;
    }
    const DateTime now = CurretTime();
    // A new day clears only the ad flag; isGetFirst and the remaining doubleNum carry over, so the
    // larger bonus does not start again.
    if (!IsSameDay(mData.currentTime, now)) {
        mData.currentTime = now;
        for (const auto& row : mBuyPropConfis())
            if (auto it = mData.mBuyPropDic.find(row.id); it != mData.mBuyPropDic.end()) it->second.isAdGet = false;
        engine::Log::Info("隔天刷新");
    }
    // A table that gained rows since the record was made.
    AddMissingItems();
    SaveData();
}

BuyPropItem* BuyPropControl::mBuyPropItem(int32_t id) {
    auto it = mData.mBuyPropDic.find(id);
    return it == mData.mBuyPropDic.end() ? nullptr : &it->second;
}

void BuyPropControl::SetFirstBuy(int32_t id) {
    if (BuyPropItem* item = mBuyPropItem(id)) {
        // The count lives in the item's own row copy, not in the table. With doubleNum at 2, the
        // first call leaves 1; the second leaves 0 and sets isGetFirst, which ends the larger
        // bonus.
        --item->mBuyPropConfigData.doubleNum;
        if (item->mBuyPropConfigData.doubleNum <= 0) item->isGetFirst = true;
    }
    SaveData();
}

void BuyPropControl::SetAdhow(int32_t id) {
    if (BuyPropItem* item = mBuyPropItem(id)) item->isAdGet = true;
    SaveData();
}

void BuyPropControl::AddWard(int32_t type, int32_t addCount, engine::Transform* trans) {
    OfferFly(static_cast<ResEnum>(type), trans, addCount, 5, false);
}

// ---- one row ----

void BuyItem::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("id", id);
    v("isSpecial", isSpecial);
}

engine::Transform* BuyItem::Part(const char* path) const { return OfferChild(transform(), path); }

void BuyItem::Bind() {
    if (bound) return;
    bound = true;
    OfferBind(transform(), "AdBtn", this, [this] { AdBtnClick(); });
    OfferBind(transform(), "BuyBtn", this, [this] { BuyBtnClick(); });
}

void BuyItem::Init() {
    for (const char* path : {"BuyBtn", "GotBtn", "AdBtn", "FirstDouble", "OtherAward"}) OfferShow(Part(path), false);
}

void BuyItem::RefrishUi() {
    // Hiding every optional part first means the code below only has to switch on what fits the
    // state, and a row without an item shows none of them.
    Init();
    BuyPropItem* item = mItem();
    if (!item) return;
    const BuyPropConfigData& row = item->mBuyPropConfigData;
    if (item->isAd) {
        OfferShow(Part(item->isAdGet ? "GotBtn" : "AdBtn"), true);
    } else {
        OfferShow(Part("BuyBtn"), true);
        OfferShow(Part("FirstDouble"), true);
        // This is the bonus the next purchase pays. BuyBtnClick chooses by the same flag, so the
        // two choices must be changed together.
        const int32_t bonus = item->isGetFirst ? row.otherAward : row.doubleAwaradNum;
        if (engine::Transform* other = Part("OtherAward")) {
            if (other->childCount() > 0)
                if (auto* text = other->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                    text->SetText(OfferFormat("赠送奖励X{0}", std::to_string(bonus)));
            OfferShow(other, bonus > 0);
        }
        if (engine::Transform* buy = Part("BuyBtn"); buy && buy->childCount() > 0)
            if (auto* text = buy->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                text->SetText(OfferFormat("¥ {0}", std::to_string(row.price)));
    }
    OfferSetText(transform(), "NameText", OfferFormat("钻石x{0}", std::to_string(row.award)));
    if (auto* icon = OfferPart<engine::Image>(transform(), "Icon"))
        icon->SetSprite("Prefabs/QmtTemp/BuyDamiond/" + row.icon);
}

void BuyItem::DoStatistics(int32_t price, const std::string& statisticsType) {
    // Only these three prices are counted; 6 with "Click" sends DiamondShop_6Yuan_Click_Num.
    if (price != 6 && price != 12 && price != 68) return;
    GameMgr::Instance()->DoGameStatisticsEvent(
        "DiamondShop_" + std::to_string(price) + "Yuan_" + statisticsType + "_Num", "Num", "1");
}

void BuyItem::BuyBtnClick() {
    BuyPropItem* item = mItem();
    if (!item) return;
    const BuyPropConfigData row = item->mBuyPropConfigData;
    DoStatistics(row.price, "Click");
    engine::Log::Info("购买商品" + row.propName);
    // The callback holds a Ref and the row id instead of this, because the dialog can be gone when
    // the payment reports. The purchase is then still delivered, with a null start point for the
    // flight.
    engine::Ref<BuyItem> self(this);
    const int32_t rowId = id;
    SDKControl::Instance()->pay(
        [self, rowId] {
            BuyPropControl* control = BuyPropControl::Instance();
            BuyPropItem* bought = control->mBuyPropItem(rowId);
            if (!bought) return;
            BuyItem* widget = self.get();
            engine::Transform* from = widget ? widget->Part("BuyBtn") : nullptr;
            // The flag and the row are read before SetFirstBuy changes the item, so the purchase
            // that uses up the count still pays the larger bonus. With doubleNum at 2, purchases
            // one and two add doubleAwaradNum and the third adds otherAward, each on top of award.
            const bool wasFirstOver = bought->isGetFirst;
            const BuyPropConfigData paid = bought->mBuyPropConfigData;
            if (wasFirstOver) {
                control->AddWard(paid.type, paid.otherAward, from);
            } else {
                control->SetFirstBuy(rowId);
                control->AddWard(paid.type, paid.doubleAwaradNum, from);
            }
            control->AddWard(paid.type, paid.award, from);
            EventManager::Instance()->TriggerEvent(BuyPropEvent::BuyPropRefrishiUi);
            DoStatistics(paid.price, "Complete");
        },
        std::to_string(row.price), row.propName, std::to_string(row.id + 200), "CNY",
        OfferFormat("Diamond{0}", std::to_string(row.price)));
}

void BuyItem::AdBtnClick() {
    StatisticsMgr::Instance()->UperStatis("DiamondShop_FreeDiamond_Click_Num", "DiamondShop_FreeDiamond_Click_Num",
                                          "1");
    engine::Ref<BuyItem> self(this);
    const int32_t rowId = id;
    SDKControl::Instance()->PlayAD([self, rowId] {
        BuyPropControl* control = BuyPropControl::Instance();
        BuyPropItem* item = control->mBuyPropItem(rowId);
        if (!item) return;
        BuyItem* widget = self.get();
        control->AddWard(item->mBuyPropConfigData.type, item->mBuyPropConfigData.award,
                         widget ? widget->Part("BuyBtn") : nullptr);
        // Must come before the event, so that the redraw finds isAdGet set and shows GotBtn in
        // place of AdBtn.
        control->SetAdhow(rowId);
        EventManager::Instance()->TriggerEvent(BuyPropEvent::BuyPropRefrishiUi);
    }, SDKControl::ad_tempId);
}

// ---- the dialog ----

void BuyPropDig::InitProperty() {
    BaseLayer::InitProperty();
    closeBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(transform(), "CloseBt"));
    content = engine::Ref<engine::Transform>(OfferChild(transform(), "Content"));
    OfferBind(closeBtn.get(), this, [this] { CloseBtnClick(); });
    EventManager::Instance()->AddEvent(BuyPropEvent::BuyPropRefrishiUi, this, &BuyPropDig::RefrishItemUi,
                                       EventOrderEnum::First);
}

void BuyPropDig::OnDestroy() {
    // At shutdown the event manager may already be gone; asking first avoids calling Instance()
    // then.
    if (EventManager::HasInstance())
        EventManager::Instance()->DelEvent(BuyPropEvent::BuyPropRefrishiUi, this, &BuyPropDig::RefrishItemUi);
    BaseLayer::OnDestroy();
}

void BuyPropDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Stays hidden while the shop is open; CloseBtnClick shows it again.
    UIManager::Instance()->HideLayer<ResTopLayer>();
    LoadItem();
    StatisticsMgr::Instance()->UperStatis("DiamondShop_Enter_Num", "DiamondShop_Enter_Num", "1");
}

float BuyPropDig::ShowAni() { return OfferOpenAni(transform(), 1); }
float BuyPropDig::HideAni() { return OfferCloseAni(transform(), 0.4f); }

void BuyPropDig::LoadItem() {
    engine::Transform* parent = content.get();
    // Rows are built only while Content has no children, so a reopened dialog keeps its widgets
    // and goes straight to the refresh. Children placed there beforehand would stop the list from
    // being built.
    if (parent && parent->childCount() == 0) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
        if (!asset || !asset->prefab) engine::Log::Error(std::string("BuyPropDig: the template \"") + ItemPath + "\" is missing");
        for (const auto& row : BuyPropControl::Instance()->mBuyPropConfis()) {
            if (!asset || !asset->prefab) break;
            engine::GameObject* go = engine::Instantiate(*asset->prefab, parent);
            if (!go) continue;
            auto* item = go->GetComponent<BuyItem>();
            if (!item) item = go->AddComponent<BuyItem>();
            // The id is the widget's only link to its item, so it must be set before the first
            // refresh.
            item->id = row.id;
            // Named by row, so that each can be told apart.
            go->SetName("buyItem" + std::to_string(row.id));
            item->Bind();
            mBuyItems.emplace_back(item);
        }
    }
    RefrishItemUi();
}

void BuyPropDig::RefrishItemUi() {
    for (const auto& item : mBuyItems)
        if (BuyItem* widget = item.get()) widget->RefrishUi();
}

void BuyPropDig::CloseBtnClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
    UIManager::Instance()->ShowLayer<ResTopLayer>();
}

}  // namespace game
