/*
 * Keeps two lists per building, the spacemen waiting outside and those let in, and moves the head
 * of the first into the second when a place is free. Joining the queue and leaving the building
 * both end in CheckRoleEnterBuild, which does that move and closes up the line behind. The base
 * class owns the lists and the door flags, while the subclasses supply the queue direction and the
 * door animation. The rest room also ties its machine state and layer to who is inside.
 */
#include "game/station/buildings/QueueBuilds.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Tool.h"
#include "game/station/SpaceMan.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/roles/RoleCanvas.h"

namespace game {

ENGINE_REGISTER_CLASS(RestRoomQueueBuild);
ENGINE_REGISTER_CLASS(BigFarmQueueBuild);

// ---- base ----

void BaseQueueBuild::Awake() { baseBuilding = engine::Ref<BaseBuilding>(GetComponent<BaseBuilding>()); }

glm::vec3 BaseQueueBuild::DoorPos() const {
    engine::Transform* door = doorPos.get();
    return door ? door->position() : transform()->position();
}

// The list is counted as it stands at the call. With the spaceman already appended as the only
// one, the result is one step from the door, which matches the i + 1 places handed out in
// CheckRoleEnterBuild. Before the append it is the door point itself.
glm::vec3 BaseQueueBuild::GetEnterQueuePos() {
    return DoorPos() + QueuePosOffset() * static_cast<float>(queueRoleList.size());
}

void BaseQueueBuild::Append(std::vector<engine::Ref<engine::Transform>>& list, engine::Transform* role) {
    if (!role) return;
    // A spaceman already listed keeps its place, so announcing it twice neither moves it back nor
    // takes up two places.
    for (const auto& r : list)
        if (r.get() == role) return;
    list.emplace_back(role);
}

// Passing nullptr drops the entries whose object no longer exists, as get() returns null for them.
void BaseQueueBuild::Remove(std::vector<engine::Ref<engine::Transform>>& list, engine::Transform* role) {
    list.erase(std::remove_if(list.begin(), list.end(), [role](const auto& r) { return r.get() == role; }), list.end());
}

void BaseQueueBuild::OnRoleBeforeQueue(engine::Transform* role) { Append(queueRoleList, role); }

void BaseQueueBuild::OnRoleAfterQueue() {
    engine::Log::Info("OnRoleAfterQueue");
    CheckRoleEnterBuild();
}

void BaseQueueBuild::OnRoleBeforeEnter(engine::Transform* role) {
    OpenTheDoor();
    AddRoleToEnterList(role);
}

void BaseQueueBuild::AddRoleToEnterList(engine::Transform* role) { Append(enterRoleList, role); }

void BaseQueueBuild::OnRoleAfterEnter() { CloseTheDoor(); }

void BaseQueueBuild::OnRoleBeforeExit() { OpenTheDoor(); }

void BaseQueueBuild::OnRoleAfterExit(engine::Transform* role) {
    CloseTheDoor();
    // The place must be freed before the check below. With a capacity of 1 the leaving spaceman
    // would otherwise still count as inside and the next one would go on waiting.
    Remove(enterRoleList, role);
    CheckRoleEnterBuild();
}

void BaseQueueBuild::CloseDoor() { CloseTheDoor(); }

// With capacity left at its default of 0 this is true even for an empty building, and nobody is
// let in.
bool BaseQueueBuild::IsFull() const { return static_cast<int32_t>(enterRoleList.size()) >= capacity; }

const ConstructInfo* BaseQueueBuild::GetConstructInfo() const {
    BaseBuilding* b = baseBuilding.get();
    return b ? b->GetConstructInfo().get() : nullptr;
}

const BuildingConfigData* BaseQueueBuild::GetData() const {
    BaseBuilding* b = baseBuilding.get();
    return b ? b->GetBuildingInfo().get() : nullptr;
}

void BaseQueueBuild::OpenTheDoor() {
    // Both flags start as false, so the first call plays its animation whichever way the door
    // goes. After that one flag is set and the other cleared, and a repeated call does nothing.
    if (isDoorOpen) return;
    isDoorOpen = true;
    isDoorClose = false;
    PlayOpenDoorAni();
}

void BaseQueueBuild::CloseTheDoor() {
    if (isDoorClose) return;
    isDoorOpen = false;
    isDoorClose = true;
    PlayCloseDoorAni();
}

void BaseQueueBuild::CheckRoleEnterBuild() {
    // Destroyed spacemen leave the lists.
    Remove(queueRoleList, nullptr);
    Remove(enterRoleList, nullptr);
    // One call admits at most one spaceman. When the building is full or nobody waits, the others
    // are not moved either.
    if (static_cast<int32_t>(enterRoleList.size()) >= capacity || queueRoleList.empty()) return;
    engine::Transform* first = queueRoleList.front().get();
    queueRoleList.erase(queueRoleList.begin());
    if (SpaceMan* man = first->gameObject()->GetComponent<SpaceMan>()) {
        // The spaceman is put on the inside list before its task resumes, so anything the task
        // asks about free places already counts it.
        OnRoleBeforeEnter(first);
        man->ResumeTask();
        // The queue text goes, or it would keep later head items away.
        if (RoleCanvas* canvas = man->GetRoleCanvas()) canvas->HideHeadInfo(RoleHeadInfoEnum::Info);
    }
    // The rest close up from the door outwards. In the big farm, with a step of 6 along z, the new
    // head goes to door + 6 and the one behind it to door + 12.
    for (size_t i = 0; i < queueRoleList.size(); ++i) {
        engine::Transform* waiting = queueRoleList[i].get();
        engine::DOMove(waiting, DoorPos() + QueuePosOffset() * static_cast<float>(i + 1), 0.5f).SetOwner(waiting);
        engine::Log::Info("queue role move");
    }
}

void BaseQueueBuild::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("capacity", capacity);
    v("doorPos", doorPos);
    v("isNeedBuildInside", isNeedBuildInside);
}

