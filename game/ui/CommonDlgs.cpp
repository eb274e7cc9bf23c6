/*
 * Drives three pieces of common UI: a wait spinner, a loading screen that shows a random tip and
 * counts to 100%, and a small tip box with a go and a close button. InitProperty looks up the
 * child parts by path, and later calls test a part before using it. A load runs as a chain from
 * Load to Count to FinishLoad, each step started by the end of the one before. The tip box turns
 * whatever OnShow receives into one argument record, from which its buttons later take the
 * callback and the flags for statistics.
 */
#include "game/ui/CommonDlgs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameMgr.h"
#include "game/core/GoodsInfo.h"
#include "game/core/SoundManager.h"
#include "game/guide/GuideDlg.h"
#include "game/operations/SDKControl.h"
#include "game/ui/Extend.h"
#include "game/ui/MainLayer.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(WaitDlg);
ENGINE_REGISTER_CLASS(LoadTip);
ENGINE_REGISTER_CLASS(LoadDlg);
ENGINE_REGISTER_CLASS(LackTip);
ENGINE_REGISTER_CLASS(LittleTipDlg);

namespace {

template <class T>
engine::Ref<T> Part(engine::Transform* root, const char* path) {
    return engine::Ref<T>(Extension::CsGetComponent<T>(root, path));
}

// A label that was not found is skipped, so callers need no check of their own.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

// ---- WaitDlg ----

void WaitDlg::InitProperty() {
    BaseLayer::InitProperty();
    circleImg = Part<engine::Image>(transform(), "CircleImg");
    tipText = Part<engine::Text>(transform(), "TipText");
}

void WaitDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    isShow = true;
    SetText(tipText, "");
    // any_cast matches the exact type: the caller has to pass a std::string, as a plain literal
    // would be stored as a const char* and not be found here.
    if (const auto* text = std::any_cast<std::string>(&obj)) SetText(tipText, *text);
}

void WaitDlg::OnHide() {
    BaseLayer::OnHide();
    isShow = false;
}

void WaitDlg::Update() {
    if (!isShow) return;
    // The step is not scaled by the frame time: at 60 frames a second the circle makes half a turn
    // a second.
    if (engine::Image* circle = circleImg.get()) circle->transform()->Rotate({0, 0, -3});
}

// ---- LoadTip and LoadDlg ----

void LoadTip::ShowTip() {
    // The table and the label are set up on the first call, so ShowTip needs no init call before
    // it.
    if (!isInit) {
        isInit = true;
        tipDic = {{0, "扫描星球时，飞船脱离扫描距离5秒后将会重置扫描进度哦~"},
                  {1, "扫描星球时，飞船距离超出距离将中断扫描"},
                  {2, "战斗时左右移动可以更好的避开敌人的攻击"},
                  {3, "僚机拥有非常强大的攻击特性"},
                  {4, "外机可以抵御远程怪物的攻击"},
                  {5, "地图中藏有大量的物资，千万不要放过地图的每个角落"},
                  {6, "升级飞船可以让自己更加强大"},
                  {7, "道具：使用道具可以让你更轻松过关"}};
        tipText = engine::Ref<engine::Text>(gameObject()->GetComponent<engine::Text>());
    }
    // The keys have to run from 0 without gaps: r is used as the key itself, and operator[] would
    // add an empty entry for a missing one.
    const int32_t r = engine::Random::Range(0, static_cast<int32_t>(tipDic.size()));
    if (engine::Text* t = tipText.get()) t->SetText(tipDic[r]);
}

void LoadDlg::InitProperty() {
    BaseLayer::InitProperty();
    back = Part<engine::Image>(transform(), "Back");
    loadSliderText = Part<engine::Text>(transform(), "LoadSliderText");
    tip = Part<LoadTip>(transform(), "TIP1");
}

void LoadDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (engine::Image* b = back.get()) b->gameObject()->SetActive(true);
    // Count only adds to tempTime, so the counter relies on this reset.
    tempTime = 0;
    SetText(loadSliderText, "0%");
    // A fade to 0 in no time makes the screen start transparent; Load then fades it in.
    UITool::DoTotalFade(transform(), 0, 0);
    if (LoadTip* t = tip.get()) t->ShowTip();
    GameMgr::Instance()->DoUserBehaviourStatistics("新手结束的加载界面");
}

void LoadDlg::Load(float loadTime, Action startHandler, Action overHandler) {
    if (!gameObject()->activeSelf()) UIManager::Instance()->ShowLayer<LoadDlg>();
    // The fade ends later, so its callback holds a Ref; if the dialog is gone by then, neither
    // handler runs.
    engine::Ref<LoadDlg> self(this);
    UITool::DoTotalFade(transform(), 1, 0.2f, [self, loadTime, startHandler, overHandler] {
        LoadDlg* dlg = self.get();
        if (!dlg) return;
        if (startHandler) startHandler();
        // The fade-in has used 0.2 s: a loadTime of 2 leaves 1.8 s for the counter, and 0.1 gives
        // 0 instead of a negative time.
        const float aniTime = std::max(0.0f, loadTime - 0.2f);
        dlg->Count(aniTime, overHandler);
    });
}

