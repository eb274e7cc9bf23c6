/*
 * Builds the main screen from nodes looked up by path and turns button presses into layer changes.
 * InitProperty fills the references and wires the buttons; OnShow then sets what is visible, and
 * ShowAni slides the groups in and starts due guide steps once they have landed. Handlers that
 * swap screens open the next layer from the callback of HideLayer, so control comes back through
 * UIManager. Update shares two timers with the handlers: recodeTime for the order button's hint,
 * which OnExploreBtClick rearms, and guideTimer for the hand, which a click or OnHide clears.
 */
#include "game/ui/MainLayer.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureChangeTip.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/config/ConfigEnums.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/EconomyDlgs.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelManager.h"
#include "game/guide/GuideDlg.h"
#include "game/guide/GuideManager.h"
#include "game/guide/MaterialCollectionStep.h"
#include "game/operations/LimitTimeControl.h"
#include "game/operations/OperationsDlgs.h"
#include "game/tasks/DayTaskControl.h"
#include "game/tasks/TaskDlgs.h"
#include "game/tasks/TaskRecords.h"
#include "game/ui/BaseChangeTip.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/SetDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(MainLayer);

namespace {

// A missing path costs a log line and yields null, so callers have to accept null. OnShow calls
// Find directly for some nodes and gets no warning for those.
engine::Transform* Child(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    if (!t) engine::Log::Warn("MainLayer: no child \"" + path + "\"");
    return t;
}
// The cast also gives an empty reference when the node exists but carries a plain Transform.
engine::Ref<engine::RectTransform> Group(engine::Transform* root, const std::string& path) {
    return engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(Child(root, path)));
}
engine::Animator* AnimatorOf(engine::Transform* t) { return t ? t->gameObject()->GetComponent<engine::Animator>() : nullptr; }
// Takes null so that the result of a lookup can be passed straight in.
void ShowIf(engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
void Sound() { SoundManager::Instance()->Play("Button"); }
void GuideOver(GuideMainStep step, int32_t sub) {
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", step, sub);
}
void GuideStart(GuideMainStep step, int32_t sub) {
    EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", step, sub);
}
// A world point as a vector of the rectangle's space: rotation and scale
// undone, not the position.
glm::vec3 InverseTransformVector(engine::Transform* t, const glm::vec3& v) {
    // The fourth component 0 drops the matrix's translation. With the rectangle at world (100, 0,
    // 0), scale 2 and no rotation, (10, 0, 0) becomes (5, 0, 0); as a point, with 1 there, it
    // would become (-45, 0, 0).
    return glm::vec3(t->worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

}  // namespace

// ---- set-up ----

void MainLayer::Bind(const char* path, void (MainLayer::*handler)()) {
    // A missing node or one without a Button leaves that handler unwired, and the rest of the
    // set-up goes on.
    engine::Transform* t = Child(transform(), path);
    engine::Button* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick().AddListener(this, [this, handler] { (this->*handler)(); });
}

void MainLayer::InitProperty() {
    BaseLayer::InitProperty();
    leftTop = Group(transform(), "LeftTop");
    rightTop = Group(transform(), "RightTop");
    bottom = Group(transform(), "Bottom");
    rightBottom = Group(transform(), "RightBottom");
    leftBottom = Group(transform(), "LeftBottom");
    orderBt = engine::Ref<engine::Transform>(Child(transform(), "Bottom/OrderBt"));
    storageBt = engine::Ref<engine::Transform>(Child(transform(), "Bottom/StorageBt"));
    // Tips are initialised here, before OnShow can refresh the architecture tip; children without
    // a BaseChangeTip are passed over.
    if (engine::Transform* group = leftBottom.get())
        for (engine::Transform* tip : group->Children())
            if (auto* changeTip = tip->gameObject()->GetComponent<BaseChangeTip>()) changeTip->Init();
    architectureChangeTip = engine::Ref<engine::Transform>(Child(transform(), "LeftBottom/ArchitectureChangeTip"));
    alienShowTip = engine::Ref<engine::Transform>(Child(transform(), "LeftBottom/AlienShowTip"));
    goodsImg = engine::Ref<engine::Transform>(Child(transform(), "GoodsImg"));
    ShowIf(goodsImg.get(), false);
    // The template is also the first icon of the pool. Hidden, it counts as free, so the first
    // flight uses the template itself and a copy is made only when flights overlap.
    goodsImgList.clear();
    if (goodsImg) goodsImgList.push_back(goodsImg);
    if (engine::Transform* hand = Child(transform(), "Bottom/GuideAni")) {
        guideAniGo = engine::Ref<engine::GameObject>(hand->gameObject());
        hand->gameObject()->SetActive(false);
    }
    Bind("LeftTop/SevenSignBt", &MainLayer::OnSevenSignBtClick);
    Bind("LeftTop/DayTaskBt", &MainLayer::OnDayTaskBtClick);
    Bind("LeftTop/ConvertBt", &MainLayer::OnConvertBtClick);
    Bind("LeftTop/ShopBt", &MainLayer::OnShopBtClick);
    Bind("RightTop/SetBt", &MainLayer::OnSetBtClick);
    Bind("RightTop/Group/FirstGiftBt", &MainLayer::OnFirstGiftBtClick);
    Bind("RightTop/Group/YappGiftBt", &MainLayer::OnYappGiftBtClick);
    Bind("RightTop/Group/DiamondShopBt", &MainLayer::OnDiamondShopBtClick);
    Bind("RightTop/Group/ResGiftBt", &MainLayer::OnResGiftBtClick);
    Bind("RightTop/Group/LimitTimeGiftBt", &MainLayer::OnLimitTimeGiftBtClick);
    // The free diamonds' button.
    Bind("RightTop/Group/DayGiftBt", &MainLayer::OnDayGiftBtClick);
    Bind("Bottom/StorageBt", &MainLayer::OnStorageBtClick);
    Bind("Bottom/CardBt", &MainLayer::OnCardBtClick);
    Bind("Bottom/BuildBt", &MainLayer::OnBuildBtClick);
    Bind("Bottom/ExploreBt", &MainLayer::OnExploreBtClick);
    Bind("Bottom/OrderBt", &MainLayer::OnOrderBtClick);
}

// ---- show and hide ----

void MainLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Speed 0 holds the order button still until Update plays the idle hint and sets the speed
    // back to 1.
    if (engine::Animator* a = AnimatorOf(orderBt.get())) a->SetSpeed(0);
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<ResTopLayer>();
    ui->ShowLayer<MakeBarLayer>(MakeBarBgEnum::MainLayer);
    engine::Transform* tipTrans = architectureChangeTip.get();
    auto* tip = tipTrans ? tipTrans->gameObject()->GetComponent<ArchitectureChangeTip>() : nullptr;
    // Asked again on each show, so a tip left from an earlier visit is either refreshed for the
    // building returned now or hidden.
    if (BaseArchitecture* done = ArchitectureManager::Instance()->CheckBuildChangeArchitecture()) {
        if (tip) tip->Refresh(done);
    } else {
        ShowIf(tipTrans, false);
    }
    ShowIf(transform()->Find("GoodsImg/KnockEffect"), false);
    isShow = true;
    // Both top groups stay inactive until this guide step is complete. SlideGroups moves them all
    // the same, and ShowLeftRight can reveal them without this test.
    const bool revealed = GuideManager::Instance()->IsCompleteMainGuide(GuideMainStep::LevelUpTechnology);
    ShowIf(leftTop.get(), revealed);
    ShowIf(rightTop.get(), revealed);
    DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Day_Login), 1, -1);
    // At the value 2 the gift button loses its sparkle and its animation stands still; this method
    // has no branch that turns them on again.
    if (UserData::Instance()->isGetJoinYapp == 2) {
        ShowIf(transform()->Find("RightTop/Group/YappGiftBt/Tinysparkles"), false);
        if (engine::Animator* a = AnimatorOf(transform()->Find("RightTop/Group/YappGiftBt"))) a->SetSpeed(0);
    }
    // The trigger is the left operand, so it is called on every show, even while unfinished guides
    // still keep the dialog back.
    if (LimitTimeControl::Instance()->CreatRoleTrigger() && GuideManager::Instance()->isAllComplete)
        LimitTimeControl::Instance()->ShowLimitDig();
}

