/*
 * Runs a crystal from spawn to removal. The manager first waits for its two models, then puts back
 * the saved crystals, and only after that starts the repeating spawn. Each crystal is drawn from a
 * pool by type, given its component on first use, and entered in AppData's floatingInfos through a
 * record it shares with that list. While it drifts, the crystal writes its position into that
 * record frame by frame. Collection and the destroy wall both end in Hide, which clears the
 * per-use state, returns the object to its pool and takes the record off the list.
 */
#include "game/station/buildings/Floating.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/core/res/ResManager.h"
#include "game/guide/GuideDlg.h"
#include "game/operations/SDKControl.h"
#include "game/station/buildings/BuildingSteps.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(Floating);
ENGINE_REGISTER(FloatingManager) {
    // The cast picks the overload without parameters. InvokeRepeating in LoadAndRestore names it
    // by this string, so the two must stay the same.
    r.Method("CreateFloating", static_cast<void (FloatingManager::*)()>(&FloatingManager::CreateFloating));
}

std::shared_ptr<engine::PrefabAsset> BaseFloating::sArrowPrefab;
bool BaseFloating::sIsSetArrowPrefab = false;

namespace {
// One pool per type, so an object taken back out already has the right model and its floatingType
// still holds. TakeFloating and Hide must both build the name here.
std::string FloatingPoolName(FloatingType type) { return "Metal" + std::to_string(static_cast<int32_t>(type)); }

// The arrow model is loaded once per run of the game.
void RegisterArrowReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The reset also clears `registered`, so the next SetArrowPrefab after it registers the
    // callback again and loads the arrow afresh.
    engine::Statics::OnReset([] {
        BaseFloating::sArrowPrefab.reset();
        BaseFloating::sIsSetArrowPrefab = false;
        registered = false;
    });
}
}  // namespace

// ---- one crystal ----

int32_t BaseFloating::MetalCount(FloatingType type) {
    switch (type) {
        case FloatingType::Metal1: return 10;
        case FloatingType::Metal2: return 50;
        case FloatingType::Metal3: return 70;
        case FloatingType::Metal4: return 100;
        default: return 0;
    }
}

// Reverses the velocity and keeps 0.8 of it, then lifts slow results to a fixed speed. (10, 0, 0)
// becomes (-8, 0, 0), whose square of 64 is above 16, so it stays. (1, 0, 0) becomes (-0.8, 0, 0),
// square 0.64, and is stretched to (-3, 0, 0). From 3 the next bounce gives 2.4 and again 3, so a
// crystal does not slow to a halt. The test for a square above 0 keeps a resting crystal from
// dividing by zero.
glm::vec3 BaseFloating::Bounce(const glm::vec3& velocity) {
    glm::vec3 v = velocity * kBounce;
    const float squared = glm::dot(v, v);
    if (squared <= kSlowSquared && squared > 0) v = v / std::sqrt(squared) * kBounceSpeed;
    return v;
}

void BaseFloating::OnDestroy() {
    BaseCollectThing::OnDestroy();
    // Tweens on this transform must end with the object, since the shrink's completion uses
    // `this`.
    engine::DOKill(transform());
}

void BaseFloating::OnByClick() { OnPlayerClick(); }

// Runs once per object, when AddFloatingInfo adds the component; a crystal reused from the pool
// skips it and only has its record saved again. The type must be set before SaveRecord, as
// RestoreFloatings picks the model by the record's type.
void BaseFloating::Init(FloatingType tempType) {
    floatingType = tempType;
    if (engine::Transform* dot = transform()->Find("dianzhong")) clickGo = engine::Ref<engine::GameObject>(dot->gameObject());
    if (engine::GameObject* go = clickGo.get()) go->SetActive(false);
    floatingsInfo->type = floatingType;
    SaveRecord();
    SetArrowPrefab();
}

void BaseFloating::SaveRecord() {
    auto& list = AppData::Instance()->floatingInfos;
    // Compares pointers, not contents: two crystals with equal type and position keep separate
    // records, while a second call for the same crystal adds nothing.
    if (std::find(list.begin(), list.end(), floatingsInfo) == list.end()) list.push_back(floatingsInfo);
}

