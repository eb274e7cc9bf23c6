/*
 * Builds live workers from the saved entries at each station set-up and gives them waiting jobs. A
 * posted job goes into the waiting list and triggers an assignment at once; Update repeats the
 * attempt about once a second, and an attempt hands out at most one job. Teaching jobs skip the
 * list and go straight to an idle worker. Worker and saved entry share one object, so a flag set
 * here on the entry is seen by the worker too. Loading needs a bound build manager, which Update
 * waits for.
 */
#include "game/station/RoleManager.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/hangar/BloodText.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/roles/RoleMacros.h"
#include "game/station/roles/RoleTeachMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(RoleManager);

void RoleManager::Awake() {
    MonoSingleton<RoleManager>::Awake();
    // The flag pairs this subscription with its removal in OnDestroy and keeps a repeated Awake
    // from adding the handlers twice.
    if (!subscribed) {
        subscribed = true;
        auto* em = EventManager::Instance();
        em->AddEvent(RoleEventKey::SpacemanTask, this, &RoleManager::OnAddSpacemanTaskEvent);
        em->AddEvent(RoleEventKey::SpacemanTeachTask, this, &RoleManager::OnAddSpacemanTeachTaskEvent);
        em->AddEvent(RoleEventKey::DeleteSpacemanTask, this, &RoleManager::OnDeleteSpacemanTaskEvent);
    }
    // CreatSpacemanInfo looks the database up again if this yields null.
    spacemanConfig = ConfigManager::Instance().GetDatabase<SpacemanConfigDatabase>();
    if (spacemanConfig) spacemanConfig->Load();
}

void RoleManager::OnDestroy() {
    MonoSingleton<RoleManager>::OnDestroy();
    if (!subscribed) return;
    subscribed = false;
    auto* em = EventManager::Instance();
    em->DelEvent(RoleEventKey::SpacemanTask, this, &RoleManager::OnAddSpacemanTaskEvent);
    em->DelEvent(RoleEventKey::SpacemanTeachTask, this, &RoleManager::OnAddSpacemanTeachTaskEvent);
    em->DelEvent(RoleEventKey::DeleteSpacemanTask, this, &RoleManager::OnDeleteSpacemanTaskEvent);
}

void RoleManager::Update() {
    CheckStationSetUp();
    timer += engine::Time::deltaTime();
    if (timer >= 1) {
        // Subtracting keeps the remainder instead of losing it. After one long frame of 3.5
        // seconds the timer runs 2.5, 1.5, 0.5, so this frame and the next two each make an
        // assignment.
        timer -= 1;
        AssignSpacemanDoTask();
    }
}

void RoleManager::CheckStationSetUp() {
    // Each station set-up (a cold start as well as the return from a level)
    // binds a new build manager; the saved workers follow once it is bound.
    if (!BuildManager::isInit || !BuildManager::HasInstance()) return;
    BuildManager* bm = BuildManager::Instance();
    if (loadedFor.get() == bm) return;
    // Recorded before loading, so the load runs once per build manager even when a worker's
    // template fails; otherwise the failure would repeat every frame.
    loadedFor = engine::Ref<BuildManager>(bm);
    LoadSpacemanInfoList();
    // Any set-up that finds workers 0 and 1 both locked unlocks them, a new
    // save's first one too (ahead of the opening tutorial, whose first step
    // unlocks the same two again at the same places); saves that never ran
    // that step still get their first workers.
    const auto& list = RoleData::Instance()->spacemanInfoList;
    // The loop goes by place in the list, not by id, and an empty list counts as nothing unlocked.
    bool anyUnlocked = false;
    for (size_t i = 0; i < list.size() && i < 2; ++i) anyUnlocked = anyUnlocked || list[i]->isUnlock;
    if (!anyUnlocked) RoleTeachMgr::Instance()->UnlockTwoSpaceman();
}