void MainLayer::OnHide() {
    BaseLayer::OnHide();
    // Clearing the timer gives the next visit its full 8 s before the hand appears, and isShow
    // stops that count in the meantime. ResTopLayer, opened by OnShow, is not hidden here.
    guideTimer = 0;
    isShow = false;
    UIManager::Instance()->HideLayer<MakeBarLayer>();
}

// Each entry pairs a group with its hidden and its shown position, in that order. The group is
// first put at the start of its way, so a slide cut short does not shift the next one: on show
// leftTop goes from (-250, 0) to (0, 0), on hide the other way.
void MainLayer::SlideGroups(bool show) {
    const std::pair<engine::RectTransform*, std::pair<glm::vec2, glm::vec2>> groups[] = {
        {leftTop.get(), {leftTopHidePos, leftTopShowPos}},
        {rightTop.get(), {rightTopHidePos, rightTopShowPos}},
        {bottom.get(), {bottomHidePos, bottomShowPos}},
        {rightBottom.get(), {rightBottomHidePos, rightBottomShowPos}},
    };
    for (const auto& [rect, pos] : groups) {
        if (!rect) continue;
        const auto [hidePos, showPos] = pos;
        rect->SetAnchoredPosition(show ? hidePos : showPos);
        engine::Tweener t = engine::DOAnchorPos(rect, show ? showPos : hidePos, 0.5f)
                                .SetEase(show ? engine::Ease::OutBack : engine::Ease::InBack);
        // Tied to one group's tween so that the guide check runs once per show and not once per
        // group. It comes after the 0.5 s slide, when the buttons are in place; without
        // rightBottom it does not run.
        if (show && rect == rightBottom.get()) t.SetOwner(this).OnComplete([this] { StartDueGuideSteps(); });
    }
}

