/*
 * Looks up the monster's record once on waking; an empty currMonster, or one without the
 * component, leaves proprety null and logs an error, so derived conditions must allow for null.
 */
#include "game/exploration/MonsterCondition.h"

#include "engine/core/Log.h"
#include "game/exploration/MonsterProprety.h"

namespace game {

void MonsterCondition::VisitFields(engine::Visitor& v) { v("currMonster", currMonster); }

void MonsterCondition::OnAwake() {
    engine::GameObject* go = currMonster.Value().get();
    proprety = go ? go->GetComponent<MonsterProprety>() : nullptr;
    if (!proprety) engine::Log::Error(Describe() + ": \"currMonster\" names no monster");
}

}  // namespace game
