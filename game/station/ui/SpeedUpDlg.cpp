/*
 * Sells a shorter wait on a running countdown for diamonds, for a rewarded ad, or for nothing in
 * the tutorial. OnShow copies the caller's parameters into dlgParams, and Update counts that copy
 * down while the texts follow once a second. The three ways to pay meet in Grant, which runs the
 * caller's callback and hides the layer. OnHide drops dlgParams, so an empty dlgParams means that
 * there is nothing to speed up, and the handlers test for it.
 */
#include "game/station/ui/SpeedUpDlg.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/guide/GuideManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/Extend.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(SpeedUpDlg);

namespace {
// Gives null when the path or its Text is missing. The Ref made from it is then empty, which is
// why each use of a label tests it first.
engine::Text* SpeedUpLabel(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}
void SpeedUpBind(SpeedUpDlg* dlg, engine::Transform* at, void (SpeedUpDlg::*handler)()) {
    auto* button = at ? at->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick().AddListener(dlg, [dlg, handler] { (dlg->*handler)(); });
}
// Without a guide manager the answer is false, so the dialog behaves as it does outside the
// tutorial.
bool Guided(GuideMainStep step, int32_t sub, bool isAuto) {
    return GuideManager::HasInstance() && GuideManager::Instance()->CheckTrigger(step, sub, isAuto);
}
bool GuideOver(GuideMainStep step, int32_t sub, bool isAuto) {
    return GuideManager::HasInstance() && GuideManager::Instance()->CheckTriggerOver(step, sub, isAuto);
}
}  // namespace

void SpeedUpDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    timeText = engine::Ref<engine::Text>(SpeedUpLabel(root, "Bg/TimeText/Text"));
    diamondText = engine::Ref<engine::Text>(SpeedUpLabel(root, "Bg/ContinueBt/DiamondImg/Text"));
    guide = engine::Ref<engine::Transform>(root->Find("Bg/Guide"));
    commonText = engine::Ref<engine::Text>(SpeedUpLabel(root, "Bg/ContinueBt/Text"));
    advText = engine::Ref<engine::Text>(SpeedUpLabel(root, "Bg/ImmediatelyBt/Text"));
    advCountTex = engine::Ref<engine::Text>(SpeedUpLabel(root, "Bg/ImmediatelyBt/AdvCountTex"));
    immediatelyBt = engine::Ref<engine::Transform>(root->Find("Bg/ImmediatelyBt"));
    // The same label under a second name: OnShow writes the ad button's caption through this one.
    immediatelyText = advText;
    SpeedUpBind(this, root->Find("Bg/ContinueBt"), &SpeedUpDlg::OnContinueBtClick);
    SpeedUpBind(this, root->Find("Bg/ImmediatelyBt"), &SpeedUpDlg::OnImmediatelyBtClick);
    SpeedUpBind(this, root->Find("Bg/CloseBt"), &SpeedUpDlg::OnCloseBt);
    if (engine::Transform* g = guide.get()) SpeedUpBind(this, g->Find("guideBtn2"), &SpeedUpDlg::OnGuideBtn2);
}

std::string SpeedUpDlg::ConvertToTimeStr(float timeNum) {
    return UITool::ConvertSeconds(engine::Mathf::RoundToInt(timeNum), false);
}

void SpeedUpDlg::UpdateFillImg() {
    if (!dlgParams || dlgParams->totalTime == 0) return;
    if (engine::Image* img = fillImg.get()) img->SetFillAmount(1 - dlgParams->remainTime / dlgParams->totalTime);
}

std::string SpeedUpDlg::GetAdId(const SpeedUpDlgParams& params) {
    return params.isMakeGoods ? SDKControl::ad_made_speedup : SDKControl::ad_building_speedup;
}

std::string SpeedUpDlg::GetAdIdStr(const SpeedUpDlgParams& params) {
    return params.isMakeGoods ? "ad_made_speedup" : "ad_building_speedup";
}

bool SpeedUpDlg::InGuideStep() {
    return Guided(GuideMainStep::BuildSteel, 6, true) || Guided(GuideMainStep::FirstMake, 3, false) ||
           Guided(GuideMainStep::BuildProductionUnits, 6, false);
}

void SpeedUpDlg::RefreshTexts() {
    if (!dlgParams) return;
    if (engine::Text* t = timeText.get()) t->SetText(ConvertToTimeStr(dlgParams->remainTime));
    if (engine::Text* t = diamondText.get())
        t->SetText(std::to_string(GameMgr::Instance()->TimeConvertToDiamondNum(dlgParams->remainTime)));
}

void SpeedUpDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // A payload of another type leaves dlgParams as it was, while the allowance text and the guide
    // state below are still refreshed.
    if (const auto* p = std::any_cast<SpeedUpDlgParams>(&obj)) {
        isShow = true;
        dlgParams = *p;
        timer = 0;
        RefreshTexts();
        // The caption is picked once per show from the starting time and does not change as the
        // time falls. Exactly 1800 s already reads as finishing at once, 1801 s as the 50% cut.
        // Grant runs the same callback in both cases, so the caller decides the real effect.
        if (engine::Text* t = immediatelyText.get()) t->SetText(p->remainTime > kFinishNowSeconds ? "加速50%" : "马上完成");
    }
    if (engine::Text* t = advCountTex.get())
        t->SetText("(" + std::to_string(UserData::Instance()->ArchitectureFreeDiamondCount) + "/5)");
    // The guide object and the ad button exclude each other: in a guided step the free button is
    // shown and the ad is hidden.
    const bool guided = InGuideStep();
    if (engine::Transform* g = guide.get()) g->gameObject()->SetActive(guided);
    if (engine::Transform* b = immediatelyBt.get()) b->gameObject()->SetActive(!guided);
}

