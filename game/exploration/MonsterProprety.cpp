#include "game/exploration/MonsterProprety.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterProprety);

void MonsterProprety::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    engine::VisitEnumByName(v, "type", type,
                            {"StudMonster", "TurtleMonster", "ElectricEelMonster", "FireBrainMonster", "BoomMonster",
                             "SillyWaveMonster", "FleaMonster", "MagicStartMonster", "StartEelMonster"});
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
