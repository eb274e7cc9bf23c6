/*
 * Keeps the seven-day sign-in record, pays its claims and draws the board. SignIndex counts the
 * days opened and GetSignIndex the days already claimed, so the gap between them is what can still
 * be paid. LoadData opens a day, the dialog's buttons lead to Pay, directly or after an ad, and
 * Pay moves GetSignIndex on and saves. Refresh then redraws the items, and each SignItem compares
 * its own index with the two counters to choose its look. LoadData has to run before the dialog
 * reads the record.
 */
#include "game/operations/SevenSign.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/App.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/operations/SDKControl.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"
#include "game/core/AutoSave.h"

namespace game {

STORED_RECORD(SevenSignControl::Local_Key, SevenSignData);

ENGINE_REGISTER_CLASS(SevenSignDlg);
ENGINE_REGISTER_CLASS(SignItem);

// ---- the controller ----

void SevenSignControl::LoadData() {
    if (LoadStored()) {
        const DateTime now = CurretTime();
        // A new day opens one sign-in however long the player was away: with SignIndex 3, coming
        // back after five days gives 4. Storing the date keeps a second run on the same day from
        // counting again.
        if (!IsSameDay(mData.currentTime, now)) {
            ++mData.SignIndex;
            mData.currentTime = now;
            engine::Log::Info("隔天刷新");
        }
    } else {
        // A fresh record has SignIndex 1 and GetSignIndex 0, so the first day can be claimed at
        // once.
        mData = SevenSignData();
        mData.currentTime = CurretTime();
    }
    SaveData();
}

// With SignIndex 3 and GetSignIndex 2 one claim is open; at 3 and 3 there is none. From SignIndex
// 8 on the answer is false, whatever is left unclaimed.
bool SevenSignControl::CanGetAward() const { return mData.GetSignIndex < mData.SignIndex && mData.SignIndex < 8; }

// Null stands for a missing table as well as for a missing row, so callers test the result.
std::shared_ptr<SignConfigData> SevenSignControl::mConfigdata(int32_t id) const {
    auto table = ConfigManager::Instance().GetDatabase<SignConfigDatabase>();
    return table ? table->GetConfigData([id](const SignConfigData& row) { return row.id == id; }) : nullptr;
}

void SevenSignControl::Pay(engine::Transform* origin, int32_t factor) {
    // Tested again because a doubled claim arrives only when its ad is granted, and the day may
    // have been claimed meanwhile.
    if (mData.GetSignIndex >= mData.SignIndex) return;
    // The row's id is the number of days already claimed, so the first claim reads row 0. With
    // factor 2 a count of 100 pays 200.
    if (auto row = mConfigdata(mData.GetSignIndex))
        for (const GoodsInfo& goods : row->goods)
            OfferFly(static_cast<ResEnum>(goods.type), origin, goods.count * factor, 5, false);
    // Moved on only after the row was read, as the old value selects it, and before the saves, so
    // that the claim is recorded with its payment.
    ++mData.GetSignIndex;
    SaveData();
    // The claimed day and the wallet that holds it are on disk together.
    App::SaveAllRecords();
}

void SevenSignControl::GetAward(engine::Transform* origin) { Pay(origin, 1); }
void SevenSignControl::GetDoubleAward(engine::Transform* origin) { Pay(origin, 2); }

std::string SevenSignControl::OneBitNumberToChinese(const std::string& num) {
    static const char* const kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // The length test comes first, so that "10" is not read as "1" and the empty text is not
    // indexed. For "3" the index is '3' - '1' = 2.
    if (num.size() != 1 || num[0] < '1' || num[0] > '9') return "";
    return kDigits[num[0] - '1'];
}

// ---- the dialog ----

void SevenSignDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    closeBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "CloseBt"));
    getBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "GetBtn"));
    adBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "AdBtn"));
    titleText = engine::Ref<engine::Transform>(OfferChild(root, "TitleText"));
    weekContent = engine::Ref<engine::Transform>(OfferChild(root, "WeekContent"));
    monthContent = engine::Ref<engine::Transform>(OfferChild(root, "MonthContent"));
    tommoraw = engine::Ref<engine::Transform>(OfferChild(root, "Tommoraw"));
    OfferBind(closeBtn.get(), this, [this] { OnCloseBtn(); });
    OfferBind(getBtn.get(), this, [this] { OnGetBtn(); });
    OfferBind(adBtn.get(), this, [this] { OnAdBtn(); });
}

void SevenSignDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    Refresh();
    // The resource bar is hidden while the dialog is up and OnHide brings it back, so the two must
    // stay paired.
    UIManager::Instance()->HideLayer<ResTopLayer>();
}

void SevenSignDlg::OnHide() {
    BaseLayer::OnHide();
    UIManager::Instance()->ShowLayer<ResTopLayer>();
}

float SevenSignDlg::ShowAni() { return OfferOpenAni(transform(), 1); }
float SevenSignDlg::HideAni() { return OfferCloseAni(transform(), 0.4f); }

// Shows the month or the week board and redraws the items of that one; children without a SignItem
// are skipped. The claim buttons and the tommoraw part are opposites: one side is visible whenever
// the other is not.
void SevenSignDlg::Refresh() {
    SevenSignControl* control = SevenSignControl::Instance();
    const bool month = control->mData.IsMonthSign;
    OfferShow(weekContent.get(), !month);
    OfferShow(monthContent.get(), month);
    if (engine::Transform* shown = month ? monthContent.get() : weekContent.get())
        for (engine::Transform* child : shown->Children())
            if (auto* item = child->gameObject()->GetComponent<SignItem>()) item->RefrishiUi();
    const bool can = control->CanGetAward();
    if (getBtn) getBtn->gameObject()->SetActive(can);
    if (adBtn) adBtn->gameObject()->SetActive(can);
    OfferShow(tommoraw.get(), !can);
}