float SpeedUpDlg::ShowAni() {
    SoundManager::Instance()->Play("ShowWindow");
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform(), [] {
        EventManager* events = EventManager::Instance();
        if (Guided(GuideMainStep::BuildSteel, 6, true))
            events->TriggerEvent("EventGuideSubStepStart", GuideMainStep::BuildSteel, 6);
        else if (Guided(GuideMainStep::BuildProductionUnits, 6, false))
            events->TriggerEvent("EventGuideSubStepStart", GuideMainStep::BuildProductionUnits, 6);
        // Tested apart from the chain above, so a FirstMake start is reported whatever the other
        // two steps answered.
        if (Guided(GuideMainStep::FirstMake, 3, false))
            events->TriggerEvent("EventGuideSubStepStart", GuideMainStep::FirstMake, 3);
    }));
    return 1;
}

float SpeedUpDlg::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    return 0.4f;
}

void SpeedUpDlg::OnHide() {
    BaseLayer::OnHide();
    // Releases the caller's callback too. An ad that finishes after this finds no record and
    // grants nothing.
    dlgParams.reset();
    isShow = false;
}

void SpeedUpDlg::Update() {
    if (isClick) {
        recodeTime += engine::Time::deltaTime();
        if (recodeTime >= kRetrySeconds) isClick = false;
    }
    // The time left stands still during these tutorial steps, so the dialog cannot run out and
    // close before the player has pressed the guide button.
    if (Guided(GuideMainStep::BuildSteel, 6, false) || Guided(GuideMainStep::BuildProductionUnits, 6, false) ||
        Guided(GuideMainStep::FirstMake, 3, false))
        return;
    if (!isShow || !dlgParams || dlgParams->remainTime < 0) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    dlgParams->remainTime -= dt;
    if (dlgParams->remainTime < 0) {
        // Ran out on its own: the countdown's owner finishes it, not us.
        dlgParams->remainTime = 0;
        UIManager::Instance()->HideLayer<SpeedUpDlg>();
        return;
    }
    if (timer >= 1) {
        // Takes off one second instead of zeroing, so the fraction carries over: a timer at 1.1
        // goes on from 0.1 and the refreshes do not drift.
        timer -= 1;
        RefreshTexts();
    }
}

void SpeedUpDlg::Grant() {
    // Copied out of the record first, because the callback may itself close the dialog, and OnHide
    // would then destroy the stored action while it runs.
    Action action = dlgParams ? dlgParams->speedUpCallBack : nullptr;
    if (action) action();
    UIManager::Instance()->HideLayer<SpeedUpDlg>();
}

void SpeedUpDlg::OnContinueBtClick() {
    SoundManager::Instance()->Play("Button");
    if (!dlgParams) return;
    // Priced from the time left at the press, not from the label, which can be up to a second old.
    const int32_t price = GameMgr::Instance()->TimeConvertToDiamondNum(dlgParams->remainTime);
    // A balance equal to the price is enough. When short, nothing is charged or granted; the goods
    // layer opens with a callback that closes this dialog.
    if (UserData::Instance()->diamond < price) {
        AddGoodsClass shortage;
        shortage.resEnum = ResEnum::Diamond;
        shortage.callBack = [] { UIManager::Instance()->HideLayer<SpeedUpDlg>(); };
        UIManager::Instance()->ShowLayer<AddGoodsLayer>(shortage);
        return;
    }
    UserCtrl::Instance()->UpdateDiamond(-price);
    Grant();
}

void SpeedUpDlg::OnImmediatelyBtClick() {
    SoundManager::Instance()->Play("Button");
    if (UserData::Instance()->ArchitectureFreeDiamondCount <= 0) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("广告次数已用完!"));
        return;
    }
    if (!dlgParams) return;
    if (isClick) {
        const int32_t left = static_cast<int32_t>(kRetrySeconds - recodeTime);
        UIManager::Instance()->ShowLayer<NoticeDlg>(RetryNotice(left));
        return;
    }
    recodeTime = 0;
    // The ad reports back through a callback that may come after the dialog has gone, so the
    // lambda holds a Ref to test instead of a bare this.
    engine::Ref<SpeedUpDlg> self(this);
    SDKControl::Instance()->PlayAD(
        [self] {
            SpeedUpDlg* dlg = self.get();
            // Closed meanwhile: the reward has nothing left to speed up.
            if (!dlg || !dlg->dlgParams) return;
            dlg->Grant();
            // One use of the allowance is spent here, with the reward, and not when the ad is
            // requested; an ad whose callback finds the dialog closed costs none.
            UserData::Instance()->ArchitectureFreeDiamondCount -= 1;
        },
        GetAdId(*dlgParams));
}

void SpeedUpDlg::OnGuideBtn2() {
    SoundManager::Instance()->Play("Button");
    // Free of charge: neither diamonds nor the ad allowance are touched. The speed-up is granted
    // before the guide hears that the step is over.
    Grant();
    engine::Time::SetTimeScale(1);
    EventManager* events = EventManager::Instance();
    if (GuideOver(GuideMainStep::BuildSteel, 6, true))
        events->TriggerEvent("EventGuideSubStepOver", GuideMainStep::BuildSteel, 6);
    else if (GuideOver(GuideMainStep::BuildProductionUnits, 6, false))
        events->TriggerEvent("EventGuideSubStepOver", GuideMainStep::BuildProductionUnits, 6);
    if (GuideOver(GuideMainStep::FirstMake, 3, false))
        events->TriggerEvent("EventGuideSubStepOver", GuideMainStep::FirstMake, 3);
}

void SpeedUpDlg::OnCloseBt() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<SpeedUpDlg>();
}

}  // namespace game
