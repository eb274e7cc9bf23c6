#pragma once
// The base of everything a worker collects: crop fields, grazieries and the
// floating crystals. It names the thing the worker carries away, keeps one
// shared cache of those models, and has the four collect hooks that the tap
// and the worker's collect state call in order: OnPlayerClick (post the job),
// OnCollectStart, OnCollectOver (credit the harvest), OnSendOver.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/roles/SpacemanTask.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

namespace game {

// The value names are the pool names of the carried things.
enum class CollectThingEnum : int32_t { Metal = 0, Tomato = 1, Carrot = 2, Pumpkin = 3, Maize = 4 };

class BaseCollectThing : public BaseBuilding {
public:
    // The kind carried away; a crystal added at run time keeps Metal.
    CollectThingEnum thingEnum = CollectThingEnum::Metal;
    // Seconds a worker spends collecting; 0 collects at once.
    float totalTime = 0;
    // The loaded model of each kind, shared by all things; a key with no
    // model is a load under way or one that failed.
    static std::map<CollectThingEnum, std::shared_ptr<engine::PrefabAsset>> sPrefabDict;
    // The level-up effect model last loaded by a field or graziery.
    std::shared_ptr<engine::PrefabAsset> cropLevelUp;

    // "Metal", "Tomato", "Carrot", "Pumpkin", "Maize"; empty for any other value.
    static std::string PoolName(CollectThingEnum kind);
    // "Prefabs/Scene/CollectThings/<name>.prefab"; empty for any other value.
    static std::string ThingPath(CollectThingEnum kind);

    void VisitFields(engine::Visitor& v) override;
    void Awake() override;

    // Makes sure the model of `thingEnum` is cached (or being loaded).
    void SetPrefabDict();
    // The cached model of `thingEnum`, or null.
    std::shared_ptr<engine::PrefabAsset> GetThingPrefab() const;
    // The object a worker carries, from the pool named after the kind (a
    // new copy of the model when the pool is empty); null when the model is
    // not cached. The collect state returns it to the same pool.
    engine::GameObject* GetCollectThing();

    // The player asked for a collection.
    virtual void OnPlayerClick() = 0;
    // A worker begins collecting.
    virtual void OnCollectStart() = 0;
    // The collect time has run out.
    virtual void OnCollectOver() = 0;
    // The worker's job is over and the carried thing is gone.
    virtual void OnSendOver() = 0;

protected:
    // Posts a Collect job about this thing (stamina 1, at its position) with
    // "SpacemanTask" and returns it.
    std::shared_ptr<SpacemanTask> PostCollectTask(PriorityEnum priority);
};

}  // namespace game
