/*
 * Registers the record and the level marker, and passes the record's fields to a Visitor, those of
 * Behaviour first. The keys repeat the members' spelling, odd ones such as seeKRotateSpeed
 * included, so respelling a key here breaks its match with stored data.
 */
#include "game/exploration/MonsterProprety.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"
#include "game/exploration/MonsterType.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterProprety);
ENGINE_REGISTER_CLASS(RiskMonster);

void MonsterProprety::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    VisitMonsterType(v, "type", type);
    engine::VisitEnumByName(v, "attackType", attackType, {"Far", "Near"});
    v("blood", blood);
    v("totalBlood", totalBlood);
    v("atk", atk);
    v("attackTime", attackTime);
    v("attackOnceTime", attackOnceTime);
    v("lockRange", lockRange);
    v("skillTriggerRange", skillTriggerRange);
    v("attackRange", attackRange);
    v("seekSpeed", seekSpeed);
    v("seeKRotateSpeed", seeKRotateSpeed);
    v("attackRotateSpeed", attackRotateSpeed);
    v("wanderSpeed", wanderSpeed);
    v("searchnAngle", searchnAngle);
}

}  // namespace game
