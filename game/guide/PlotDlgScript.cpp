// The teaching script: what a tap on the plot dialog does, its timed
// prompts and its step handlers.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/guide/BuildManager1.h"
#include "game/guide/EndShip.h"
#include "game/guide/PlotDlg.h"
#include "game/guide/UnLockArea.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/roles/RoleTeachMgr.h"
#include "game/ui/CameraManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr const char* kScriptWho = "PlotDlg";
// Paths are counted from the UI root, two levels above the dialog. A node renamed in the scene
// shows up only as a warning at run time, and the prompt is then left out.
constexpr const char* kBuildBt = "BackLayer/MainLayer/BuildGrid/BtContainer/BuildBt";
constexpr const char* kQuickBt = "BackLayer/MainLayer/BuildGrid/BtContainer/ImmediatelyGetBt";
constexpr const char* kStarMapBt = "BackLayer/MainLayer/Bottom/StarMapBt";
constexpr const char* kKnowBt = "TipLayer/BuildInfoDlg/KnowBt";

// Returns a reference, so an assignment to the call writes straight into AppData, where
// PlotDlg.cpp reads the step as well.
int32_t& TeachStep() { return AppData::Instance()->teachStep; }

template <class T>
T* TeachComponent(engine::Transform* t) {
    T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
    // A null `t` passes silently because the lookups that produce it have logged it already; only
    // an object found without its component is reported here.
    if (t && !c) engine::Log::Warn(std::string(kScriptWho) + ": \"" + t->gameObject()->name() + "\" has no teaching part");
    return c;
}

// A scene object of the teaching station the script needs; logged when it was not found.
engine::Transform* Need(const engine::Ref<engine::Transform>& t, const char* what) {
    if (!t) engine::Log::Warn(std::string(kScriptWho) + ": the teaching station's " + what + " is missing");
    return t.get();
}

void Focus(engine::Transform* t) {
    if (t && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(t, false, true);
}

// For routines that must go on while the dialog is hidden. Such a routine can outlive the dialog,
// so it has to hold a Ref to it and test that after each wait.
void RunShared(engine::Routine r) { CoroutineManager::Instance()->StartCoroutine(std::move(r)); }

}  // namespace

// Two counters decide what a tap does. teachStep 9, set at the end of WaitShowAni, wins over the
// talk row and moves to 10, so the next tap falls through to the switch. There stepIndex picks the
// row's action, and a row without one simply goes on through OnStepOver.
void PlotDlg::OnClickBg() {
    if (TeachStep() == 9) {
        CloseAllUI();
        RoleTeachMgr::Instance()->Step6();
        TeachStep() = 10;
        StartCoroutine(WaitPlayerOut());
        return;
    }
    switch (stepIndex) {
        case 2:
            ShowFinger(true);
            // The talk parts are hidden one by one instead of calling OnStepOver, so the dialog
            // stays open with the finger that was just shown.
            if (bg) bg->gameObject()->SetActive(false);
            if (leftTalkImg) leftTalkImg->gameObject()->SetActive(false);
            if (rightTalkImg) rightTalkImg->gameObject()->SetActive(false);
            if (auto* ship = TeachComponent<BuildManager1>(TeachSceneObject("BuildManager", kScriptWho)))
                ship->StartShowBubble();
            break;
        case 3:
            if (auto* ship = TeachComponent<EndShip>(TeachChild(TeachSceneObject("BuildManager", kScriptWho), "EndShip", kScriptWho)))
                ship->Init();
            OnStepOver();
            break;
        case 5: {
            // Has to come before SetMaskBgCenter, which switches on a mask this call would hide.
            // The mask is centred after 2 s and WaitClickPlayer shows its bubble after 2.1 s, so
            // the bubble comes just behind it. If the room is missing, teachStep keeps its value.
            CloseAllUI();
            engine::Transform* room = Need(technologyRoom, "technology room");
            if (!room) break;
            Focus(room);
            SetMaskBgCenter(6, room, false);
            RoleTeachMgr::Instance()->Step2(2);
            StartCoroutine(WaitClickPlayer());
            TeachStep() = 5;
            break;
        }
        case 7:
            CloseAllUI();
            if (engine::Transform* stand = TeachChild(Need(technologyRoom, "technology room"), "StandPos", kScriptWho))
                StartCoroutine(SetBubblePos(stand, "维修", 0, nullptr));
            break;
        case 13:
            CloseAllUI();
            // Step 11 makes a tap on the bubble open the build panel for the accumulator.
            TeachStep() = 11;
            break;
        case 14:
            CloseAllUI();
            if (engine::Transform* t = Need(accumulator, "accumulator")) {
                SetGuide(t->position(), 2, true);
                // Set only when the accumulator was found, so the step does not move on without
                // its prompt.
                TeachStep() = 14;
            }
            break;
        case 15:
            CloseAllUI();
            if (engine::Transform* t = Need(turret, "turret")) SetGuide(t->position(), 2, true);
            break;
        case 17:
            CloseAllUI();
            if (engine::Transform* t = Need(technologyRoom, "technology room")) SetGuide(t->position(), 2, true);
            break;
        case 24:
            CloseAllUI();
            if (engine::Transform* t = Need(crop, "crop")) SetGuide(t->position(), 0.9f, true);
            break;
        default:
            OnStepOver();
            break;
    }
}

