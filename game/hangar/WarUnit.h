#pragma once
// What every fighter of the station's defense answers (turrets, accumulators,
// pirates and spacemen in battle), what a projectile answers, and what a
// defense building answers.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/station/buildings/EnergyBuild.h"

namespace game {

enum class WarUnitEnum : int32_t { Spaceman = 0, AtkBuild = 1, ElectricBuild = 2, Enemy = 3 };

class IWarUnit {
public:
    virtual ~IWarUnit() = default;
    virtual float AtkNum() = 0;
    virtual float Blood() = 0;
    virtual WarUnitEnum UnitEnum() = 0;
    virtual engine::Transform* ShootPos() = 0;
    virtual engine::Transform* BeShootPos() = 0;
    virtual void Atk(engine::Transform* target) = 0;
    // True when the hit was taken.
    virtual bool BeAttacked(engine::Transform* attacker) = 0;
};

class IBullet {
public:
    virtual ~IBullet() = default;
    virtual void Launch(engine::Transform* attacker, engine::Transform* beAttacked) = 0;
};

class IWarBuild {
public:
    virtual ~IWarBuild() = default;
    virtual BreakType GetBreakType() = 0;
    virtual void SetBreakType(BreakType type) = 0;
    virtual void AddCanvas() = 0;
    virtual void OnNormal() = 0;
    virtual void OnBreak() = 0;
    virtual void OnBuildDestroy() = 0;
    virtual void OnMaintainOver() = 0;
    virtual void OnLevelUp(int32_t level) = 0;
};

// The fighter on a node's object, or null.
inline IWarUnit* WarUnitOf(engine::Transform* node) {
    return node ? node->gameObject()->GetComponent<IWarUnit>() : nullptr;
}

// Health of a node's fighter; a node without one counts as alive.
inline bool IsDeadUnit(engine::Transform* node) {
    IWarUnit* u = WarUnitOf(node);
    return u && u->Blood() <= 0;
}

// The item nearest to `from` (squared distances), the first of equals; null
// for an empty list. Items `skip` answers true for are left out.
template <class T, class Skip>
T* NearestTo(const glm::vec3& from, const std::vector<T*>& items, Skip skip) {
    T* best = nullptr;
    float bestDist = 0;
    for (T* item : items) {
        if (skip(item)) continue;
        const glm::vec3 d = item->transform()->position() - from;
        const float dist = glm::dot(d, d);
        if (!best || dist < bestDist) {
            best = item;
            bestDist = dist;
        }
    }
    return best;
}

// Damage numbers and the streak terms round halves to even.
int32_t RoundHalfEven(float value);

}  // namespace game
