/*
 * Moves workers 0 and 1 through the teaching sequence by driving their transforms and animations
 * directly, outside the workers' state machine. The last step hands worker 0 back to it with an
 * ordinary walk job. A step whose worker cannot be found skips that worker's moves.
 */
#include "game/station/roles/RoleTeachMgr.h"

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/roles/SpacemanStates.h"
#include "game/station/roles/SpacemanTask.h"

namespace game {

namespace {

SpaceMan* Man(int32_t id) { return RoleManager::HasInstance() ? RoleManager::Instance()->GetSpaceman(id) : nullptr; }

// Shows the flying look without entering WalkState, so no walk target is set and the caller has to
// move the worker itself.
void FlyOut(SpaceMan* man) {
    man->PlayAni(SpacemanAniEnum::Fly);
    if (auto* walk = man->GetComponent<WalkState>()) walk->ShowGas();
}

}  // namespace

void RoleTeachMgr::UnlockTwoSpaceman() {
    RoleManager* rm = RoleManager::Instance();
    const auto& list = RoleData::Instance()->spacemanInfoList;
    for (size_t i = 0; i < list.size() && i < 2; ++i) {
        const int32_t id = static_cast<int32_t>(i);
        rm->UnlockSpaceman(id, id == 0 ? glm::vec3(-5, 9.5f, -4.5f) : glm::vec3(53, 10, 65));
        rm->UnlockSpacemanWork(id);
    }
}

void RoleTeachMgr::Step1() {
    UnlockTwoSpaceman();
    if (SpaceMan* first = Man(0)) {
        engine::Transform* t = first->transform();
        t->SetLocalScale(glm::vec3(1));
        FlyOut(first);
        // This point has the height given to the unlock, 9.5, so from there the turn stays level
        // while the move climbs 4 units to 13.5.
        t->LookAt(glm::vec3(-5, 9.5f, -15));
        engine::DOMove(t, glm::vec3(-5, 13.5f, -15), 1.0f);
        engine::DOScale(t, 1.4f, 1.0f);
    }
    if (SpaceMan* second = Man(1)) {
        second->transform()->SetEulerAngles(glm::vec3(0, 90, 0));
        FlyOut(second);
    }
}

void RoleTeachMgr::Step2(float flyTime) {
    SpaceMan* first = Man(0);
    if (!first) return;
    const glm::vec3 to(60, 2.5f, 61);
    engine::DOMove(first->transform(), to, flyTime);
    first->transform()->LookAt(to);
}

void RoleTeachMgr::Step4() {
    if (SpaceMan* first = Man(0)) first->transform()->SetPosition(glm::vec3(14, 7, 33));
}

void RoleTeachMgr::Step5(bool isActive) {
    if (SpaceMan* first = Man(0)) first->gameObject()->SetActive(isActive);
}

// The job goes straight to the worker instead of being posted as an event, so it does not wait in
// a queue.
void RoleTeachMgr::Step6() {
    if (SpaceMan* first = Man(0)) {
        auto task = std::make_shared<SpacemanTask>();
        task->taskEnum = TaskEnum::Walk;
        task->walkTarget = glm::vec3(60, 10, 61);
        first->ExecuteTask(task);
    }
    if (RoleManager::HasInstance()) RoleManager::Instance()->UnlockSpacemanWork(1);
}

}  // namespace game