float MainLayer::ShowAni() {
    engine::Log::Info("MainLayer ShowAni");
    SlideGroups(true);
    // Has to match the slide time in SlideGroups, as does the value HideAni returns.
    return 0.5f;
}

float MainLayer::HideAni() {
    SlideGroups(false);
    // The base class's hide is put off by the slide time; called at once, it would not wait for
    // the groups to leave.
    MonoUtility::Invoke(this, [this] { BaseLayer::HideAni(); }, 0.5f);
    return 0.5f;
}

// The tests are independent, not an else chain, so one pass can start several steps. Some steps
// need more than their trigger, such as a task state or a level.
void MainLayer::StartDueGuideSteps() {
    GuideManager* guide = GuideManager::Instance();
    if (guide->CheckTrigger(GuideMainStep::BuildCounter, 0, false)) GuideStart(GuideMainStep::BuildCounter, 0);
    if (guide->CheckTrigger(GuideMainStep::FirstMake, 2, false)) GuideStart(GuideMainStep::FirstMake, 2);
    if (guide->CheckTrigger(GuideMainStep::LevelUpTechnology, 0, true)) {
        // The trigger alone is not enough: main task 0 must exist and have its reward waiting.
        auto task = MainLineTaskData::Instance()->GetMainTaskData(0);
        if (task && task->status == TaskStatus::Reward) GuideStart(GuideMainStep::LevelUpTechnology, 0);
    }
    if (guide->CheckTrigger(GuideMainStep::UnlockPaper, 0, false)) GuideStart(GuideMainStep::UnlockPaper, 0);
    // Only level 3 exactly passes; at any other level the trigger is not even asked.
    if (UserData::Instance()->technologyLevel == 3 && guide->CheckTrigger(GuideMainStep::LevelUpCounter, 0, true))
        GuideStart(GuideMainStep::LevelUpCounter, 0);
    if (guide->CheckTrigger(GuideMainStep::LevelUpTechnology, 8, true)) GuideStart(GuideMainStep::LevelUpTechnology, 8);
    if (guide->CheckTrigger(GuideMainStep::MaterialCollection, 1, false) && guide->canStartMaterialCollectionGuide)
        GuideStart(GuideMainStep::MaterialCollection, 1);
    MaterialCollectionStep::OfferAfterRestart();
}