void PlotDlg::OnClickBubbleImg() {
    if (bubbleImg) bubbleImg->gameObject()->SetActive(false);
    SoundManager::Instance()->Play("Button");
    // The bubble is the same object in each phase, so teachStep and not the talk row tells what it
    // stands for. A step without a case just hides the bubble and plays the click sound.
    switch (TeachStep()) {
        case 1:
            CloseAllUI();
            if (auto* ship = TeachComponent<BuildManager1>(TeachSceneObject("BuildManager", kScriptWho))) ship->StartRepair();
            break;
        case 3:
            RoleTeachMgr::Instance()->Step1();
            ShowFinger(false);
            StartCoroutine(WaitPlayerOut());
            TeachStep() = 4;
            break;
        case 5:
            // A tap at step 5 only moves the step on; a tap on the bubble at step 6 then opens the
            // technology room's build panel.
            TeachStep() = 6;
            break;
        case 6:
            if (engine::Transform* t = Need(technologyRoom, "technology room")) SetBuildPanel(t);
            break;
        case 11:
            if (engine::Transform* t = Need(accumulator, "accumulator")) SetBuildPanel(t);
            break;
        case 41:
            CloseAllUI();
            // Must follow CloseAllUI, which would hide the cover again.
            FullCover();
            if (auto* area = TeachComponent<UnLockArea>(TeachChild(Need(buildManager, "station"), "taikongdajizuo", kScriptWho)))
                area->StartRepair();
            break;
        case 42:
            engine::Log::Info("开始农场教学");
            break;
        default:
            break;
    }
}

// ---- timed prompts ----

engine::Routine PlotDlg::WaitPlayerOut() { co_yield engine::WaitForSeconds(1.5f); }

engine::Routine PlotDlg::WaitClickPlayer() {
    co_yield engine::WaitForSeconds(2.1f);
    // Looked up after the wait, so the pointer is fresh when it is used.
    SpaceMan* man = RoleManager::HasInstance() ? RoleManager::Instance()->GetSpaceman(1) : nullptr;
    if (!man) {
        engine::Log::Warn(std::string(kScriptWho) + ": no spaceman 1 to ask");
        co_return;
    }
    if (engine::Transform* pos = TeachChild(man->transform(), "ImagePos", kScriptWho))
        StartCoroutine(SetBubblePos(pos, "询问", 0, nullptr));
}

engine::Routine PlotDlg::WaitClickCrop(glm::vec3 pos) {
    co_yield engine::WaitForSeconds(3.0f);
    SetGuide(pos, 2, true);
}

// The two below run on the shared runner and go on after the dialog hides.
engine::Routine PlotDlg::WaitClickQuickBt() {
    // GuideOnUi works on the dialog's members, so the Ref is tested after the wait in case the
    // dialog was destroyed while the shared runner kept going.
    engine::Ref<PlotDlg> self(this);
    co_yield engine::WaitForSeconds(2.0f);
    if (self) GuideOnUi(kQuickBt, 1.3f);
}