// ---- rest room ----

void RestRoomQueueBuild::Awake() {
    BaseQueueBuild::Awake();
    restRoomMachine = engine::Ref<RestRoomMachine>(GetComponent<RestRoomMachine>());
}

// Unlike the base version this does not open the door. It takes the place and switches the layer
// to "Default", which OnRoleAfterExit turns back to "Obstacle".
void RestRoomQueueBuild::OnRoleBeforeEnter(engine::Transform* role) {
    Append(enterRoleList, role);
    if (BaseBuilding* b = baseBuilding.get()) b->ConvertLayer("Default");
}

void RestRoomQueueBuild::OnRoleAfterEnter() {
    BaseQueueBuild::OnRoleAfterEnter();
    RestRoomMachine* room = restRoomMachine.get();
    // Work starts only after a delay as long as the clip "b"; without a machine the delay is 0 and
    // the callback does nothing.
    const float delay = room ? Tool::GetAniClipLength(room->GetAnimator(), "b") : 0;
    // The callback holds a reference and tests it again, because the machine may be destroyed
    // before the delay is over.
    engine::Ref<RestRoomMachine> self(room);
    TimeManager::Instance()->InvokeMethod(Callback<void()>(this, [self] {
        if (RestRoomMachine* r = self.get()) {
            r->StartWork();
            r->GetConstructInfo()->machineState = MachineState::Working;
        }
    }), delay, 0, 1);
}

void RestRoomQueueBuild::OnRoleAfterExit(engine::Transform* role) {
    Remove(enterRoleList, role);
    if (BaseBuilding* b = baseBuilding.get()) {
        // Layer and state are reset before the check, which may admit the next spaceman at once
        // and set the layer to "Default" again. In the opposite order the room would end up as
        // "Obstacle" with somebody inside.
        b->ConvertLayer("Obstacle");
        b->GetConstructInfo()->machineState = MachineState::Free;
    }
    CheckRoleEnterBuild();
}

void RestRoomQueueBuild::PlayOpenDoorAni() {
    if (RestRoomMachine* room = restRoomMachine.get()) room->OpenDoor();
}

void RestRoomQueueBuild::PlayCloseDoorAni() {
    if (RestRoomMachine* room = restRoomMachine.get()) room->CloseDoor();
}

void RestRoomQueueBuild::VisitFields(engine::Visitor& v) {
    BaseQueueBuild::VisitFields(v);
    v("restPos", restPos);
}

// ---- big farm ----

void BigFarmQueueBuild::Start() {
    // The animator is sought on a child of the grandparent, not on this object. If any link of
    // that chain is missing the reference stays empty, and the door then makes its sound without
    // moving.
    engine::Transform* parent = transform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand)
        if (engine::Transform* base = Tool::FindChild(grand, "taikongdajizuo_02@01"))
            farmAnimator = engine::Ref<engine::Animator>(base->gameObject()->GetComponent<engine::Animator>());
    if (engine::Transform* penWu = transform()->Find("PenWu")) fog = engine::Ref<engine::GameObject>(penWu->gameObject());
}

void BigFarmQueueBuild::PlayOpenDoorAni() {
    engine::Log::Info("big farm open door");
    if (engine::Animator* a = farmAnimator.get()) {
        a->SetSpeed(2);
        a->Play("openDoor");
    }
    SoundManager::Instance()->Play("Open_Door");
}

void BigFarmQueueBuild::PlayCloseDoorAni() {
    engine::Log::Info("big farm close door");
    if (engine::Animator* a = farmAnimator.get()) {
        a->SetSpeed(2);
        a->Play("closeDoor");
    }
    SoundManager::Instance()->Play("Close_Door");
    if (engine::GameObject* f = fog.get()) f->SetActive(true);
    // The fog shown at closing is switched off again after a delay of 3. The reference is read
    // afresh then, since the object may have gone in the meantime.
    MonoUtility::Invoke(this, [this] {
        if (engine::GameObject* f = fog.get()) f->SetActive(false);
    }, 3);
}

}  // namespace game