// ---- per frame ----

void MainLayer::Update() {
    // The hint fires once: the flag blocks both this branch and the count below until
    // OnExploreBtClick clears it. The test precedes the addition, so a count that goes from 9.99
    // to 10.01 plays the hint on the next Update. Both stand before the isShow test and do not
    // depend on the screen being shown.
    if (recodeTime >= 10 && !isClickStarMapBt) {
        isClickStarMapBt = true;
        if (engine::Animator* a = AnimatorOf(orderBt.get())) {
            a->SetSpeed(1);
            a->Play("StarMapBt", -1, 0);
        }
    }
    if (recodeTime < 10 && !isClickStarMapBt) recodeTime += engine::Time::deltaTime();
    if (!isShow) return;
    guideTimer += engine::Time::deltaTime();
    // The count restarts even if ShowGuideAni declines, so the hand is tried again 8 s later.
    if (guideTimer >= 8) {
        guideTimer = 0;
        ShowGuideAni();
    }
    // Runs after the timer check, so a press in the frame that shows the hand hides it again. A
    // press anywhere counts, not only one on a button.
    if (engine::Input::GetMouseButtonDown(0)) HideGuideAni();
}

void MainLayer::ShowLeftRight() {
    ShowIf(leftTop.get(), true);
    ShowIf(rightTop.get(), true);
}

void MainLayer::ShowGuideAni() {
    // While any guide is unfinished the hand stays hidden.
    if (engine::GameObject* hand = guideAniGo.get(); hand && GuideManager::Instance()->isAllComplete)
        hand->SetActive(true);
}

void MainLayer::HideGuideAni() {
    if (engine::GameObject* hand = guideAniGo.get()) hand->SetActive(false);
    guideTimer = 0;
}

// ---- buttons ----

template <class T>
void MainLayer::HideThenShow() {
    // The callback captures nothing and goes through the singleton, so it does not depend on this
    // object. A caller's code after HideThenShow does not wait for the dialog.
    UIManager::Instance()->HideLayer<MainLayer>([] { UIManager::Instance()->ShowLayer<T>(); });
}

void MainLayer::OnSevenSignBtClick() {
    Sound();
    UIManager::Instance()->ShowLayer<SevenSignDlg>();
}

void MainLayer::OnDayTaskBtClick() {
    Sound();
    UIManager::Instance()->ShowLayer<DayTaskDlg>();
}

void MainLayer::OnConvertBtClick() {
    Sound();
    // The guide step is closed before the converter opens, and only if the guide manager says it
    // is due.
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::MaterialCollection, 6, false))
        GuideOver(GuideMainStep::MaterialCollection, 6);
    UIManager::Instance()->ShowLayer<MaterialConverterDlg>();
}

void MainLayer::OnShopBtClick() {
    Sound();
    UIManager::Instance()->HideLayer<MainLayer>([] {
        UIManager::Instance()->ShowLayer<ShopDlg>();
        // Sent from the callback, so it counts the shop being opened, not the press.
        GameMgr::Instance()->DoGameStatisticsEvent("GameShop_InitiativeEnter_Num", "Num", "1");
    });
}

void MainLayer::OnSetBtClick() {
    Sound();
    UIManager::Instance()->ShowLayer<SetDlg>();
}

void MainLayer::OnFirstGiftBtClick() {
    Sound();
    // Opened before the main screen is told to hide, the reverse of HideThenShow, so the dialog
    // does not wait for the slide.
    UIManager::Instance()->ShowLayer<GiftDlg>();
    UIManager::Instance()->HideLayer<MainLayer>();
}

void MainLayer::OnYappGiftBtClick() {
    Sound();
    UIManager::Instance()->ShowLayer<YappDlg>();
}

void MainLayer::OnDiamondShopBtClick() {
    Sound();
    UIManager::Instance()->ShowLayer<BuyPropDig>();
}

void MainLayer::OnResGiftBtClick() { Sound(); }

