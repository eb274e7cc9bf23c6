#pragma once
// Monster death effects from pools keyed by the kind's name + "DieEffect";
// an empty pool makes one from its template.

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/NormalSingleton.h"
#include "game/exploration/MonsterType.h"

namespace game {

class MonsterManager : public NormalSingleton<MonsterManager> {
public:
    static constexpr const char* DieEffectDir = "Prefabs/Level/MonsterDieEffect/";

    // "BoomMonsterDieEffect" for BoomMonster.
    static std::string DieEffectKey(MonsterType type);

    // An active effect named after its pool key; none (logged) without a template.
    engine::GameObject* GetDieEffect(MonsterType type);
    engine::GameObject* CreateDieEffect(MonsterType type);
    // Back to the pool named after the effect.
    void RecycleDieEffect(engine::GameObject* go);

private:
    friend class NormalSingleton<MonsterManager>;
    MonsterManager() = default;
};

}  // namespace game
