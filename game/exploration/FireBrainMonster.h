#pragma once
// The fire brain: shoots one bullet along its heading on its own cooldown.

#include "engine/physics/Contacts.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/MonsterPropertyKinds.h"

namespace game {

class FireBrainMonster : public BaseMonster, public engine::ICollisionHandler {
public:
    engine::Ref<FireBrainProprety> fireBrainProperty;
    // Its own cooldown: the fire brain does not use curAttackTime.
    float recodeAttackTime = 0;
    engine::Ref<engine::Transform> bulletPoint;

    void Init() override;
    void Update() override;
    void Attack() override;
    void LaunchBullet() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
