#pragma once
// The ranged attack shared by the flea, the magic star, the silly wave and
// the star eel: an attack animation of 0.5 s, and from its firing frame one
// bullet per point of the bullet point group.

#include "engine/core/Routine.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/MonsterPropertyKinds.h"

namespace game {

class RangedMonster : public BaseMonster, public engine::ICollisionHandler {
public:
    // The group of bullet points; each child fires along its own axis.
    engine::Ref<engine::Transform> bulletPointList;

    void Init() override;
    void Update() override;
    void Attack() override;
    void LaunchBullet() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    // The child that flashes when hit.
    virtual const char* FlashChild() const = 0;
    // The kind's record, for the bullets' speed.
    virtual ShooterProperty* KindProperty() const = 0;
    // The group is found by name, unless the template sets it.
    virtual bool FindsBulletPoints() const { return true; }

private:
    engine::Routine AttackAnimation();
};

}  // namespace game
