#pragma once
// A sub-step that points at something: the object its mask is centred on.
// A target inside the overlay's template is wired as `target`; one elsewhere
// (another dialog, a world header) is named by `targetPath`, looked up each
// time the sub-step starts, since such objects come and go. The path runs
// from a scene root ("UIManager/BackLayer/MainLayer/Bottom/BuildBt") or, with
// leading "../", from this component's object upwards.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/core/GoodsInfo.h"
#include "game/guide/BaseGuideStep.h"

namespace engine {
class Transform;
}

namespace game {

class BaseArchitecture;
class GuideDlg;

class GuideTargetStep : public BaseGuideStep {
public:
    engine::Ref<engine::Transform> target;
    std::string targetPath;

    // The wired target, else the one `targetPath` names now; null when neither is there.
    engine::Transform* Target() const;
    // The architecture whose model carries this component: three parents up.
    BaseArchitecture* OwnArchitecture() const;

    void VisitFields(engine::Visitor& v) override;

protected:
    // After the base start handler: the overlay when the pair is this step's,
    // shown through the layer manager when `show`, the record marked started
    // again when `markStarted`; null for another pair.
    GuideDlg* OwnStart(GuideMainStep main, int32_t step, bool show, bool markStarted);
    // Calls `then` with the overlay when run, if this step and the overlay are still there.
    std::function<void()> WhileThere(std::function<void(GuideDlg*)> then);
    // Swallows every tap, zooms the camera in over 0.5 s, then calls `then` with the overlay.
    void BanAndZoom(GuideDlg* dlg, std::function<void(GuideDlg*)> then);
    // The overlay (null before its template has loaded).
    static GuideDlg* Overlay();
    // The overlay shown through the layer manager.
    static GuideDlg* ShowOverlay();
    // Bans or frees the player's pan and zoom of the station camera.
    static void BanCamera(bool ban);
    static void RaiseOver(GuideMainStep main, int32_t step);
    static void RaiseStart(GuideMainStep main, int32_t step);
    // ClearAll, the hole over `at` with the finger 0.1 s later, and taps through the hole.
    static void PointAt(GuideDlg* dlg, float scale, engine::Transform* at);
    void PointAtTarget(GuideDlg* dlg, float scale) { PointAt(dlg, scale, Target()); }
    // The order bubble of the customer standing at the desk for the first
    // waiting order, else of any customer showing one.
    static engine::Transform* DeskCustomerBubble();
    // That customer (or any showing a bubble); null when none stands there.
    static engine::Transform* DeskCustomer();
    // This sub-step 0 may start and a customer stands at the desk. Such a
    // customer, restored by a relaunch, showed its bubble while the station
    // loaded, before the steps listened: the lesson it starts starts at the
    // overlay's start instead.
    bool DueAtDeskCustomer() const;
    // Swallows every tap, moves the camera to the customer at the desk
    // (none there: stays), then calls `then` with the overlay.
    void AtDeskCustomer(GuideDlg* dlg, std::function<void(GuideDlg*)> then);
    // The unlock button over a district's cover (a header of the header layer).
    static engine::Transform* DistrictUnlockButton(int32_t district);
    // A tap anywhere on the overlay (with the continue hint) calls `then`.
    static void ContinueOnTap(GuideDlg* dlg, Action then);
    // The overlay see-through, and a tap anywhere on it calls `then`.
    static void SeeThroughTap(GuideDlg* dlg, Action then);
    // ClearAll, talk `talkId` at `posY`, and a tap anywhere on the clear overlay ends (main, step).
    static void TalkThenTapOver(GuideDlg* dlg, int32_t talkId, float posY, GuideMainStep main, int32_t step);
    // The camera to `at`, then `arrived`; at once without a station camera or target.
    static void CameraThen(engine::Transform* at, Action arrived);
    // The mask `scale` on what `find` gives once it is there (a dialog may
    // still be loading), then talk `talkId` at `posY` (none when negative id).
    // When `stepsAside` is given and answers true once the target is there,
    // nothing is pointed at.
    void PointWhenThere(float scale, int32_t talkId, float posY, std::function<engine::Transform*()> find,
                        std::function<bool()> stepsAside = nullptr);

    // The overlay out of the player's way: its parts cleared, hidden, the camera free.
    static void StepAside();
    // The player is on the main screen, with no dialog of the normal layer over it.
    static bool InFreePlay();
    // Whether (main, step) waits aside to be offered again.
    static bool IsWaitingAside(GuideMainStep main, int32_t step);
    // Checks every frame until (main, step) may no longer start (`isAutoTrigger`
    // as its features ask) or `mayGoOn` holds, and in that case runs `offer`.
    // One wait a sub-step: a second call while one waits changes nothing.
    static void OfferAgainWhen(GuideMainStep main, int32_t step, bool isAutoTrigger, std::function<bool()> mayGoOn,
                               Action offer);
    // A guided paid sub-step whose price the player cannot pay, or whose
    // pointed control cannot be pressed at all (`pressable`, asked of the
    // game's state so that it can be asked with the control's dialog
    // closed; none means always): false when both hold. Otherwise the
    // overlay steps aside, the usual shortage notice shows for a shortage,
    // and `offer` runs once both hold and the player is back in free play;
    // the records stay as they are.
    static bool StepAsideWhileShort(const std::vector<GoodsInfo>& cost, GuideMainStep main, int32_t step,
                                    bool isAutoTrigger, Action offer, std::function<bool()> pressable = {});
    // The finger back at the overlay's centre.
    static void ResetFinger(GuideDlg* dlg);
};

}  // namespace game
