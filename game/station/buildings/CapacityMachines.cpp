/*
 * Gives four station machines their own effects on top of the shared build and level steps. The
 * granary turns a new level into extra food capacity, and the bunker just takes its experience.
 * The rest room drives its door and work animations and can send a worker to sleep. The technology
 * building replaces the whole completion sequence: it raises its level, requests the new models,
 * and once they exist publishes the level through BuildGlobal::technologyLevel before sending
 * events. Models and animators arrive asynchronously, so code that needs them waits or checks for
 * null.
 */
#include "game/station/buildings/CapacityMachines.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/PoolManager.h"
#include "game/guide/GuideManager.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BuildingSteps.h"
#include "game/station/buildings/QueueBuilds.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(GranaryMachine);
ENGINE_REGISTER_CLASS(BunkerMachine);
ENGINE_REGISTER_CLASS(RestRoomMachine);
ENGINE_REGISTER_CLASS(TechnologyMachine);

// ---- granary ----

void GranaryMachine::AddExp(engine::Transform*, int32_t) { AddCurrentExp(); }

// Passes on the capacity gained by this level, not the total. With rows of 100 and 150, level 0
// has no row below and adds 100, then level 1 adds 50. The level must already be raised when this
// runs.
void GranaryMachine::AddCount() {
    const GranaryConfigData* row = CurRow();
    if (!row) return;
    const GranaryConfigData* below = levelRows.At(constructInfo->level - 1);
    GameMgr::Instance()->UpdateFoodAccommodate(below ? row->accommodateCount - below->accommodateCount
                                                     : row->accommodateCount);
}

// ---- bunker ----

void BunkerMachine::AddExp(engine::Transform*, int32_t) { AddCurrentExp(); }

// ---- rest room ----

void RestRoomMachine::ShowPyramid() {
    EnergyBuild::ShowPyramid();
    MonoUtility::WaitUtil(this, [self = engine::Ref<RestRoomMachine>(this)] {
        // A room that is gone also ends the wait, which is why the second callback tests self
        // again before touching the marker.
        return !self || self->pyramid.get() != nullptr;
    }, [self = engine::Ref<RestRoomMachine>(this)] {
        if (self)
            if (engine::GameObject* marker = self->pyramid.get()) marker->SetActive(true);
    });
}

// The machine completion passes a null position and 0 experience; both are ignored here and
// AddCurrentExp supplies the award.
void RestRoomMachine::AddExp(engine::Transform*, int32_t) { AddCurrentExp(); }

BaseQueueBuild* RestRoomMachine::GetQueueBuild() { return GetComponent<RestRoomQueueBuild>(); }

// The animator is set when the finished model has loaded, so a call made earlier is held until
// then. OpenDoor and CloseDoor don't wait: without an animator they do nothing.
void RestRoomMachine::StartWork() {
    MonoUtility::WaitUtil(this, [self = engine::Ref<RestRoomMachine>(this)] {
        return !self || self->animator.get() != nullptr;
    }, [self = engine::Ref<RestRoomMachine>(this)] {
        if (self)
            if (engine::Animator* a = self->animator.get()) a->Play("work");
    });
}

void RestRoomMachine::OpenDoor() {
    if (engine::Animator* a = animator.get()) a->Play("openDoor");
}

void RestRoomMachine::CloseDoor() {
    if (engine::Animator* a = animator.get()) a->Play("closeDoor");
}

engine::Animator* RestRoomMachine::GetAnimator() { return animator.get(); }

float RestRoomMachine::GetTotalSleepTime() {
    const RestRoomConfigData* row = CurRow();
    return row ? static_cast<float>(row->countTime) : 0;
}