engine::Routine PlotDlg::WaitClickKnowBt() {
    engine::Ref<PlotDlg> self(this);
    co_yield engine::WaitForSeconds(1.0f);
    if (self) GuideOnUi(kKnowBt, 2);
}

engine::Routine PlotDlg::WaitStarMapBt() {
    co_yield engine::WaitForSeconds(2.0f);
    GuideOnUi(kStarMapBt, 2);
}

engine::Routine PlotDlg::WaitShowStep9() { co_yield engine::WaitForSeconds(3.0f); }

engine::Routine PlotDlg::WaitShowAni() {
    co_yield nullptr;
    FullCover();
    // The station's room may not have been looked up yet, so the scene is searched by name as a
    // fallback.
    engine::Transform* room = technologyRoom ? technologyRoom.get() : TeachSceneObject("keyanshi", kScriptWho);
    // Moves by a world offset: a room at y = 10 ends at y = 12 after 2 s. The tween runs on while
    // the rest of the routine goes ahead.
    if (room) engine::DOMoveY(room, room->position().y + 2, 2.0f);
    RoleTeachMgr::Instance()->Step3();
    Focus(TeachSceneObject("WorldCenter", kScriptWho));
    CloseAllUI();
    if (engine::Transform* mask = maskBg.get()) {
        // Switched on after CloseAllUI, which would hide it, and then grown to scale 10 in the
        // same 2 s as the room's rise.
        mask->gameObject()->SetActive(true);
        engine::DOScale(mask, 10.0f, 2.0f);
    }
    engine::Transform* platform = TeachChild(TeachSceneObject("BuildManager2", kScriptWho), "taikongdajizuo", kScriptWho);
    if (auto* animator = platform ? platform->gameObject()->GetComponent<engine::Animator>() : nullptr)
        animator->Play("dajizuo");
    // Set last, so that the next tap on the background takes the step 9 branch of OnClickBg.
    TeachStep() = 9;
}

// ---- step handlers: 1 starts the phase, 2 marks it done, 3 closes it ----

void PlotDlg::Cover() {
    // The order matters: CloseAllUI also hides the ring mask that FullCover shows, and it stops
    // the tracking that would move the mask away from the centre.
    CloseAllUI();
    FullCover();
}

// Shared by the handlers for steps 16, 40, 42 and 44, which add their own teachStep changes.
// Another `step` value does nothing.
void PlotDlg::BuildPhase(int32_t step, float scale) {
    if (step == 1) {
        GuideOnUi(kBuildBt, scale);
    } else if (step == 2) {
        Cover();
    } else if (step == 3) {
        Cover();
        // One second later the cover turns into the pointer: the same ring mask moves to the
        // button at scale 2, which hides its centre piece.
        RunShared(WaitClickKnowBt());
    }
}

void PlotDlg::TeachStep16(int32_t step) {
    if (step == 2) engine::Log::Info("点击完成");
    BuildPhase(step, 2);
    // Moves on as soon as the phase starts, unlike step 40, which waits for the phase to close.
    if (step == 1) TeachStep() = 17;
}

void PlotDlg::TeachStep40(int32_t step) {
    BuildPhase(step, 1.3f);
    // At 41 a tap on the bubble starts the repair of the platform, so the step changes only once
    // the build phase is closed.
    if (step == 3) TeachStep() = 41;
}

void PlotDlg::TeachStep42(int32_t step) { BuildPhase(step, 1.3f); }

void PlotDlg::TeachStep43(int32_t step) {
    if (step == 1) {
        // Points at the immediate-get button after 2 s, where the other phases point at the build
        // button at once, so BuildPhase is not used here.
        RunShared(WaitClickQuickBt());
    } else if (step == 2) {
        Cover();
    } else if (step == 3) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("食物存储容量不足"));
        TeachStep() = 44;
    }
}

void PlotDlg::TeachStep44(int32_t step) {
    // Steps on twice: 45 when the build is done, 46 when the phase closes.
    if (step == 2) TeachStep() = 45;
    BuildPhase(step, 1.3f);
    if (step == 3) TeachStep() = 46;
}

void PlotDlg::TeachStep45() { Cover(); }

}  // namespace game
