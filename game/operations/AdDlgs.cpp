/*
 * Runs two dialogs that give resources for watching an ad and one that gives a reward for joining
 * a chat group. The counts and the reward's state live in UserData, and the dialogs redraw
 * themselves from there after a change. An ad button tests the remaining count, starts the ad, and
 * leaves the spending and the giving to the callback. Callbacks hold the dialog through a
 * reference, because it may be gone when they run, and the reward must not depend on it.
 */
#include "game/operations/AdDlgs.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/App.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/operations/AddVideoResManager.h"
#include "game/operations/OfferUtil.h"
#include "game/operations/SDKControl.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(FreeDiamondDlg);
ENGINE_REGISTER_CLASS(VideoAddGoodsLayer);
ENGINE_REGISTER_CLASS(YappDlg);

namespace {

void ClickSound() { SoundManager::Instance()->Play("Button"); }
// The total of 5 is fixed text: 3 left reads "(3/5)".
std::string CountText(int32_t n) { return "(" + std::to_string(n) + "/5)"; }
constexpr const char* kUsedUp = "广告次数已用完!";

}  // namespace

// ---- free diamonds ----

void FreeDiamondDlg::InitProperty() {
    BaseLayer::InitProperty();
    btn = engine::Ref<engine::Button>(OfferPart<engine::Button>(transform(), "Bg/Button"));
    OfferBind(transform(), "Bg/CloseBt", this, [this] { OnCloseBtClick(); });
    OfferBind(btn.get(), this, [this] { OnAdBtClick(); });
    Refresh();
}

// The count may have changed since the last opening, so it is read again.
void FreeDiamondDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    Refresh();
}

float FreeDiamondDlg::ShowAni() { return OfferOpenAni(transform(), 1); }
float FreeDiamondDlg::HideAni() { return OfferCloseAni(transform(), 0.4f); }

// Draws the state from the saved count; the cover over the button appears at 0 or below.
void FreeDiamondDlg::Refresh() {
    const int32_t left = UserData::Instance()->getFreeDlgDiamondCount;
    OfferShow(OfferChild(transform(), "Bg/Button/HideImg"), left <= 0);
    OfferSetText(transform(), "Bg/Button/CountTex", CountText(left));
}

void FreeDiamondDlg::OnCloseBtClick() {
    ClickSound();
    UIManager::Instance()->HideLayer(this);
}

void FreeDiamondDlg::OnAdBtClick() {
    ClickSound();
    // Tested against the saved count and not against what the dialog shows. The cover is put on
    // again in case the picture had fallen behind.
    if (UserData::Instance()->getFreeDlgDiamondCount <= 0) {
        OfferNotice(kUsedUp);
        OfferShow(OfferChild(transform(), "Bg/Button/HideImg"), true);
        return;
    }
    engine::Ref<FreeDiamondDlg> self(this);
    SDKControl::Instance()->PlayAD([self] {
        FreeDiamondDlg* dlg = self.get();
        UserData* user = UserData::Instance();
        // The count falls in the callback and not at the press, so an ad that never calls back
        // costs no try.
        --user->getFreeDlgDiamondCount;
        // Given even when the dialog is gone; null then stands in for its transform.
        OfferFly(ResEnum::Diamond, dlg ? dlg->transform() : nullptr, AddVideoResManager::Instance()->freeDiamond, 5,
                 false);
        if (dlg) dlg->Refresh();
    }, SDKControl::ad_everyday_free_diamond);
}

// ---- a resource by ad ----

std::string VideoAddGoodsLayer::ResPicture(ResEnum kind) {
    switch (kind) {
        case ResEnum::Diamond: return "UIImg/Res/tu_zuanshi_1";
        case ResEnum::Steel: return "UIImg/Res/tu_gangtiedui";
        case ResEnum::Spar: return "UIImg/Res/tu_namijingdui";
        case ResEnum::Titanium: return "UIImg/Res/tu_taihejindui";
        case ResEnum::Magnesium: return "UIImg/Res/tu_meidui";
        // These two use the common path with "2" added at its end, a separate picture from the one
        // other places get for the same kind.
        case ResEnum::Stamina:
        case ResEnum::SweepTicket: return UserCtrl::Instance()->GetResSpritePath(kind) + "2";
        default: return UserCtrl::Instance()->GetResSpritePath(kind);
    }
}