void BaseFloating::SetArrowPrefab() {
    RegisterArrowReset();
    if (sIsSetArrowPrefab) return;
    // Set before the load, so a load that yields nothing is not tried again for each new crystal.
    // ShowArrow copes with the missing prefab.
    sIsSetArrowPrefab = true;
    sArrowPrefab = engine::Resources::Load<engine::PrefabAsset>(ArrowPath);
}

// Looks up the scene links again at each use, before WayTo reads floatingPointGroup. Without a
// manager or its "FloatingPoint" child the group is null, and WayTo then leaves the crystal where
// it stands.
void BaseFloating::ResetSelf() {
    if (FloatingManager::HasInstance()) floatingManager = FloatingManager::Instance()->transform();
    engine::Transform* manager = floatingManager.get();
    floatingPointGroup = engine::Ref<engine::Transform>(manager ? manager->Find("FloatingPoint") : nullptr);
}

void BaseFloating::RandomVelocity() {
    // Each axis is drawn on its own from -1 to 1, so the starting speed is at most about 1.41. The
    // first bounce therefore brings it to 3.
    velocity = glm::vec3(engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f));
}

void BaseFloating::WayTo() {
    isCanMove = true;
    engine::Transform* points = floatingPointGroup.get();
    if (points && points->childCount() > 0) {
        // The upper bound is exclusive: with seven children the index runs from 0 to 4, with three
        // from 0 to 2.
        engine::Transform* point = points->GetChild(engine::Random::Range(0, std::min(5, points->childCount())));
        genericPoint = engine::Ref<engine::Transform>(point);
        transform()->SetPosition(point->position());
    }
    // A pooled crystal still has the scale of its last use, so it is set to 0 before growing to 2
    // within a second.
    transform()->SetLocalScale(glm::vec3(0));
    appearScaleTween = engine::DOScale(transform(), 2.0f, 1).SetOwner(this);
    RandomVelocity();
    floatingsInfo->pos = transform()->localPosition();
}

// Takes the full scale of 2 at once, without the growth of WayTo. The caller must have placed the
// crystal already, because its current position goes into the record here.
void BaseFloating::DriftOn() {
    isCanMove = true;
    transform()->SetLocalScale(glm::vec3(2));
    RandomVelocity();
    floatingsInfo->pos = transform()->localPosition();
}

// The single way out of play for a crystal. Whatever belongs to one use is reset here, because
// Init does not run again on reuse: a leftover isClicked would make the next tap do nothing, and
// an old taskId could delete a job that is no longer this crystal's. The record leaves the saved
// list but stays owned by the component, ready for SaveRecord.
void BaseFloating::Hide() {
    isCanMove = false;
    // A shrink or growth under way must not touch this object once it is in use again.
    hideScaleTween.Kill();
    hideScaleTween = {};
    appearScaleTween.Kill();
    appearScaleTween = {};
    if (engine::GameObject* go = clickGo.get()) go->SetActive(false);
    isClicked = false;
    taskId = -1;
    if (engine::GameObject* go = arrow.get()) go->SetActive(false);
    PoolManager::Instance()->PushItem(FloatingPoolName(floatingType), gameObject());
    auto& list = AppData::Instance()->floatingInfos;
    list.erase(std::remove(list.begin(), list.end(), floatingsInfo), list.end());
}

// The arrow is copied once per crystal, as its child, so it moves along with it. Hide only
// switches it off, and a later call shows the same copy again.
void BaseFloating::ShowArrow() {
    if (!arrow && sArrowPrefab && sArrowPrefab->prefab)
        arrow = engine::Ref<engine::GameObject>(engine::Instantiate(*sArrowPrefab->prefab, transform()));
    if (engine::GameObject* go = arrow.get()) go->SetActive(true);
}

void BaseFloating::OnPlayerClick() {
    if (auto* guide = UIManager::Instance()->GetLayer<GuideDlg>()) {
        engine::Transform* target = guide->targetTrans.get();
        // The finger goes away if it points at any floating crystal, not just this one, and this
        // happens before the isClicked test, so even a repeated tap clears it.
        if (guide->isFinger && target && target->gameObject()->GetComponent<BaseFloating>()) guide->HideFinger();
    }
    if (isClicked) return;
    // Blocks a second job for the same crystal until Hide clears the flag.
    isClicked = true;
    SoundManager::Instance()->Play("Button");
    // The id is kept so that the destroy wall can withdraw the job if the crystal vanishes before
    // a worker has collected it.
    taskId = PostCollectTask(PriorityEnum::Common)->id;
    if (engine::GameObject* go = clickGo.get()) go->SetActive(true);
}

