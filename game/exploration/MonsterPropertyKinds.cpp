/*
 * Registers the kinds' records and passes the fields each one adds to a Visitor. Every override
 * calls its base first, so an ElectricEelProprety goes through MonsterProprety, then
 * ShooterProperty, then its own bulletCount. The other shooters and the turtle inherit their visit
 * unchanged.
 */
#include "game/exploration/MonsterPropertyKinds.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(StudProperty);
ENGINE_REGISTER_CLASS(TurtleProprety);
ENGINE_REGISTER_CLASS(FireBrainProprety);
ENGINE_REGISTER_CLASS(SillyWaveProperty);
ENGINE_REGISTER_CLASS(FleaProperty);
ENGINE_REGISTER_CLASS(MagicStarProperty);
ENGINE_REGISTER_CLASS(StartEelProperty);
ENGINE_REGISTER_CLASS(BoomProprety);
ENGINE_REGISTER_CLASS(ElectricEelProprety);

void StudProperty::VisitFields(engine::Visitor& v) {
    MonsterProprety::VisitFields(v);
    v("isTriggerDie", isTriggerDie);
    v("attackSpeed", attackSpeed);
}

void ShooterProperty::VisitFields(engine::Visitor& v) {
    MonsterProprety::VisitFields(v);
    v("bulletSpeed", bulletSpeed);
    v("bulletLife", bulletLife);
}

void ElectricEelProprety::VisitFields(engine::Visitor& v) {
    ShooterProperty::VisitFields(v);
    v("bulletCount", bulletCount);
}

}  // namespace game