// Gives the place the reward flies from. The week board's children must stand in day order; an
// index outside them falls back to the dialog itself.
engine::Transform* SevenSignDlg::DayItem(int32_t index) const {
    engine::Transform* week = weekContent.get();
    if (!week || index < 0 || index >= week->childCount()) return transform();
    return week->GetChild(index);
}

void SevenSignDlg::OnCloseBtn() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
}

void SevenSignDlg::OnGetBtn() {
    SevenSignControl* control = SevenSignControl::Instance();
    if (control->CanGetAward()) {
        SoundManager::Instance()->Play("Button");
        // The item is looked up before GetAward raises GetSignIndex, so the reward leaves from the
        // day being claimed.
        control->GetAward(DayItem(control->mData.GetSignIndex));
        Refresh();
    } else {
        engine::Log::Info("不可签到");
    }
    UIManager::Instance()->HideLayer(this);
}

void SevenSignDlg::OnAdBtn() {
    if (SevenSignControl::Instance()->CanGetAward()) {
        SoundManager::Instance()->Play("Button");
        // The dialog is hidden below while the ad may still be running, so the callback goes
        // through this reference and not through the raw pointer. If the dialog is gone, the
        // reward is still paid, with a null origin.
        engine::Ref<SevenSignDlg> self(this);
        SDKControl::Instance()->PlayAD([self] {
            SevenSignControl* control = SevenSignControl::Instance();
            SevenSignDlg* dlg = self.get();
            control->GetDoubleAward(dlg ? dlg->DayItem(control->mData.GetSignIndex) : nullptr);
            if (dlg) dlg->Refresh();
        }, SDKControl::ad_tempId);
    }
    UIManager::Instance()->HideLayer(this);
}

// ---- one day ----

namespace {

// Sized to the picture when its size is known; the template's size otherwise.
void SetPicture(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    if (image->spriteSize()) image->SetNativeSize();
}

}  // namespace

void SignItem::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("index", index);
}

// Three states follow from the counters. With SignIndex 3 and GetSignIndex 1, item 0 is claimed,
// items 1 and 2 can be claimed, and items from 3 on are still to come.
void SignItem::RefrishiUi() {
    SevenSignControl* control = SevenSignControl::Instance();
    const int32_t i = index, s = control->mData.SignIndex, g = control->mData.GetSignIndex;
    auto row = control->mConfigdata(i);
    std::string name, amount;
    if (row && !row->goods.empty()) {
        const GoodsInfo& first = row->goods.front();
        // Items 1 and 5 carry a fixed collective name; the others are named after their first
        // goods entry, which also supplies the amount.
        name = (i == 1 || i == 5) ? "生产资源" : UserCtrl::Instance()->GetResName(static_cast<ResEnum>(first.type));
        amount = std::to_string(first.count);
    }
    engine::Transform* root = transform();
    // Mask and Hint are switched off first because the branches below only switch them on; without
    // this an item would keep the marks of its former state.
    OfferShow(root->Find("Mask"), false);
    OfferShow(root->Find("Hint"), false);
    const std::string sprites = "Prefabs/QmtTemp/Sign/Sprites/";
    std::string bg, day, line;
    if (i < s && i < g) {
        // Index 6 is the seventh day, which has pictures of its own and no goods line.
        bg = sprites + (i == 6 ? "qiandao_daoju4" : "qiandao_di3");
        day = "<color=#606060>已领取</color>";
        if (i != 6) line = OfferFormat("<color=#606060>{0}:x{1}</color>", name, amount);
        OfferShow(root->Find("Mask"), true);
        OfferShow(root->Find("Effect"), false);
    } else if (i < s) {
        bg = sprites + (i == 6 ? "qiandao_daoju4_2" : "qiandao_di2");
        day = i == 6 ? "<color=#606060>第七天</color>" : "<color=#2361BC>领取</color>";
        if (i != 6) line = OfferFormat("<color=#2361BC>{0}:x{1}</color>", name, amount);
        OfferShow(root->Find("Hint"), true);
        OfferShow(root->Find("Effect"), true);
    } else {
        bg = sprites + (i == 6 ? "qiandao_daoju4" : "qiandao_di1");
        // The index starts at 0 and the day at 1: item 3 becomes "4" and reads "第四天".
        day = i == 6 ? "<color=#2361BC>第七天</color>"
                     : OfferFormat("<color=#2361BC>第{0}天</color>",
                                   SevenSignControl::OneBitNumberToChinese(std::to_string(i + 1)));
        if (i != 6) line = OfferFormat("<color=#2361BC>{0}:x{1}</color>", name, amount);
        OfferShow(root->Find("Effect"), true);
    }
    OfferSetText(root, "DayText", day);
    if (i != 6) OfferSetText(root, "NameText", line);
    SetPicture(OfferPart<engine::Image>(root, "Bg"), bg);
    // The seventh day keeps the icon of its template, as does an item without a row.
    if (i != 6 && row) SetPicture(OfferPart<engine::Image>(root, "Icon"), sprites + row->icon);
}

}  // namespace game
