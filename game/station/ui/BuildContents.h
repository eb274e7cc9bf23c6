#pragma once
// The content blocks of the station's own buildings: seven read the next
// level's row of their level table, the technology building is gated by the
// civilisation level, and a floor has the single step of its config row.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/station/ui/BaseBuildUIContent.h"

namespace game {

// Whole seconds, halves to even.
int32_t RoundSeconds(float seconds);
// The count written as the cost label shows it.
void ShowCostText(engine::Text* label, int32_t count);
// The technology-building gate of a block: passes at `unlock` or above, else
// tells the player and turns the camera to the technology building.
bool TechnologyGate(BaseBuildUIContent& content, int32_t unlock);

// The blocks over a level table, keyed by level: the next step is the row of
// `info.level` + 1.
template <class Database>
class LevelTableContent : public BaseBuildUIContent {
public:
    using Row = typename Database::RowType;
    static inline std::shared_ptr<Database> sDataBase;
    std::shared_ptr<Row> nextData;

    void SetDataBase() override {
        if (sDataBase) return;
        sDataBase = ConfigManager::Instance().GetDatabase<Database>();
        if (sDataBase) sDataBase->Load();
    }
    void UpdateContent() override {
        nextData = sDataBase && info ? sDataBase->GetDataByKey(std::to_string(info->level + 1)) : nullptr;
        gameObject()->SetActive(nextData != nullptr);
        if (nextData) BaseBuildUIContent::UpdateContent();
        buildTotalTime = nextData ? RoundSeconds(nextData->buildExpendTime) : 0;
        WritePrice();
    }
    bool CheckGoods() override { return !nextData || BaseBuildUIContent::CheckGoods(nextData->expendGoods); }
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override {
        if (nextData) BaseBuildUIContent::ReturnBuildGoods(nextData->expendGoods);
    }
    void UpdateLevelText() override { SetText(levelText1, "LV" + std::to_string(Gate() + 1)); }
    void UpdateTimeText() override { SetText(timeText, std::to_string(RoundSeconds(nextData->buildExpendTime)) + "s"); }
    void UpdateMetalText() override { ShowCost(FirstCost()); }

protected:
    virtual int32_t Gate() const;
    int32_t FirstCost() const { return nextData->expendGoods.empty() ? 0 : nextData->expendGoods.front().count; }
    void ShowCost(int32_t count);
};

// The technology table gates by the civilisation level instead.
template <class Database>
int32_t LevelTableContent<Database>::Gate() const {
    if constexpr (requires(const Row& r) { r.technologyUnlock; })
        return nextData->technologyUnlock;
    else
        return nextData->worldLevel;
}

template <class Database>
bool LevelTableContent<Database>::CheckTechnologyLevel() {
    return !nextData || TechnologyGate(*this, Gate());
}

template <class Database>
void LevelTableContent<Database>::ShowCost(int32_t count) {
    ShowCostText(metalText.get(), count);
}

class GranaryContent : public LevelTableContent<GranaryConfigDatabase> {};
class BunkerContent : public LevelTableContent<BunkerConfigDatabase> {};
class RestRoomContent : public LevelTableContent<RestRoomConfigDatabase> {};
class MineFieldContent : public LevelTableContent<MineFieldConfigDatabase> {};
class GrazieryContent : public LevelTableContent<GrazieryConfigDatabase> {};
class AccumulatorContent : public LevelTableContent<AccumulatorConfigDatabase> {};

class CropContent : public LevelTableContent<CropConfigDatabase> {
public:
    bool CheckGoods() override;
    void ReturnBuildGoods() override;
    void UpdateMetalText() override;
    // The first build of field 0 costs nothing.
    bool IsFreeBuild() const;
};

class TechnologyContent : public LevelTableContent<TechnologyConfigDatabase> {
public:
    engine::Ref<engine::Text> levelText2;

    void Init() override;
    bool CheckTechnologyLevel() override;
    void UpdateLevelText() override;
};

class FloorContent : public BaseBuildUIContent {
public:
    void UpdateContent() override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override;
    void UpdateLevelText() override;
    void UpdateTimeText() override;
    void UpdateMetalText() override;

private:
    // The single build step of the floor's row, or none.
    const ExpendBuildInfo* Step() const;
};

}  // namespace game