void BaseFloating::OnCollectOver() {
    AppData* app = AppData::Instance();
    // Raised before the comparisons and the task events, so listeners find the new count. The two
    // numbered reports go out as the counter reaches 2 and 3.
    app->collectMetal += 1;
    SDKControl* sdk = SDKControl::Instance();
    if (app->collectMetal == 2) sdk->DoStatisticsEvent("user_action", "点击拾取晶石1");
    if (app->collectMetal == 3) sdk->DoStatisticsEvent("user_action", "点击拾取晶石2");
    sdk->DoStatisticsEvent("user_action", "点击漂浮晶石");
    EventManager::Instance()->TriggerEvent("EventGlobalTaskCheck");
    EventManager::Instance()->TriggerEvent("EventGlobalTaskRefresh");
    // Hide comes first, yet the flight below can still use the transform and type: the object is
    // pooled rather than destroyed here, and Hide leaves floatingType alone.
    Hide();
    // Spar of the goods store, flown as the converter material's icon.
    FlyMetal(
        transform(), MetalCount(), 7,
        [](int32_t) { GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect3); },
        ResEnum::ConverterMaterial);
}

void BaseFloating::Update() {
    if (!isCanMove) return;
    transform()->Translate(velocity * engine::Time::deltaTime(), true);
    // Keeps the saved position current, so a save at any moment finds the crystal where it drifts.
    floatingsInfo->pos = transform()->localPosition();
}

void BaseFloating::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->gameObject()->name() != DestroyWallName) {
        velocity = Bounce(velocity);
        return;
    }
    // Already vanishing.
    if (hideScaleTween.IsActive()) return;
    appearScaleTween.Kill();
    // The crystal shrinks for a second and goes on drifting meanwhile, and it can still be tapped.
    // That is why taskId is read at the end of the shrink and not at its start.
    hideScaleTween = engine::DOScale(transform(), 0.0f, 1).SetOwner(this).OnComplete([this] {
        hideScaleTween = {};
        // Must come before Hide, which sets taskId back to -1 and would leave the job posted for a
        // crystal that is gone.
        if (taskId != -1) EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, taskId);
        Hide();
    });
}

// ---- the spawner ----

std::string FloatingManager::FloatingPath(FloatingType type) {
    switch (type) {
        case FloatingType::Metal1: return "Prefabs/Scene/Floating_1.prefab";
        case FloatingType::Metal2: return "Prefabs/Scene/Floating_2.prefab";
        default: return "";
    }
}

glm::vec3 FloatingManager::GetGuideFloatingSpawnPos(int32_t idx) {
    switch (idx) {
        case 0: return {103, 8, 100};
        case 1: return {106, 8, 90};
        case 2: return {90, 8, 100};
        default: return {0, 0, 0};
    }
}

void FloatingManager::Awake() {
    // The station scene's own: a return from a level makes a new one.
    isDestroy = true;
    MonoSingleton<FloatingManager>::Awake();
}

void FloatingManager::Start() { StartCoroutine(LoadAndRestore()); }

engine::Routine FloatingManager::LoadAndRestore() {
    floatingGroup = engine::Ref<engine::Transform>(transform()->Find("FloatingGroup"));
    if (!floatingGroup) engine::Log::Error("FloatingManager: there is no child \"FloatingGroup\"");
    engine::Ref<FloatingManager> self(this);
    for (FloatingType type : {FloatingType::Metal1, FloatingType::Metal2}) {
        ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
            FloatingPath(type), [self, type](std::shared_ptr<engine::PrefabAsset> a) {
                // The answer may arrive after the manager has been destroyed, hence the weak
                // reference instead of `this`.
                if (!self) return;
                // Failed loads count too; otherwise one missing model would hold the wait below
                // forever. Only a usable model enters floatingDic, and a type absent from it is
                // neither restored nor freshly copied.
                ++self->modelsAnswered;
                if (a && a->prefab) self->floatingDic[type] = std::move(a);
                else engine::Log::Error("FloatingManager: the crystal model \"" + FloatingPath(type) + "\" cannot be loaded");
            });
    }
    // The routine stops with the manager, so `this` is valid in the wait.
    co_yield engine::WaitUntil([this] { return modelsAnswered == 2; });
    engine::Log::Info("Load All Metal");
    RestoreFloatings();
    // Started after the restore, so the crystals put back already count towards the limit. The
    // first new one comes 2 s later.
    InvokeRepeating("CreateFloating", kSpawnInterval, kSpawnInterval);
}