// Uses a tween as a timer: it moves x to the value it already has, so only its callbacks matter.
// The easing does not affect the percentage, which comes from the summed frame times.
void LoadDlg::Count(float aniTime, Action overHandler) {
    engine::Transform* t = transform();
    engine::DOLocalMoveX(t, t->localPosition().x, aniTime)
        .SetEase(engine::Ease::InBack)
        .SetOwner(this)
        .OnUpdate([this, aniTime] {
            tempTime = std::min(tempTime + engine::Time::deltaTime(), aniTime);
            // At 0.9 s of 1.8 s this gives 50; fractions are cut off. An aniTime of zero takes the
            // other branch and avoids a division by zero.
            const int32_t percent = aniTime > 0 ? static_cast<int32_t>(tempTime / aniTime * 100) : 100;
            SetText(loadSliderText, std::to_string(percent) + "%");
        })
        .OnComplete([this, overHandler] {
            SetText(loadSliderText, "100%");
            CoroutineManager::Instance()->ExecuteOnce(FinishLoad(engine::Ref<LoadDlg>(this), overHandler));
        });
}

// Static and given a Ref, so it does not depend on the dialog staying alive: without it only the
// fade is skipped. The first wait keeps 100% in view, the second lasts as long as the fade-out, so
// the hide call comes after it.
engine::Routine LoadDlg::FinishLoad(engine::Ref<LoadDlg> self, Action overHandler) {
    co_yield engine::WaitForSeconds(0.2f);
    if (LoadDlg* d = self.get()) UITool::DoTotalFade(d->transform(), 0, 0.2f);
    co_yield engine::WaitForSeconds(0.2f);
    UIManager::Instance()->HideLayer<LoadDlg>();
    if (overHandler) overHandler();
}

// ---- LittleTipDlg ----

void LittleTipDlg::InitProperty() {
    BaseLayer::InitProperty();
    lackTip = engine::Ref<engine::Transform>(transform()->Find("LackTip"));
    titleText = Part<engine::Text>(transform(), "Bg/TitleText");
    getBtnText = Part<engine::Text>(transform(), "LackTip/GoBt/Text");
    descText = Part<engine::Text>(transform(), "LackTip/DescText");
    if (auto close = Part<engine::Button>(transform(), "Bg/CloseBt"))
        close->onClick().AddListener(this, [this] { OnCloseBtClick(); });
    if (auto go = Part<engine::Button>(transform(), "LackTip/GoBt")) go->onClick().AddListener(this, [this] { OnGoBtClick(); });
}

// Copies the flags into the fields the buttons test and keeps the whole record for its callback.
// isMetal is not part of the record, so OnShow has to set it.
void LittleTipDlg::Apply(const LittleTipArgs& tipArgs) {
    SetText(titleText, tipArgs.title);
    SetText(getBtnText, tipArgs.getBtnText);
    SetText(descText, tipArgs.content);
    isFood = tipArgs.isFood;
    isShip = tipArgs.isShip;
    isQuestion = tipArgs.isQuestion;
    isGalaxy = tipArgs.isGalaxy;
    isCrop = tipArgs.isCrop;
    args = tipArgs;
}

void LittleTipDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    isMetal = false;
    if (const auto* type = std::any_cast<GoodsType>(&obj)) {
        LittleTipArgs shortage;
        if (*type == GoodsType::Energy) shortage.content = "能源不足，需要修建更多的能源存储舱！";
        if (*type == GoodsType::Metal) {
            isMetal = true;
            shortage.content = "晶石不足，可以通过冒险关卡获得哦！";
            // Runs when the go button is pressed and looks the layers up then; the finger is shown
            // only if both exist.
            shortage.callBack = [](bool) {
                UIManager* ui = UIManager::Instance();
                MainLayer* main = ui->GetLayer<MainLayer>();
                GuideDlg* guide = ui->GetLayer<GuideDlg>();
                if (main && guide) guide->ShowFinger(main->OrderBt());
            };
        }
        Apply(shortage);
    } else if (const auto* tipArgs = std::any_cast<LittleTipArgs>(&obj)) {
        Apply(*tipArgs);
    } else {
        // Not the previous showing's text and callback: the defaults.
        Apply(LittleTipArgs{});
    }
    SoundManager::Instance()->Play("ShowWindow");
}

float LittleTipDlg::ShowAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform()));
    return 1;
}

float LittleTipDlg::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    return 1;
}

// Does not run the callback, so a caller hears nothing of a close. The flags still describe this
// showing after the hide call, because only OnShow and Apply change them.
void LittleTipDlg::OnCloseBtClick() {
    UIManager::Instance()->HideLayer<LittleTipDlg>();
    GameMgr* mgr = GameMgr::Instance();
    if (isFood) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy7);
    if (isShip) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy11);
    if (isQuestion) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy31);
    if (isGalaxy) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy41);
    if (isMetal) SDKControl::Instance()->DoStatisticsEvent("user_action", std::string("点击资源不足弹窗关闭按钮"));
}

void LittleTipDlg::OnGoBtClick() {
    UIManager::Instance()->HideLayer<LittleTipDlg>();
    if (args.callBack) args.callBack(true);
    GameMgr* mgr = GameMgr::Instance();
    if (isFood) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy8);
    if (isShip) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy10);
    if (isQuestion) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy32);
    if (isGalaxy) mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy40);
}

}  // namespace game
