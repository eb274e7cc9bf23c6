#pragma once
// The templates the level's spawners draw monsters from, loaded once at the
// end of the splash.

#include <glm/glm.hpp>
#include <map>
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "game/core/MonoSingleton.h"
#include "game/exploration/MonsterType.h"

namespace game {

class MonsterPool : public MonoSingleton<MonsterPool> {
public:
    std::map<MonsterType, std::shared_ptr<engine::PrefabAsset>> monsterDic;

    // Asks for the five pooled kinds' templates; each lands in monsterDic as it arrives.
    void Init();
    // An active monster of the kind at pos, from the pool under the kind's
    // name or made from its template; none, with a log line, for a kind
    // without a template.
    engine::GameObject* AcquireMonster(MonsterType type, const glm::vec3& pos);
    // Back to the pool of its record's kind.
    void RecycleMonster(engine::GameObject* go);
};

}  // namespace game
