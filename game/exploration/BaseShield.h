#pragma once
// The shield ring around the ship: its own health from the equipped shield's
// research row, a pulse and a hit effect per hit, and gone for the rest of
// the run once its health is spent. The kinds differ only in whether the
// ring turns.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/config/ConfigEnums.h"

namespace game {

struct ShipShieldConfigData;

// The type's name as the templates use it; null for a value outside the six.
const char* ShieldTypeName(ShieldType type);

class BaseShield : public engine::Behaviour {
public:
    int32_t totalBlood = 0;
    int32_t blood = 0;
    ShieldType type = ShieldType::RhombusShield;
    // The hit effect, the child "hurtEffect".
    engine::Ref<engine::GameObject> spark;

    void Update() override;
    // A hit at the origin shows no hit effect.
    virtual void HurtPut(const glm::vec3& effectPos);
    virtual void Die();
    virtual void BloodBar() {}

    void Init(const ShipShieldConfigData& data);
    // From monster bullets (with the hit point) and monsters that touch the ring.
    void Hurt(int32_t attack, const glm::vec3& effectPos);
    bool IsBroken() const { return mBroken; }

    static constexpr float kTurnSpeed = 5;  // degrees a second

private:
    bool mBroken = false;
};

// The two kinds that stand still.
class RhombusShield : public BaseShield {
public:
    void Update() override {}
};
class LionShield : public BaseShield {
public:
    void Update() override {}
};

class CloverShield : public BaseShield {};
class CrossShield : public BaseShield {};
class EnergyShield : public BaseShield {};
class ReverseCloverShield : public BaseShield {};

// Adds the kind's component to the shield object; null for an unknown type.
BaseShield* AddShieldKind(engine::GameObject* go, ShieldType type);

}  // namespace game