void FloatingManager::RestoreFloatings() {
    auto& saved = AppData::Instance()->floatingInfos;
    // The list is copied and emptied first, because AddFloatingInfo below appends to that same
    // list. Each crystal brings its own record, so the old ones serve only as a source of type and
    // position.
    const std::vector<std::shared_ptr<FloatingsInfo>> records = saved;
    saved.clear();
    for (const auto& record : records) {
        // A type without a model cannot be restored: the record goes.
        if (!record || !floatingDic.count(record->type)) continue;
        engine::GameObject* go = TakeFloating(record->type);
        if (!go) continue;
        go->transform()->SetLocalPosition(record->pos);
        // Passing false keeps WayTo from moving the crystal to a spawn point. The position set
        // above is then written to its record by DriftOn.
        AddFloatingInfo(record->type, go, false);
        if (auto* crystal = go->GetComponent<BaseFloating>()) crystal->DriftOn();
    }
}

engine::GameObject* FloatingManager::TakeFloating(FloatingType type) {
    engine::Transform* group = floatingGroup.get();
    auto it = floatingDic.find(type);
    std::shared_ptr<engine::PrefabAsset> model = it == floatingDic.end() ? nullptr : it->second;
    engine::GameObject* go = PoolManager::Instance()->GetItem(FloatingPoolName(type), [model, group]() -> engine::GameObject* {
        return model && model->prefab ? engine::Instantiate(*model->prefab, group) : nullptr;
    });
    // An object from the pool may hang elsewhere, and both the limit and GetFloating look only at
    // the children of this group.
    if (go) go->transform()->SetParent(group);
    return go;
}

void FloatingManager::CreateFloating() {
    if (gameObject()) CreateFloating(true);
}

engine::GameObject* FloatingManager::CreateFloating(bool isWayTo) {
    engine::Transform* group = floatingGroup.get();
    if (!group || group->childCount() >= kMaxFloating) return nullptr;
    // The draw is 0 to 7, so five in eight crystals are Metal1 (10 metal) and three in eight
    // Metal2 (50 metal).
    const FloatingType type = engine::Random::Range(0, 8) < 5 ? FloatingType::Metal1 : FloatingType::Metal2;
    engine::GameObject* go = TakeFloating(type);
    if (!go) return nullptr;
    AddFloatingInfo(type, go, isWayTo);
    return go;
}

// Prepares new and reused crystals alike, in a fixed order: component and record first, then the
// scene links, then WayTo, which needs those links. With isWayTo false the crystal stays still and
// the caller has to place it.
void FloatingManager::AddFloatingInfo(FloatingType type, engine::GameObject* tempFloating, bool isWayTo) {
    if (!tempFloating) return;
    BaseFloating* crystal = tempFloating->GetComponent<BaseFloating>();
    if (!crystal) {
        crystal = tempFloating->AddComponent<Floating>();
        crystal->Init(type);
    } else {
        // A crystal back from the pool is saved again.
        crystal->SaveRecord();
    }
    crystal->ResetSelf();
    if (isWayTo) crystal->WayTo();
}

// Places up to three crystals at fixed world positions, fewer if the limit is reached. They get
// neither WayTo nor DriftOn, so isCanMove stays false and they hold still under their arrows; the
// scale those two would set is given here.
void FloatingManager::ShowGuideFloating() {
    for (int32_t idx = 0; idx < 3; ++idx) {
        engine::GameObject* go = CreateFloating(false);
        if (!go) continue;
        go->transform()->SetPosition(GetGuideFloatingSpawnPos(idx));
        go->transform()->SetRotation(glm::quat(1, 0, 0, 0));
        go->transform()->SetLocalScale(glm::vec3(2));
        if (auto* crystal = go->GetComponent<BaseFloating>()) crystal->ShowArrow();
    }
}

engine::GameObject* FloatingManager::GetFloating() {
    engine::Transform* group = floatingGroup.get();
    if (!group) return nullptr;
    for (engine::Transform* child : group->Children())
        if (child && child->gameObject()->activeInHierarchy()) return child->gameObject();
    return nullptr;
}

}  // namespace game
