#pragma once
// The base of everything a spaceman collects: crop fields, grazieries and
// floating crystals. The spaceman's collect state drives the hooks.

#include <cstdint>
#include <string>

#include "game/station/buildings/BaseBuilding.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// The names double as the pools of the carried things.
enum class CollectThingEnum : int32_t { Metal = 0, Tomato = 1, Carrot = 2, Pumpkin = 3, Maize = 4 };

class BaseCollectThing : public BaseBuilding {
public:
    CollectThingEnum thingEnum = CollectThingEnum::Metal;
    // Seconds a spaceman spends collecting.
    float totalTime = 0;

    virtual void OnPlayerClick() = 0;
    virtual void OnCollectStart() = 0;
    virtual void OnCollectOver() = 0;
    virtual void OnSendOver() = 0;

    // The object the spaceman carries away, from the pool of `thingEnum`.
    virtual engine::GameObject* GetCollectThing() = 0;

    // The pool of a carried thing.
    static std::string PoolName(CollectThingEnum e) {
        switch (e) {
            case CollectThingEnum::Metal: return "Metal";
            case CollectThingEnum::Tomato: return "Tomato";
            case CollectThingEnum::Carrot: return "Carrot";
            case CollectThingEnum::Pumpkin: return "Pumpkin";
            case CollectThingEnum::Maize: return "Maize";
        }
        return "";
    }
};

}  // namespace game
