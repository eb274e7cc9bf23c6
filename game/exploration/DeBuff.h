#pragma once
// Damage over time on an attack object: a burn ticks once per full second of
// its run and lasts continueTime from its last refresh. The component stays
// on its owner after a burn ends and serves the next one of its kind.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class BaseShipAttackObj;

enum class DeBuffEnum : int32_t { Fire = 0 };

struct DeBuffParams {
    DeBuffEnum type = DeBuffEnum::Fire;
    // Damage of one tick; the whole part is dealt.
    float attack = 0;
    float continueTime = 0;
};

class DeBuff : public engine::Behaviour {
public:
    static constexpr const char* FireEffectPath = "Prefabs/Level/DeBuffEffect/DeBuffFire";

    engine::Ref<BaseShipAttackObj> shipAttackObj;
    DeBuffParams deBuffParams;
    bool isInDeBuff = false;
    float damageTimer = 0;
    float deBuffTimer = 0;
    // Made on the first showing and reused.
    engine::Ref<engine::GameObject> effect;

    void Init(BaseShipAttackObj* owner);
    // Restarts the duration with new parameters; the tick rhythm goes on.
    void RefreshDeBuff(const DeBuffParams& params);
    void OverDeBuff();
    void ShowEffect();
    void Update() override;
};

}  // namespace game
