#include "game/exploration/MonsterPool.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/res/ResManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterPool);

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
    return "";
}

void MonsterPool::Init() {
    static constexpr MonsterType kPooled[] = {MonsterType::StudMonster, MonsterType::FireBrainMonster,
                                              MonsterType::TurtleMonster, MonsterType::ElectricEelMonster,
                                              MonsterType::BoomMonster};
    engine::Ref<MonsterPool> self(this);
    for (MonsterType type : kPooled) {
        ResManager::Instance()->GetAssetByName<engine::PrefabAsset>(
            MonsterTypeName(type), [self, type](std::shared_ptr<engine::PrefabAsset> asset) {
                if (self && asset) self->monsterDic[type] = asset;
            });
    }
}

}  // namespace game
