#pragma once
// The saved war records: one per turret building, one per accumulator and
// one per pirate of a running wave, kept in the spacemen's saved record.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "game/config/ConfigEnums.h"

namespace game {

struct TurretInfo {
    BuildType type = BuildType::BuildEnergy;
    int32_t buildId = 0;
    int32_t level = 0;
    int32_t attack = 0;
    float blood = 0;
    float totalBlood = 0;
    float attackSpeed = 0;
    int32_t range = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("buildId", buildId);
        v("level", level);
        v("attack", attack);
        v("blood", blood);
        v("totalBlood", totalBlood);
        v("attackSpeed", attackSpeed);
        v("range", range);
    }
};

struct ElectricInfo {
    BuildType type = BuildType::BuildEnergy;
    int32_t buildId = 0;
    int32_t level = 0;
    float blood = 0;
    float totalBlood = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("buildId", buildId);
        v("level", level);
        v("blood", blood);
        v("totalBlood", totalBlood);
    }
};

struct EnemyInfo {
    // Counts the records made in this run.
    static inline int32_t sIdx = 0;

    int32_t idx = sIdx++;
    int32_t id = 0;
    std::string name;
    float blood = 0;
    float totalBlood = 0;
    float atk = 0;
    float moveSpeed = 0;
    int32_t atkDistance = 0;
    float atkInterval = 0;
    glm::vec3 spawnPos{0, 0, 0};
    glm::vec3 worldPos{0, 0, 0};

    void VisitFields(engine::Visitor& v) {
        v("idx", idx);
        v("id", id);
        v("name", name);
        v("blood", blood);
        v("totalBlood", totalBlood);
        v("atk", atk);
        v("moveSpeed", moveSpeed);
        v("atkDistance", atkDistance);
        v("atkInterval", atkInterval);
        v("spawnPos", spawnPos);
        v("worldPos", worldPos);
    }
};

}  // namespace game