void MainLayer::OnLimitTimeGiftBtClick() {
    Sound();
    // Without a live pack there is no page to show.
    if (LimitTimeControl::Instance()->mIsUpdateIng()) UIManager::Instance()->ShowLayer<LimitTimeDig>();
}

void MainLayer::OnStorageBtClick() {
    Sound();
    HideThenShow<WarehouseDig>();
}

void MainLayer::OnCardBtClick() {
    Sound();
    HideThenShow<MainTaskLayer>();
}

void MainLayer::OnBuildBtClick() {
    Sound();
    GuideManager* guide = GuideManager::Instance();
    UIManager* ui = UIManager::Instance();
    // While this guide is running, its sub-step 2 is open and the level is exactly 5, the build
    // layer opens on a given building type. Sub-step 1 is reported over only after that layer has
    // been asked for.
    if (guide->IsStartMainGuide(GuideMainStep::MaterialCollection, false) &&
        !guide->IsCompleteGuide(GuideMainStep::MaterialCollection, 2) && UserData::Instance()->technologyLevel == 5) {
        ui->HideLayer<MainLayer>([] {
            UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(ArchitectureType::MetalDivertor);
            GuideOver(GuideMainStep::MaterialCollection, 1);
        });
        // Keeps the ordinary opening below from asking for the same layer a second time.
        return;
    }
    HideThenShow<ArchitectureBuildLayer>();
    if (guide->CheckTriggerOver(GuideMainStep::BuildCounter, 0, false)) GuideOver(GuideMainStep::BuildCounter, 0);
    // One press closes at most one of these two steps, BuildSteel first; BuildCounter above is
    // judged on its own.
    if (guide->CheckTriggerOver(GuideMainStep::BuildSteel, 3, true)) GuideOver(GuideMainStep::BuildSteel, 3);
    else if (guide->CheckTriggerOver(GuideMainStep::BuildProductionUnits, 3, false))
        GuideOver(GuideMainStep::BuildProductionUnits, 3);
}

void MainLayer::OnExploreBtClick() {
    UIManager* ui = UIManager::Instance();
    UserData* user = UserData::Instance();
    // Both refusals return before the sound and before anything is hidden, so the main screen and
    // its hint timer stay as they were. Level 2 gets the notice, level 3 goes on to the district
    // check.
    if (user->technologyLevel < 3) {
        ui->ShowLayer<NoticeDlg>(std::string("请先将科技中心提升到3级"));
        return;
    }
    if (!UnlockDistrictData::Instance()->CheckDistrictIsUnlock(6)) {
        ui->ShowLayer<NoticeDlg>(std::string("区域未解锁"));
        // Besides the notice, the camera is sent to the locked district.
        UnlockDistrictManager::Instance()->MoveCameraToUnlockDistrict(6);
        return;
    }
    Sound();
    for (BaseLayer* layer : ui->GetAllLayer()) {
        // This layer is skipped because it is hidden last, with the callback that opens the next
        // screen. ResTopLayer stays up for the map and is dropped only on the guide-level path.
        if (layer == this || layer == ui->GetLayer<HeaderDlg>() || layer == ui->GetLayer<ResTopLayer>()) continue;
        ui->HideLayer(layer);
    }
    ui->HideLayer<MainLayer>([] {
        UIManager* manager = UIManager::Instance();
        UserData* player = UserData::Instance();
        if (player->isChangeRiskGuide || player->technologyLevel < 3) {
            manager->ShowLayer<LevelMap>();
            manager->ShowLayer<LevelTopLayer>();
        } else {
            LevelManager::Instance()->LoadGuideLevelScene();
            manager->HideLayer<ResTopLayer>();
        }
    });
    // Rearms the idle hint: a new 10 s count starts, and the animation is set to its start and
    // held there.
    recodeTime = 0;
    isClickStarMapBt = false;
    if (engine::Animator* a = AnimatorOf(orderBt.get())) {
        a->Play("StarMapBt", -1, 0);
        a->SetSpeed(0);
    }
}

void MainLayer::OnOrderBtClick() {
    Sound();
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::LevelUpTechnology, 8, true))
        GuideOver(GuideMainStep::LevelUpTechnology, 8);
    // To the front desk.
    if (CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(glm::vec3(-38, 1, 3), nullptr);
}