void RoleManager::LoadSpacemanInfoList() {
    // The workers of a scene that has gone are gone with it.
    std::erase_if(spacemanList, [](const engine::Ref<SpaceMan>& m) { return !m.get(); });
    // A reference, so entries created below go straight into the saved data.
    auto& list = RoleData::Instance()->spacemanInfoList;
    // A new save asks for ids 0 to 5. An id without a config row is skipped, which leaves the list
    // shorter.
    if (list.empty())
        for (int32_t id = 0; id < 6; ++id)
            if (auto info = CreatSpacemanInfo(id)) list.push_back(info);
    // Locked entries make nothing here, and a worker that still exists is moved to its saved place
    // instead of being made twice.
    for (const auto& info : list) CreatSpaceman(info);
    engine::Log::Info("LoadSpacemanInfoList");
    // Tells that the load has run, not that a worker exists: it is set even if every entry is
    // locked.
    isSpacemenCreat = true;
}

// Copies one config row into a fresh entry. The unlock and work flags and the position keep their
// defaults, so the worker starts locked; a missing row is logged and gives null.
std::shared_ptr<SpacemanInfo> RoleManager::CreatSpacemanInfo(int32_t spacemanId) {
    if (!spacemanConfig) spacemanConfig = ConfigManager::Instance().GetDatabase<SpacemanConfigDatabase>();
    auto row = spacemanConfig ? spacemanConfig->GetDataByKey(std::to_string(spacemanId)) : nullptr;
    if (!row) {
        engine::Log::Error("RoleManager: SpacemanConfig has no row " + std::to_string(spacemanId));
        return nullptr;
    }
    auto info = std::make_shared<SpacemanInfo>();
    info->id = row->id;
    info->name = row->name;
    info->explain = row->explain;
    info->unlockText = row->unlockText;
    info->atk = row->atk;
    info->moveSpeed = row->moveSpeed;
    info->easterTime = row->easterTime;
    info->atkDistance = row->atkDistance;
    info->atkInterval = row->atkInterval;
    info->offWarRestore = row->offWarRestore;
    info->isMan = row->sex == 0;
    info->qualityEnum = static_cast<QualityEnum>(row->quality);
    // Health and stamina start full: current and total values come from the same row field.
    info->blood = static_cast<float>(row->blood);
    info->totalBlood = row->blood;
    info->stamina = row->stamina;
    info->totalStamina = row->stamina;
    return info;
}

// Unlocks the entry first and then makes the worker, so the unlock holds even if creation fails
// and null comes back. An unknown id changes nothing. The worker still takes no jobs until
// isCanUse is set as well.
SpaceMan* RoleManager::UnlockSpaceman(int32_t id, const glm::vec3& spawnPos) {
    std::shared_ptr<SpacemanInfo> info = RoleData::Instance()->GetSpacemanInfo(id);
    if (!info) return nullptr;
    info->isUnlock = true;
    // The origin stands for "no point given", so a worker cannot be placed exactly there through
    // this call.
    info->worldPos = spawnPos == glm::vec3(0, 0, 0) ? kDefaultSpawnPos : spawnPos;
    return CreatSpaceman(info);
}

void RoleManager::UnlockSpacemanWork(int32_t id) {
    if (auto info = RoleData::Instance()->GetSpacemanInfo(id)) info->isCanUse = true;
}

// Collects workers with health above 0. The raw pointers are good only while those workers exist,
// so the list should be asked for again rather than kept.
std::vector<engine::Transform*> RoleManager::GetAliveSpacemanList() const {
    std::vector<engine::Transform*> out;
    for (const auto& ref : spacemanList)
        if (SpaceMan* man = ref.get(); man && man->Info && man->Info->blood > 0) out.push_back(man->transform());
    return out;
}

SpaceMan* RoleManager::GetSpaceman(int32_t id) const {
    for (const auto& ref : spacemanList) {
        SpaceMan* man = ref.get();
        if (man && man->Info && man->Info->id == id) return man;
    }
    return nullptr;
}

