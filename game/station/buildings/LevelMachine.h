#pragma once
// The level-table hooks the machine buildings share: each copies its table on
// first use; the next row (level + 1) holds the next level's cost, time,
// experience and gate. Past the last row there is no next level: no data, no
// gate passed, no experience, no job.

#include <cstdint>
#include <memory>

#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/EnergyBuild.h"
#include "game/station/buildings/LevelRows.h"

namespace engine {
class Transform;
}

namespace game {

template <class Database>
class LevelMachine : public EnergyBuild {
public:
    using LevelRow = typename Database::RowType;

    void ReadXlsx() override { levelRows.Read(); }
    // The row of the current level, or null (unbuilt).
    const LevelRow* CurRow() {
        ReadXlsx();
        return levelRows.At(constructInfo->level);
    }
    // The row of the next level, or null past the table.
    const LevelRow* NextRow() {
        ReadXlsx();
        return levelRows.At(constructInfo->level + 1);
    }
    std::any GetData() override {
        const LevelRow* next = NextRow();
        return next ? std::any(next) : std::any();
    }
    bool LevelAchieved() override {
        const LevelRow* next = NextRow();
        if constexpr (requires { next->technologyUnlock; })
            return next && BuildGlobal::technologyLevel >= next->technologyUnlock;
        else
            return false;
    }
    int32_t GetExp() override {
        const LevelRow* next = NextRow();
        return next ? next->experience : 0;
    }
    void SendTask(Row info) override {
        ReadXlsx();
        if (!IsOwnRow(info)) return;
        const LevelRow* next = NextRow();
        if (!next) return;
        TaskInfo(next->buildExpendTime, next->expendGoods);
    }

protected:
    // The base announcement with the current level's experience.
    void AddCurrentExp() {
        const LevelRow* row = CurRow();
        EnergyBuild::AddExp(standPos.get(), row ? row->experience : 0);
    }

    LevelRows<Database> levelRows;
};

}  // namespace game
