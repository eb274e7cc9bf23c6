#include "app/GuideFollower.h"

#include <cmath>

#include "app/Game.h"
#include "app/Pointer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/guide/GuideDlg.h"
#include "game/guide/GuideManager.h"

namespace app {

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How often the follower looks at the screen, and how long it leaves a press
// to take effect (a dialog opening, the camera moving) before the next one.
constexpr int kLookFrames = 15;
constexpr int kAfterPressFrames = 60;

bool StepStarted(int32_t main, int32_t sub) {
    if (!game::GuideManager::HasInstance()) return false;
    for (const auto& d : game::GuideManager::Instance()->stepDatas)
        if (static_cast<int32_t>(d.mainId) == main && d.stepIndex == sub)
            return d.status != game::GuideStepData::GuideStepStatus::None;
    return false;
}

// Asked every frame, so a quit can land on the very frame a sub-step starts;
// the log is read on from where the last look ended.
class GoalWatch {
public:
    GoalWatch(const Game& game, const FollowGoal& goal) : mGoal(goal), mNext(game.LaunchLogStart()) {}
    bool Met() {
        if (mGoal.logText) {
            const auto& lines = Log::Lines();
            for (mNext = std::min(mNext, lines.size()); mNext < lines.size(); ++mNext)
                if (lines[mNext].text.find(*mGoal.logText) != std::string::npos) return true;
        }
        if (mGoal.doneMain && game::GuideManager::HasInstance() &&
            game::GuideManager::Instance()->IsCompleteMainGuide(static_cast<game::GuideMainStep>(*mGoal.doneMain)))
            return true;
        return mGoal.step && StepStarted(mGoal.step->first, mGoal.step->second);
    }

private:
    const FollowGoal& mGoal;
    size_t mNext;
};

// The talk that waits for a tap anywhere, when one is shown.
GameObject* TalkToContinue() {
    for (auto* dlg : World::Get().FindObjectsOfType<game::GuideDlg>()) {
        Transform* tip = dlg->continueTip.get();
        Transform* bg = dlg->bgBtn.get();
        if (tip && bg && tip->gameObject()->activeInHierarchy() && bg->gameObject()->activeInHierarchy())
            return bg->gameObject();
    }
    return nullptr;
}

// What the tutorial shows between its sub-steps for the player to take or
// close before it goes on, without pointing at it.
constexpr const char* kAcknowledge[] = {
    "UIManager/NormalLayer/GetPaperLayer/GetBt",
    "UIManager/NormalLayer/TechnologyUpperPreviewDlg/PreviewBg/CloseButton",
};

// Presses what the finger points at: the listed button holding it (or held
// by it), else the scene structure it points into. Empty when there was
// nothing to press yet; the press's description otherwise.
std::string PressFinger(Game& game, GameObject* target, std::string& error) {
    const ButtonEntry* best = nullptr;
    const auto buttons = VisibleButtons();
    for (const auto& b : buttons) {
        GameObject* go = b.object.get();
        if (!go || !b.interactable) continue;
        if (go == target) {
            best = &b;
            break;
        }
        if (!best && (IsWithin(target, go) || IsWithin(go, target))) best = &b;
    }
    if (best) {
        if (!ClickObject(game, best->object.get(), error)) return {};
        return "click " + best->path;
    }
    for (const auto& s : TappableStructures()) {
        GameObject* go = s.object.get();
        if (go && (IsWithin(go, target) || IsWithin(target, go))) {
            if (!TapObject(game, go, error)) return {};
            return "tap " + s.name;
        }
    }
    return {};
}

}  // namespace

std::string CurrentGuideStep() {
    if (!game::GuideManager::HasInstance()) return "no tutorial records";
    const game::GuideStepData* at = nullptr;
    for (const auto& d : game::GuideManager::Instance()->stepDatas)
        if (d.status == game::GuideStepData::GuideStepStatus::Start) at = &d;
    if (!at)
        for (const auto& d : game::GuideManager::Instance()->stepDatas)
            if (d.status != game::GuideStepData::GuideStepStatus::Complete) {
                at = &d;
                break;
            }
    if (!at) return "every sub-step recorded is complete";
    if (at->status == game::GuideStepData::GuideStepStatus::None)
        return "(" + std::to_string(static_cast<int32_t>(at->mainId)) + "," + std::to_string(at->stepIndex) +
               ") not started";
    return "(" + std::to_string(static_cast<int32_t>(at->mainId)) + "," + std::to_string(at->stepIndex) + ")";
}

bool FollowGuide(Game& game, const FollowGoal& goal, std::string& report, std::string& error) {
    const long long limit = std::llround(goal.maxSeconds / kFrame);
    long long frames = 0;
    std::string lastRefusal;
    GoalWatch watch(game, goal);
    bool met = watch.Met();
    auto run = [&](int n) {
        for (int i = 0; i < n && game.Running() && !met; ++i, ++frames) {
            game.Frame(kFrame);
            met = watch.Met();
        }
    };
    while (game.Running()) {
        if (met) return true;
        if (frames >= limit) {
            GameObject* finger = FingerTarget();
            error = "the guide was not followed to its goal within " + std::to_string(std::lround(goal.maxSeconds)) +
                    " s: stuck at " + CurrentGuideStep() +
                    (finger ? ", the finger on " + finger->transform()->GetPath() : std::string(", no finger shown")) +
                    (lastRefusal.empty() ? "" : " (last press refused: " + lastRefusal + ")");
            return false;
        }
        std::string why;
        std::string pressed;
        const std::string at = CurrentGuideStep();
        if (GameObject* finger = FingerTarget()) pressed = PressFinger(game, finger, why);
        if (pressed.empty() && why.empty())
            if (GameObject* talk = TalkToContinue()) {
                if (ClickObject(game, talk, why)) pressed = "tap the talk";
            }
        if (pressed.empty() && why.empty())
            for (const char* path : kAcknowledge) {
                GameObject* go = FindByPath(path);
                if (go && go->activeInHierarchy() && ClickObject(game, go, why)) {
                    pressed = std::string("click ") + path;
                    break;
                }
                why.clear();
            }
        if (!why.empty()) lastRefusal = why;
        if (!pressed.empty()) {
            report += "  follow: " + pressed + " at " + at + "\n";
            run(kAfterPressFrames);
        } else {
            run(kLookFrames);
        }
    }
    error = "the game quit while the guide was followed, at " + CurrentGuideStep();
    return false;
}

}  // namespace app