// Returns the worker for an unlocked entry, making it only if none with that id exists. An
// existing one is moved to the entry's position.
SpaceMan* RoleManager::CreatSpaceman(const std::shared_ptr<SpacemanInfo>& spacemanInfo) {
    if (!spacemanInfo || !spacemanInfo->isUnlock) return nullptr;
    if (SpaceMan* existing = GetSpaceman(spacemanInfo->id)) {
        existing->transform()->SetPosition(spacemanInfo->worldPos);
        return existing;
    }
    // Indexing the map creates an empty slot for a new id; the failure branch below erases it
    // again.
    auto& prefab = spacemanPrefabs[spacemanInfo->id];
    // Template names count from 1 while ids count from 0: worker 0 uses Role_1.
    const std::string path = "Prefabs/Scene/Role/Role_" + std::to_string(spacemanInfo->id + 1);
    if (!prefab) prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!prefab || !prefab->prefab) {
        // The entry stays unlocked; the worker is made on the next attempt.
        spacemanPrefabs.erase(spacemanInfo->id);
        engine::Log::Error("RoleManager: the spaceman template \"" + path + "\" cannot be loaded");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab->prefab);
    SpaceMan* man = go ? go->GetComponent<SpaceMan>() : nullptr;
    if (!man) {
        engine::Log::Error("RoleManager: the spaceman template \"" + path + "\" has no SpaceMan component");
        // The instance has no SpaceMan to be listed by, so it is removed here or nothing would
        // track it.
        if (go) engine::Object::DestroyImmediate(go);
        return nullptr;
    }
    // Init comes before listing because GetSpaceman matches on the Info that Init stores.
    man->Init(spacemanInfo);
    spacemanList.emplace_back(man);
    return man;
}

// Destroys the live workers, newest first, and leaves the saved entries alone. loadedFor is kept
// too, so CheckStationSetUp does not rebuild them until another build manager is bound.
void RoleManager::ClearSpacemanList() {
    for (auto it = spacemanList.rbegin(); it != spacemanList.rend(); ++it)
        if (SpaceMan* man = it->get()) engine::Object::Destroy(man->gameObject());
    spacemanList.clear();
}

// ---- jobs ----

void RoleManager::OnAddSpacemanTaskEvent(std::shared_ptr<SpacemanTask> task) {
    AddSpacemanTask(std::move(task));
    // This may hand out an older, more urgent job instead of the one just posted.
    AssignSpacemanDoTask();
}

void RoleManager::AddSpacemanTask(std::shared_ptr<SpacemanTask> task) {
    if (task) spacemanTaskList.push_back(std::move(task));
}

void RoleManager::OnAddSpacemanTeachTaskEvent(std::shared_ptr<SpacemanTask> task) {
    if (!task) return;
    // Without a fitting idle worker the teaching job is dropped, since it was never put on the
    // waiting list.
    SpaceMan* man = CheckIdleSpaceman(task->needStamina, task->firstWorkPos);
    if (man && (task->taskPublisher || task->walkTarget)) man->ExecuteTask(task);
}

// Withdraws a job that is still waiting. One already handed out is no longer in this list; its
// worker handles the same event in SpaceMan::OnDeleteTask.
void RoleManager::OnDeleteSpacemanTaskEvent(int32_t taskId) {
    for (auto it = spacemanTaskList.begin(); it != spacemanTaskList.end(); ++it)
        if ((*it)->id == taskId) {
            spacemanTaskList.erase(it);
            return;
        }
}

std::shared_ptr<SpacemanTask> RoleManager::GetMaxPriorityTask() const {
    std::shared_ptr<SpacemanTask> best;
    // The strict comparison lets the earliest posted job win a tie: with priorities 2, 5, 5 the
    // second is chosen.
    for (const auto& t : spacemanTaskList)
        if (!best || t->priority > best->priority) best = t;
    return best;
}

// Finds the nearest worker that is idle, cleared for work and has at least the needed stamina;
// null if none qualifies.
SpaceMan* RoleManager::CheckIdleSpaceman(int32_t needStamina, const glm::vec3& workPos) const {
    SpaceMan* best = nullptr;
    float bestDist = 0;
    for (const auto& ref : spacemanList) {
        SpaceMan* man = ref.get();
        if (!man || !man->Info || !man->IsIdle()) continue;
        if (man->Info->stamina < needStamina || !man->Info->isCanUse) continue;
        const glm::vec3 d = man->transform()->position() - workPos;
        // Squared distance is enough for comparing: an offset of (3, 0, 4) counts as 25. On a tie
        // the earlier created worker stays chosen.
        const float dist = glm::dot(d, d);
        if (!best || dist < bestDist) {
            best = man;
            bestDist = dist;
        }
    }
    return best;
}