void MainLayer::OnDayGiftBtClick() {
    Sound();
    UIManager::Instance()->ShowLayer<FreeDiamondDlg>();
}

void MainLayer::OnMakeBtClick() {
    // Reported before the hide is requested, whereas OnBuildBtClick reports its ordinary steps
    // after it.
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::UnlockPaper, 0, false))
        GuideOver(GuideMainStep::UnlockPaper, 0);
    Sound();
    HideThenShow<MakeLayer>();
}

// ---- the goods fly ----

void MainLayer::GoodsFlyToWarehouse(ResEnum resEnum, const glm::vec3& seatWorldPos, bool isUIPos) {
    FlyGoodsIcon(transform(), goodsImg.get(), goodsImgList, storageBt.get(), resEnum, seatWorldPos, isUIPos);
}

void MainLayer::FlyGoodsIcon(engine::Transform* layer, engine::Transform* templ,
                             std::vector<engine::Ref<engine::Transform>>& icons, engine::Transform* target,
                             ResEnum resEnum, const glm::vec3& seatWorldPos, bool isUIPos) {
    if (!layer) return;
    engine::Transform* img = nullptr;
    // An inactive icon is free. Dead references are skipped but stay in the list, and copies are
    // kept for reuse, so the list grows only when no icon is free.
    for (const auto& ref : icons)
        if (ref && !ref->gameObject()->activeSelf()) {
            img = ref.get();
            break;
        }
    if (!img) {
        if (!templ) return;
        // Copied under the layer because the start and end points below are in the layer's space.
        engine::GameObject* copy = engine::Instantiate(templ->gameObject(), layer);
        if (!copy) return;
        img = copy->transform();
        icons.emplace_back(img);
    }
    // Set before the icon is activated, so a reused one does not appear with the last good's
    // picture.
    if (auto* image = img->gameObject()->GetComponent<engine::Image>())
        image->SetSprite(UserCtrl::Instance()->GetResSpritePath(resEnum));
    img->gameObject()->SetActive(true);
    auto* rect = dynamic_cast<engine::RectTransform*>(layer);
    glm::vec3 start;
    if (isUIPos) {
        start = InverseTransformVector(layer, seatWorldPos);
    } else {
        const glm::vec2 p = UITool::WorldPosToUIPos(seatWorldPos, rect, UIManager::Instance()->uiCamera.get());
        start = {p.x, p.y, 0};
    }
    // Without a target the icon flies to the layer's local origin.
    const glm::vec3 end = target ? InverseTransformVector(layer, target->position()) : glm::vec3(0);
    img->SetLocalPosition(start);
    // A reused icon still has the effects of its last landing, so the trail goes back on and the
    // impact off.
    ShowIf(img->Find("tuowei_02"), true);
    ShowIf(img->Find("KnockEffect"), false);
    // Every landing asks for this step, whichever layer started the flight; CheckTrigger decides
    // whether it is due.
    engine::DOLocalJump(img, end, 150, 1, 1.0f).OnComplete([] {
        if (GuideManager::Instance()->CheckTrigger(GuideMainStep::FirstOrder, 0, false))
            GuideStart(GuideMainStep::FirstOrder, 0);
    });
    engine::Ref<engine::Transform> ref(img);
    engine::Sequence s = engine::Tweens::NewSequence();
    // 0.3 s growing and 0.7 s shrinking add up to the 1.0 s of the jump, so the icon is back at
    // scale 1 and the effects swap as it lands.
    s.Append(engine::DOScale(img, 2.0f, 0.3f)).Append(engine::DOScale(img, 1.0f, 0.7f));
    s.SetTarget(img).SetOwner(img).OnComplete([img, ref] {
        ShowIf(img->Find("tuowei_02"), false);
        ShowIf(img->Find("KnockEffect"), true);
        // The clock's delayed call is not bound to the image: it checks.
        TimeManager::Instance()->InvokeMethod([ref] {
            if (engine::Transform* done = ref.get()) done->gameObject()->SetActive(false);
        }, 0.3f, 0, 1);
    });
}

}  // namespace game