std::string VideoAddGoodsLayer::AdSlot(ResEnum kind) {
    switch (kind) {
        case ResEnum::Diamond: return SDKControl::ad_exchange_diamond;
        case ResEnum::Steel: return SDKControl::ad_exchange_steel;
        case ResEnum::Spar: return SDKControl::ad_exchange_spar;
        case ResEnum::Titanium: return SDKControl::ad_exchange_Ti;
        case ResEnum::Stamina: return SDKControl::ad_get_power;
        case ResEnum::SweepTicket: return SDKControl::ad_get_saodang;
        default: return "";
    }
}

void VideoAddGoodsLayer::InitProperty() {
    BaseLayer::InitProperty();
    titleText = engine::Ref<engine::Text>(OfferPart<engine::Text>(transform(), "TitleText"));
    resImg = engine::Ref<engine::Image>(OfferPart<engine::Image>(transform(), "ResImg"));
    numText = engine::Ref<engine::Text>(OfferPart<engine::Text>(transform(), "NumText"));
    advCountTex = engine::Ref<engine::Text>(OfferPart<engine::Text>(transform(), "VideoGetBt/AdvCountTex"));
    OfferBind(transform(), "CloseBt", this, [this] {
        ClickSound();
        UIManager::Instance()->HideLayer(this);
    });
    OfferBind(transform(), "VideoGetBt", this, [this] { OnVideoGetBtClick(); });
}

// Points into the saved record itself, not at a copy, so it should be used at once and not kept
// across an ad. Null means that the resource has no record.
int32_t* VideoAddGoodsLayer::Remaining() const {
    for (auto& recode : UserData::Instance()->advResRecodes)
        if (recode.resEnum == mResEnum) return &recode.count;
    return nullptr;
}

// No record counts as none left and reads "(0/5)".
void VideoAddGoodsLayer::Refresh() {
    const int32_t* left = Remaining();
    const int32_t n = left ? *left : 0;
    if (engine::Text* t = advCountTex.get()) t->SetText(CountText(n));
    if (n > 0) {
        OfferShow(OfferChild(transform(), "HideImg"), false);
        OfferShow(OfferChild(transform(), "VideoGetBt"), true);
    } else {
        // The button itself is not hidden here; a press with nothing left is answered in
        // OnVideoGetBtClick.
        OfferShow(OfferChild(transform(), "HideImg"), true);
    }
}

// Stamina and sweep tickets are the only kinds reported; the event name is built in three pieces,
// for instance "Ad_Stamina_Show_Num".
void VideoAddGoodsLayer::Statistics(const char* step) const {
    const char* kind = mResEnum == ResEnum::Stamina       ? "Ad_Stamina_"
                       : mResEnum == ResEnum::SweepTicket ? "Ad_SweepTicket_"
                                                          : nullptr;
    if (kind) GameMgr::Instance()->DoGameStatisticsEvent(std::string(kind) + step + "_Num", "Num", "1");
}

void VideoAddGoodsLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    const auto* kind = std::any_cast<ResEnum>(&obj);
    // A show without a resource leaves the previous kind in mResEnum, so this flag is what keeps
    // the button from acting on it.
    hasKind = kind != nullptr;
    if (!kind) return;
    mResEnum = *kind;
    if (engine::Text* t = titleText.get()) t->SetText(UserCtrl::Instance()->GetResName(mResEnum));
    if (engine::Image* image = resImg.get()) image->SetSprite(ResPicture(mResEnum));
    // Fixed at the opening and used again by the button, so the amount given is the one that was
    // shown.
    count = AddVideoResManager::Instance()->ExchangeRes(mResEnum);
    if (engine::Text* t = numText.get()) t->SetText("x" + std::to_string(count));
    Refresh();
    Statistics("Show");
}