// Tries the most urgent job only. While no worker fits it, it stays in the list and less urgent
// jobs wait behind it.
void RoleManager::AssignSpacemanDoTask() {
    if (spacemanTaskList.empty()) return;
    std::shared_ptr<SpacemanTask> task = GetMaxPriorityTask();
    SpaceMan* man = CheckIdleSpaceman(task->needStamina, task->firstWorkPos);
    if (!man) return;
    std::erase(spacemanTaskList, task);
    // A job whose poster has gone is dropped.
    if (!task->taskPublisher && !task->walkTarget) return;
    man->ExecuteTask(task);
}

// ---- helpers ----

glm::vec3 RoleManager::GetMoveDir(engine::Transform* moveTransform, const glm::vec3& moveTarget) {
    // Flies straight at the target when the way is clear; otherwise it heads for the target's
    // horizontal position and mixes in an upward part to get over what blocks it.
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 p = moveTransform->position();
    const glm::vec3 t = moveTarget;
    const glm::vec3 gap = t - p;
    const float len = glm::length(gap);
    const glm::vec3 d = len > 0 ? gap / len : glm::vec3(0);
    // The target brought to the mover's height, which makes h the purely horizontal gap.
    const glm::vec3 f(t.x, p.y, t.z);
    const glm::vec3 h = f - p;
    const float h2 = glm::dot(h, h);
    // Within half a unit horizontally (0.25 is 0.5 squared) the move is straight up or down, down
    // at equal height. This also keeps the division by the root of h2 below away from zero.
    if (h2 <= 0.25f) return t.y > p.y ? up : -up;
    if (!engine::Physics::Linecast(p, t, RoleMacros::RayMaskLayer)) return d;
    const glm::vec3 hd = h / std::sqrt(h2);
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(p, f, hit, RoleMacros::RayMaskLayer)) {
        const glm::vec3 q = hit.point - p;
        // The nearer the obstacle, the steeper the climb. A hit 2 units away on a 4 unit gap gives
        // k = 4 / 16 = 0.25, so the direction is one part forward to three parts up.
        const float k = glm::clamp(glm::dot(q, q) / h2, 0.0f, 1.0f);
        return glm::normalize(hd * k + up * (1 - k));
    }
    // Only the slanted line is blocked: climb at 45 degrees towards a higher target, or stay level
    // until above a lower one.
    return t.y > p.y ? glm::normalize(hd * 0.5f + up * 0.5f) : hd;
}

void RoleManager::ShowBloodText(float num, engine::Transform* target) {
    // Numbers sit on the war overlay; before a wave brought it there is none.
    if (!target || !BloodText::CanShow()) return;
    BloodText::TextParams param;
    // The cast cuts towards zero, and the colour below uses the result: 0.6 shows as a white 0,
    // while 1.5 shows as a green 1.
    param.num = static_cast<int32_t>(num);
    param.worldPos = target->position() + glm::vec3(0, 3, 0);
    param.color = param.num <= 0 ? engine::Color(1, 1, 1, 1) : engine::Color(0, 1, 0, 1);
    param.size = 30;
    // The function passed in builds and initialises a number from its template; Show below then
    // sets it up for each use.
    engine::GameObject* go = PoolManager::Instance()->GetItem(BloodTextPool, []() -> engine::GameObject* {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(BloodTextPath);
        if (!prefab || !prefab->prefab) {
            engine::Log::Error(std::string("RoleManager: the floating number \"") + BloodTextPath + "\" cannot be loaded");
            return nullptr;
        }
        engine::GameObject* made = engine::Instantiate(*prefab->prefab);
        made->AddComponent<BloodText>()->Init();
        return made;
    });
    if (!go) return;
    if (auto* text = go->GetComponent<BloodText>()) text->Show(param);
}

}  // namespace game
