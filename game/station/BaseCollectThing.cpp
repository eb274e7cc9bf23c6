/*
 * Loads one model per kind of collected thing, hands out pooled copies of it and posts the collect
 * job for the spacemen. Awake starts the load, and the ResManager callback fills the shared map;
 * until then the kind's entry is null. GetCollectThing reads that entry and asks the pool for a
 * copy under the kind's name, the same name that builds the prefab path.
 */
#include "game/station/BaseCollectThing.h"

#include "engine/assets/Asset.h"
#include "engine/core/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/res/ResManager.h"
#include "game/station/roles/RoleEventKey.h"

namespace game {

std::map<CollectThingEnum, std::shared_ptr<engine::PrefabAsset>> BaseCollectThing::sPrefabDict;

namespace {
// Indexed by the enum's value, so the order must follow CollectThingEnum: Pumpkin is 3 and stands
// fourth.
constexpr const char* kCollectPoolNames[] = {"Metal", "Tomato", "Carrot", "Pumpkin", "Maize"};

// The cache lasts one run of the game, as a new process would start it.
void RegisterThingCacheReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::Statics::OnReset([] {
        BaseCollectThing::sPrefabDict.clear();
        // Cleared with the map, so the first SetPrefabDict after a reset registers again.
        registered = false;
    });
}
}  // namespace

std::string BaseCollectThing::PoolName(CollectThingEnum kind) {
    // A negative value becomes a huge size_t and fails the bound test too, so a kind outside 0 to
    // 4 gets an empty name.
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kCollectPoolNames) ? kCollectPoolNames[i] : "";
}

std::string BaseCollectThing::ThingPath(CollectThingEnum kind) {
    const std::string name = PoolName(kind);
    return name.empty() ? "" : "Prefabs/Scene/CollectThings/" + name + ".prefab";
}

void BaseCollectThing::VisitFields(engine::Visitor& v) {
    BaseBuilding::VisitFields(v);
    engine::VisitEnumByName(v, "thingEnum", thingEnum, {"Metal", "Tomato", "Carrot", "Pumpkin", "Maize"});
}

void BaseCollectThing::Awake() { SetPrefabDict(); }

void BaseCollectThing::SetPrefabDict() {
    RegisterThingCacheReset();
    if (sPrefabDict.count(thingEnum)) return;
    const CollectThingEnum kind = thingEnum;
    // The key first: things of the same kind made meanwhile skip the load.
    sPrefabDict[kind] = nullptr;
    const std::string path = ThingPath(kind);
    // An unknown kind keeps its null entry, so the count test above ends later calls early.
    if (path.empty()) return;
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(path, [kind](std::shared_ptr<engine::PrefabAsset> a) {
        // Looked up again because a reset may have emptied the map while the load ran; the late
        // prefab is then dropped. The lambda holds the kind and not `this`, so the thing that
        // asked may be gone by now.
        auto it = sPrefabDict.find(kind);
        if (it != sPrefabDict.end() && a && a->prefab) it->second = std::move(a);
    });
}

std::shared_ptr<engine::PrefabAsset> BaseCollectThing::GetThingPrefab() const {
    auto it = sPrefabDict.find(thingEnum);
    return it == sPrefabDict.end() ? nullptr : it->second;
}

engine::GameObject* BaseCollectThing::GetCollectThing() {
    std::shared_ptr<engine::PrefabAsset> prefab = GetThingPrefab();
    const std::string sign = PoolName(thingEnum);
    // Without a model there is nothing to hold; a pooled copy still serves.
    return PoolManager::Instance()->GetItem(sign, [prefab]() -> engine::GameObject* {
        return prefab && prefab->prefab ? engine::Instantiate(*prefab->prefab) : nullptr;
    });
}

std::shared_ptr<SpacemanTask> BaseCollectThing::PostCollectTask(PriorityEnum priority) {
    auto task = std::make_shared<SpacemanTask>(this, TaskEnum::Collect, priority, Action(), 1,
                                               transform()->position());
    // Listeners and the caller share this one task object.
    EventManager::Instance()->TriggerEvent(RoleEventKey::SpacemanTask, task);
    return task;
}

}  // namespace game
