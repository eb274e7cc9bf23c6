/*
 * Turns kinds into names and stores a kind by its name. MonsterTypeName is the one source of these
 * strings: the visitor builds its list from it, and pools and templates are looked up by it, so
 * changing a string affects all of them.
 */
#include "game/exploration/MonsterType.h"

#include "engine/core/EnumField.h"

namespace game {

const char* MonsterTypeName(MonsterType type) {
    switch (type) {
        case MonsterType::StudMonster: return "StudMonster";
        case MonsterType::TurtleMonster: return "TurtleMonster";
        case MonsterType::ElectricEelMonster: return "ElectricEelMonster";
        case MonsterType::FireBrainMonster: return "FireBrainMonster";
        case MonsterType::BoomMonster: return "BoomMonster";
        case MonsterType::SillyWaveMonster: return "SillyWaveMonster";
        case MonsterType::FleaMonster: return "FleaMonster";
        case MonsterType::MagicStartMonster: return "MagicStartMonster";
        case MonsterType::StartEelMonster: return "StartEelMonster";
    }
    // Reached for a value outside the enum, such as 9 cast to MonsterType.
    return "";
}

void VisitMonsterType(engine::Visitor& v, const char* key, MonsterType& type) {
    // The names stand in the order of the enum's values, 0 to 8, and a new kind has to be added at
    // the place of its value.
    engine::VisitEnumByName(
        v, key, type,
        {MonsterTypeName(MonsterType::StudMonster), MonsterTypeName(MonsterType::TurtleMonster),
         MonsterTypeName(MonsterType::ElectricEelMonster), MonsterTypeName(MonsterType::FireBrainMonster),
         MonsterTypeName(MonsterType::BoomMonster), MonsterTypeName(MonsterType::SillyWaveMonster),
         MonsterTypeName(MonsterType::FleaMonster), MonsterTypeName(MonsterType::MagicStartMonster),
         MonsterTypeName(MonsterType::StartEelMonster)});
}

}  // namespace game
