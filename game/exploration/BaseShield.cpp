/*
 * Carries the ring from Init, which fills its health from a config row, through Hurt, which takes
 * health, plays the hit and reports the share left, to Die, which destroys the object. Two
 * switches map the same six ShieldType values to a name and to a component. Init has to run before
 * the first Hurt: until then blood is 0, and even an attack of 0 would break the ring.
 */
#include "game/exploration/BaseShield.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/HangarRows.h"
#include "game/core/EventManager.h"
#include "game/exploration/RiskGlobal.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseShield);
ENGINE_REGISTER_CLASS(RhombusShield);
ENGINE_REGISTER_CLASS(LionShield);
ENGINE_REGISTER_CLASS(CloverShield);
ENGINE_REGISTER_CLASS(CrossShield);
ENGINE_REGISTER_CLASS(EnergyShield);
ENGINE_REGISTER_CLASS(ReverseCloverShield);

const char* ShieldTypeName(ShieldType type) {
    switch (type) {
        case ShieldType::RhombusShield: return "RhombusShield";
        case ShieldType::LionShield: return "LionShield";
        case ShieldType::CloverShield: return "CloverShield";
        case ShieldType::CrossShield: return "CrossShield";
        case ShieldType::EnergyShield: return "EnergyShield";
        case ShieldType::ReverseCloverShield: return "ReverseCloverShield";
    }
    // Init casts a row's number to ShieldType unchecked, so a value outside the six can occur and
    // callers have to allow for null.
    return nullptr;
}

BaseShield* AddShieldKind(engine::GameObject* go, ShieldType type) {
    switch (type) {
        case ShieldType::RhombusShield: return go->AddComponent<RhombusShield>();
        case ShieldType::LionShield: return go->AddComponent<LionShield>();
        case ShieldType::CloverShield: return go->AddComponent<CloverShield>();
        case ShieldType::CrossShield: return go->AddComponent<CrossShield>();
        case ShieldType::EnergyShield: return go->AddComponent<EnergyShield>();
        case ShieldType::ReverseCloverShield: return go->AddComponent<ReverseCloverShield>();
    }
    return nullptr;
}

void BaseShield::Init(const ShipShieldConfigData& data) {
    totalBlood = data.property;
    blood = data.property;
    type = static_cast<ShieldType>(data.type);
    // The effect child is optional: without it spark is null and a hit only pulses the ring.
    engine::Transform* effect = transform()->Find("hurtEffect");
    spark = effect ? effect->gameObject() : nullptr;
    if (engine::GameObject* s = spark.get()) s->SetActive(false);
}

void BaseShield::Update() {
    transform()->Rotate(glm::vec3(0, kTurnSpeed * engine::Time::deltaTime(), 0));
}

void BaseShield::Hurt(int32_t attack, const glm::vec3& effectPos) {
    // A broken ring waits for its removal at the end of the frame; later hits pass.
    if (mBroken) return;
    blood -= attack;
    HurtPut(effectPos);
    // With totalBlood 200 and blood 150 after the hit the event carries 0.75. A hit larger than
    // the health left gives a share below 0, and the test for 0 keeps the division valid.
    const float share = totalBlood != 0 ? static_cast<float>(blood) / static_cast<float>(totalBlood) : 0.0f;
    EventManager::Instance()->TriggerEvent(RiskEvent::EventUpdateShieldBlood, share);
    if (blood <= 0) {
        mBroken = true;
        Die();
    }
}

void BaseShield::HurtPut(const glm::vec3& effectPos) {
    if (effectPos != glm::vec3(0)) {
        if (engine::GameObject* s = spark.get()) {
            s->transform()->SetPosition(effectPos);
            s->SetActive(true);
        }
    }
    // A new hit takes over the pulse of the last one.
    engine::DOKill(transform());
    engine::Sequence pulse = engine::Tweens::NewSequence();
    // Both scales are absolute, so a pulse cut off at 1.6 still ends at 1 after the next one. The
    // target set on the sequence is what lets DOKill find it by this transform.
    pulse.Append(engine::DOScale(transform(), glm::vec3(2, 2, 2), 0.3f))
        .Append(engine::DOScale(transform(), glm::vec3(1, 1, 1), 0.3f))
        .SetTarget(transform());
}

void BaseShield::Die() {
    // The pulse must not go on scaling a transform that is about to be destroyed.
    engine::DOKill(transform());
    engine::Object::Destroy(gameObject());
}

}  // namespace game