void VideoAddGoodsLayer::OnVideoGetBtClick() {
    ClickSound();
    if (!hasKind) return;
    const int32_t* left = Remaining();
    if (!left || *left <= 0) {
        OfferNotice(kUsedUp);
        OfferShow(OfferChild(transform(), "HideImg"), true);
        return;
    }
    UIManager::Instance()->HideLayer(this);
    engine::Ref<VideoAddGoodsLayer> self(this);
    // Copied before the ad, since the layer is already hidden and may be opened for another
    // resource before the callback runs.
    const ResEnum kind = mResEnum;
    const int32_t amount = count;
    SDKControl::Instance()->PlayAD([self, kind, amount] {
        VideoAddGoodsLayer* dlg = self.get();
        // Looked up anew by kind; the pointer tested before the ad may no longer be good.
        for (auto& recode : UserData::Instance()->advResRecodes)
            if (recode.resEnum == kind) --recode.count;
        if (dlg) dlg->Refresh();
        // Starts from the resource picture, or from the dialog when the picture is missing, or
        // gets null when the dialog is gone.
        OfferFly(kind, dlg ? dlg->resImg ? dlg->resImg->transform() : dlg->transform() : nullptr, amount, 5, true);
        if (dlg) dlg->Statistics("Complete");
    }, AdSlot(kind));
    Statistics("Click");
}

// ---- the chat group ----

void YappDlg::InitProperty() {
    BaseLayer::InitProperty();
    getRewardBt = engine::Ref<engine::Button>(OfferPart<engine::Button>(transform(), "GetRewardBt"));
    OfferBind(transform(), "CloseBt", this, [this] { OnCloseBtClick(); });
    OfferBind(transform(), "CopyBt", this, [this] { OnCopyBtClick(); });
    OfferBind(getRewardBt.get(), this, [this] { OnGetRewardBtClick(); });
    // Written once, when the dialog is set up, so a later change of the reward's count would not
    // show.
    OfferSetText(transform(), "TipImg/RewardText",
                 "钻石x" + std::to_string(AddVideoResManager::Instance()->joinYappReward.count));
}

void YappDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    RefreshRewardBt();
}

float YappDlg::ShowAni() { return OfferOpenAni(transform(), 1); }

float YappDlg::HideAni() {
    SoundManager::Instance()->Play("CloseButton");
    return OfferCloseAni(transform(), 1);
}

// isGetJoinYapp moves one way: 0 not joined, 1 joined and ready to collect, 2 collected. The
// button can be pressed in state 1 alone; with an unknown value both label and button stay as they
// were.
void YappDlg::RefreshRewardBt() {
    engine::Button* button = getRewardBt.get();
    if (!button) return;
    const char* label = nullptr;
    switch (UserData::Instance()->isGetJoinYapp) {
        case 0: label = "加群领取"; break;
        case 1: label = "立即领取"; break;
        case 2: label = "已领取"; break;
        default: return;
    }
    OfferSetText(button->transform(), "Text", label);
    button->SetInteractable(UserData::Instance()->isGetJoinYapp == 1);
}

void YappDlg::OnCloseBtClick() {
    ClickSound();
    UIManager::Instance()->HideLayer(this);
}

void YappDlg::OnCopyBtClick() {
    ClickSound();
    // Joined or collected: the reward is not offered again.
    if (UserData::Instance()->isGetJoinYapp != 0) return;
    engine::Ref<YappDlg> self(this);
    SDKControl::Instance()->addYappGroup([self] {
        UserData* user = UserData::Instance();
        // Tested again inside the callback: a late or repeated call must not turn a collected 2
        // back into 1, which would open the reward a second time.
        if (user->isGetJoinYapp == 0) user->isGetJoinYapp = 1;
        if (YappDlg* dlg = self.get()) dlg->RefreshRewardBt();
    });
}

void YappDlg::OnGetRewardBtClick() {
    ClickSound();
    UserData* user = UserData::Instance();
    // The button's look is not relied on. The state goes to 2 before the reward is handed out, so
    // a second press stops here.
    if (user->isGetJoinYapp != 1) return;
    user->isGetJoinYapp = 2;
    const GoodsInfo& reward = AddVideoResManager::Instance()->joinYappReward;
    // The kind of resource is taken from the reward's id here, not from its type.
    OfferFly(static_cast<ResEnum>(reward.id), getRewardBt ? getRewardBt->transform() : transform(), reward.count, 5,
             false);
    // Saved right away, after both the new state and the reward call, without waiting for another
    // save.
    App::SaveAllRecords();
    RefreshRewardBt();
}

}  // namespace game
