#pragma once
// The templates the level's spawners draw monsters from, loaded once at the
// end of the splash.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/assets/Asset.h"
#include "game/core/MonoSingleton.h"

namespace game {

enum class MonsterType : int32_t {
    StudMonster = 0,
    TurtleMonster = 1,
    ElectricEelMonster = 2,
    FireBrainMonster = 3,
    BoomMonster = 4,
    SillyWaveMonster = 5,
    FleaMonster = 6,
    MagicStartMonster = 7,
    StartEelMonster = 8,
};

const char* MonsterTypeName(MonsterType type);

class MonsterPool : public MonoSingleton<MonsterPool> {
public:
    std::map<MonsterType, std::shared_ptr<engine::PrefabAsset>> monsterDic;

    // Asks for the five pooled kinds' templates; each lands in monsterDic as it arrives.
    void Init();
};

}  // namespace game
