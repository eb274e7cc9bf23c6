/*
 * Drives a role through five work positions that repair three parts. StartRepair sends the role to
 * the current position, RoleMove jumps it there, and Working swaps the worn part for the repaired
 * one, then shows the dialog and a bubble at the next position. stepCount counts positions and
 * unlockPart counts repairs, and both only go up. After the third repair the teaching step is set
 * and the role is hidden.
 */
#include "game/guide/UnLockArea.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/guide/BuildManager1.h"
#include "game/guide/PlotDlg.h"
#include "game/station/roles/RoleTeachMgr.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(UnLockArea);

namespace {
void SetChildShown(engine::Transform* parent, int32_t idx, bool shown) {
    // A missing parent or too few children is ignored, so a template may leave parts out.
    if (parent && idx < parent->childCount()) parent->GetChild(idx)->gameObject()->SetActive(shown);
}
}  // namespace

void UnLockArea::Awake() {
    EventManager::Instance()->AddEvent("EventGuideSubStepOver", this, &UnLockArea::OnEventGuideSubStepOver,
                                       EventOrderEnum::First);
}

void UnLockArea::OnDestroy() {
    if (EventManager::HasInstance())
        EventManager::Instance()->DelEvent("EventGuideSubStepOver", this, &UnLockArea::OnEventGuideSubStepOver);
}

engine::Transform* UnLockArea::Point(int32_t idx) const {
    engine::Transform* at = points.get();
    if (at && idx < at->childCount()) return at->GetChild(idx);
    engine::Log::Warn("UnLockArea: no work position " + std::to_string(idx));
    return nullptr;
}

void UnLockArea::StartRepair() {
    // Positions run from 0 to 4. The first call passes 0 and repairs part 0 at 1, the second
    // repairs part 1 at 2, and the third passes 3 and repairs part 2 at 4, leaving stepCount at 5.
    if (stepCount > 4) return;
    RoleMove(Point(stepCount));
}

void UnLockArea::RoleMove(engine::Transform* target) {
    if (!target || !role) return;
    BuildManager1::CrossFade(roleAni.get(), "talk_off");
    // The jump ends later, so its callback checks through this reference that the area still
    // exists.
    engine::Ref<UnLockArea> self(this);
    BuildManager1::TurnAndJump(role.get(), -target->position(), target->position(), 3, 0.1f, [self] {
        if (!self) return;
        BuildManager1::CrossFade(self->roleAni.get(), "work");
        // Positions 0 and 3 are only passed through.
        if (self->stepCount == 0 || self->stepCount == 3) {
            ++self->stepCount;
            self->StartRepair();
        } else {
            self->StartCoroutine(self->Working());
        }
    });
}

engine::Routine UnLockArea::Working() {
    co_yield engine::WaitForSeconds(1.0f);
    // goods and worns are parallel lists: child i of each is the repaired and the worn look of
    // part i.
    SetChildShown(goods.get(), unlockPart, true);
    SetChildShown(worns.get(), unlockPart, false);
    BuildManager1::CrossFade(roleAni.get(), "talk_off");
    ++stepCount;
    ++unlockPart;
    if (engine::Transform* r = role.get()) r->SetPosition(rolePos);
    // Already raised above, so it is 1 and 2 after the first two repairs, which lead on to
    // another, and 3 after the last.
    if (unlockPart < 3) {
        UIManager::Instance()->ShowLayer<PlotDlg>();
        StartCoroutine(ShowBubble(0));
        co_return;
    }
    // Set before the event so that its handlers read step 42.
    AppData::Instance()->teachStep = 42;
    EventManager::Instance()->TriggerEvent("EventTeach");
    RoleTeachMgr::Instance()->Step5(true);
    if (engine::Transform* r = role.get()) r->gameObject()->SetActive(false);
    LiangCang(true);
}

engine::Routine UnLockArea::ShowBubble(float wait) {
    // A dialog shown for the first time arrives from its template a few frames later.
    co_yield engine::WaitUntil([] { return UIManager::Instance()->GetLayer<PlotDlg>() != nullptr; });
    // Looked up after the wait, so the bubble goes to the position that is current when the dialog
    // arrives.
    engine::Transform* point = Point(stepCount);
    if (!point) co_return;
    co_yield UIManager::Instance()->GetLayer<PlotDlg>()->SetBubblePos(point, "维修", wait, nullptr);
}

void UnLockArea::StartShowBubble() {
    StartCoroutine(ShowBubble(2));
    if (engine::Transform* r = role.get()) r->gameObject()->SetActive(true);
}

void UnLockArea::LiangCang(bool isActive) {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    // Searches only the direct children of the two groups beside this area, and matches any name
    // that contains the text, such as one with a number after it.
    for (const char* group : {"Energy", "Floor"}) {
        engine::Transform* g = parent->Find(group);
        if (!g) continue;
        for (int32_t i = 0; i < g->childCount(); ++i) {
            engine::Transform* child = g->GetChild(i);
            if (child->gameObject()->name().find("liangcang") != std::string::npos) child->gameObject()->SetActive(isActive);
        }
    }
}

void UnLockArea::VisitFields(engine::Visitor& v) {
    // stepCount and unlockPart are left out because they are progress, which starts at 0 for each
    // new area.
    Behaviour::VisitFields(v);
    v("role", role);
    v("roleAni", roleAni);
    v("points", points);
    v("goods", goods);
    v("worns", worns);
    v("wornSubstrate", wornSubstrate);
    v("rolePos", rolePos);
}

}  // namespace game
