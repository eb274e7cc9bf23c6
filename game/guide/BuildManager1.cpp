/*
 * Plays the ship repair as a chain: StartRepair picks the work position, RoleMove sends the
 * spaceman there, and Working swaps the damaged part for the repaired one and raises stepCount.
 * That counter ties everything together, as it indexes the positions, the repaired parts, the
 * damaged parts and the bubble's place. Start must have found the role and the positions before a
 * repair can run. The camera, tween and coroutine steps follow one another through callbacks.
 */
#include "game/guide/BuildManager1.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/guide/EndShip.h"
#include "game/guide/PlotDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildManager1);

void BuildManager1::TurnAndJump(engine::Transform* role, const glm::vec3& lookAt, const glm::vec3& to,
                                float jumpPower, float jumpTime, std::function<void()> arrived) {
    if (!role) return;
    engine::Ref<engine::Transform> r(role);
    // Looking at a higher or lower point would tilt the role, so its pitch is set back to 0 on
    // each update of the turn.
    auto upright = [r] {
        if (engine::Transform* t = r.get()) {
            glm::vec3 e = t->localEulerAngles();
            e.x = 0;
            t->SetLocalEulerAngles(e);
        }
    };
    // The steps are appended, so the jump waits for the 1 s turn: with a jumpTime of 2, arrived
    // runs after about 3 s.
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::DOLookAt(role, lookAt, 1.0f).OnUpdate(upright));
    s.Append(engine::DOJump(role, to, jumpPower, 1, jumpTime));
    s.OnComplete(std::move(arrived));
}

void BuildManager1::CrossFade(engine::Animator* animator, const char* state) {
    // A missing animator is skipped; the blend takes 0.2 s.
    if (animator) animator->CrossFadeInFixedTime(state, 0.2f);
}

void BuildManager1::Start() {
    if (engine::Transform* t = TeachChild(transform(), "Role", "BuildManager1")) {
        role = engine::Ref<engine::Transform>(t);
        roleAni = engine::Ref<engine::Animator>(t->gameObject()->GetComponent<engine::Animator>());
    }
    points = engine::Ref<engine::Transform>(TeachChild(transform(), "Point", "BuildManager1"));
    engine::Transform* shipT = TeachChild(transform(), "EndShip", "BuildManager1");
    // A scene without the ship or its component just skips the ship's animation.
    if (EndShip* ship = shipT ? shipT->gameObject()->GetComponent<EndShip>() : nullptr) {
        ship->Init();
        ship->PlayEndShip_2();
    }
}

void BuildManager1::StartRepair() {
    // Allows at most four repairs, at positions 0 to 3. Call again only after Working has raised
    // stepCount, because until then the same position is chosen.
    if (stepCount > 3) return;
    engine::Transform* at = points.get();
    if (!at || stepCount >= at->childCount()) {
        engine::Log::Warn("BuildManager1: no work position " + std::to_string(stepCount));
        return;
    }
    RoleMove(at->GetChild(stepCount));
}

void BuildManager1::RoleMove(engine::Transform* target) {
    if (!target || !role) return;
    CrossFade(roleAni.get(), "talk_off");
    // The tween can outlast this component, so its callback holds a Ref and tests it before use.
    engine::Ref<BuildManager1> self(this);
    TurnAndJump(role.get(), target->position(), target->position(), 2, 2.0f, [self] {
        if (!self) return;
        CrossFade(self->roleAni.get(), "work");
        self->StartCoroutine(self->Working());
    });
}

engine::Routine BuildManager1::Working() {
    // Leaves the work animation a second before the parts are swapped.
    co_yield engine::WaitForSeconds(1.0f);
    const size_t i = static_cast<size_t>(stepCount);
    // Each list is checked by itself: a missing part is not shown or hidden, but the repair still
    // counts. With stepCount 1, group[1] appears, child 1 of feichuanposun disappears, and
    // stepCount becomes 2.
    if (i < group.size())
        if (engine::GameObject* part = group[i].get()) part->SetActive(true);
    if (engine::Transform* worn = feichuanposun.get(); worn && stepCount < worn->childCount())
        worn->GetChild(stepCount)->gameObject()->SetActive(false);
    ++stepCount;
    CrossFade(roleAni.get(), "talk_off");
    // Holds from the second repair on, so later repairs call AdjustCamera again.
    if (stepCount >= 2) {
        AdjustCamera();
        CrossFade(roleAni.get(), "talk_off");
    }
}

void BuildManager1::AdjustCamera() {
    engine::Camera* camera = tempCamera.get();
    if (!camera) return;
    engine::Ref<engine::Transform> ship(transform()->Find("EndShip"));
    engine::Ref<engine::Transform> cam(camera->transform());
    // The camera travels for 2 s and is turned to the ship on each update, since its angle to the
    // ship changes as it moves.
    engine::DOMove(camera->transform(), glm::vec3(-37.90882f, 82.19707f, -32.06515f), 2.0f).OnUpdate([cam, ship] {
        if (cam && ship) cam->LookAt(ship->position());
    });
    engine::Ref<BuildManager1> self(this);
    // The zoom lasts as long as the move, so its end is used as the moment to switch cameras.
    engine::DOFieldOfView(camera, 34.51588f, 2.0f).OnComplete([self] {
        if (!self) return;
        // The new camera goes on before the old one goes off, so the switch leaves no gap between
        // them.
        if (engine::Camera* c = self->camera001.get()) c->gameObject()->SetActive(true);
        if (engine::Camera* c = self->tempCamera.get()) c->gameObject()->SetActive(false);
    });
}

void BuildManager1::StartShowBubble() {
    PlotDlg* dlg = UIManager::Instance()->GetLayer<PlotDlg>();
    // After the last position there is no child at stepCount, so point is null and the bubble is
    // only logged as missing.
    engine::Transform* point = points && stepCount < points->childCount() ? points->GetChild(stepCount) : nullptr;
    if (!dlg || !point) {
        engine::Log::Warn("BuildManager1: no plot dialog or work position for the repair bubble");
        return;
    }
    StartCoroutine(dlg->SetBubblePos(point, "维修", 0, tempCamera.get()));
}

// Only template values are visited; role, roleAni and points are found again in Start.
void BuildManager1::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("group", group);
    v("feichuanposun", feichuanposun);
    v("tempCamera", tempCamera);
    v("camera001", camera001);
}

}  // namespace game