// Picks the worker by a linear search over the living ones, skipping entries without a SpaceMan or
// its Info. With nobody left to choose, nothing happens.
void RestRoomMachine::ClearSpacemanStamina() {
    const glm::vec3 here = transform()->position();
    SpaceMan* nearest = nullptr;
    float best = 0;
    for (engine::Transform* t : RoleManager::Instance()->GetAliveSpacemanList()) {
        auto* man = t->gameObject()->GetComponent<SpaceMan>();
        if (!man || !man->Info) continue;
        const glm::vec3 d = t->position() - here;
        // Squared distance is enough to compare: offsets of (3, 0, 4) and (6, 0, 0) give 25 and
        // 36, so the first is nearer without a square root.
        const float dist = glm::dot(d, d);
        if (!nearest || dist < best) {
            nearest = man;
            best = dist;
        }
    }
    if (!nearest) return;
    // Stamina is emptied before the sleep task starts, so the task begins with a spent worker.
    nearest->Info->stamina = 0;
    nearest->ExecuteSleepTask();
}

// ---- technology building ----

void TechnologyMachine::Awake() {
    EnergyBuild::Awake();
    EventManager::Instance()->AddEvent("EventGuideSubStepOver", this, &TechnologyMachine::OnGuideSubStepOver,
                                       EventOrderEnum::First);
}

void TechnologyMachine::Start() {
    EnergyBuild::Start();
    // Lifts the building 2 units from wherever it was placed. The shift is relative, so running it
    // again would raise it further.
    transform()->SetPosition(transform()->position() + glm::vec3(0, 2, 0));
}

void TechnologyMachine::OnDestroy() {
    EnergyBuild::OnDestroy();
    // Must name the same event and handler as the AddEvent call in Awake.
    EventManager::Instance()->DelEvent("EventGuideSubStepOver", this, &TechnologyMachine::OnGuideSubStepOver);
}

void TechnologyMachine::OnGuideSubStepOver(GuideMainStep, int32_t) {}

void TechnologyMachine::OnByClick() { EnergyBuild::OnByClick(); }

void TechnologyMachine::OnEnterGame() {}

// At the last level there is no next row and the answer is false. If the next row asks for world
// level 5, world level 4 is refused and 5 is accepted.
bool TechnologyMachine::LevelAchieved() {
    const TechnologyConfigData* next = NextRow();
    return next && WorldData::Instance()->worldLevel >= next->worldLevel;
}

void TechnologyMachine::CheckIsTechnology() {
    // The global is written before the event goes out, because listeners that compare against
    // BuildGlobal::technologyLevel must see the new level.
    BuildGlobal::technologyLevel = constructInfo->level;
    EventManager::Instance()->TriggerEvent("EventBuildLevelUp", constructInfo);
}

void TechnologyMachine::OnCompleteTap() {
    ConstructInfo& info = *constructInfo;
    RecycleHeader(buildHeaderBtn);
    info.isComplete = true;
    // Raised before CreateBuildObj, which builds the model paths from the level; the other way
    // round the old level's models would load again.
    info.level += 1;
    info.progressRate = 0;
    CreateBuildObj();
    WaitForModels(this, [this] {
        ShowBuildPart();
        AnewSetCollider();
        PlayFireworksEffect();
        CheckIsTechnology();
        TechnologyLevelUp();
        const TechnologyConfigData* row = CurRow();
        // Calls the EnergyBuild version by name with the new row's experience, so the award is
        // computed here rather than by AddCurrentExp. A missing row awards 0.
        EnergyBuild::AddExp(standPos.get(), row ? row->experience : 0);
        EventManager::Instance()->TriggerEvent("EventTechnologyLevelUp");
        const int32_t level = constructInfo->level;
        // Levels are counted from 0 in the record but reported from 1, so level 0 is sent as 1.
        GameMgr::Instance()->DoUserBehaviourStatistics("科技建筑" + std::to_string(level + 1) + "级");
        gameObject()->SendMessage("OnLevelUp", level);
        EventManager::Instance()->TriggerEvent("EventBuildComplete", buildingInfo);
        buildHeaderBtn = engine::Ref<BaseHeaderBtn>();
        // The job stays marked as sent until the new models are in place and the completion has
        // been announced.
        constructInfo->isSendTask = false;
        RecyclePyramid();
    });
}

engine::Routine TechnologyMachine::MagnifyBuildAfter() { return MagnifyBuildAfterWith("Level_up2", levelUpPre2); }

}  // namespace game
