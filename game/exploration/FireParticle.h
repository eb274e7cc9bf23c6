#pragma once
// On the flame wingman's particles: every attack object they touch burns,
// at the flame wingman's researched attack a second for its template's
// burn time.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/exploration/FireWeapon.h"

namespace game {

class FireParticle : public engine::Behaviour {
public:
    bool isGetParams = false;
    FireWeaponData data;
    float attack = 0;

    // The engine's particle collision message, once per object touched.
    void OnParticleCollision(engine::GameObject* other);
};

}  // namespace game
