#pragma once
// The technology centre, the capacity and service kinds, and the factory
// that gives a district row the class of its kind.

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/architecture/ProductArchitecture.h"

namespace engine {
class GameObject;
}

namespace game {

// Its level is the player's technology level; a tap opens the task list.
class TechnologyArchitecture : public BaseArchitecture {
public:
    LevelRows<TechnologyArchitectureConfigDatabase> rows;

    void UpdateUserData() override;
    std::vector<GoodsInfo> GetExpendRes() override { return rows.nextData ? rows.nextData->expendGoods : std::vector<GoodsInfo>{}; }
    std::string GetDecText() override { return rows.curData ? rows.curData->introduce : std::string(); }
    void OnMouseClick() override;
    void ScaleCamera() override;
    engine::Routine ReturnCamera() override;
    void ClickCompleteBtnAfter() override;
    bool ISCanUpperLevel() override;
    // Model stage: -1 means the entry's level; never above 9.
    int32_t GetMaxLevel(int32_t level) override;
    engine::Routine WaitShowPreviewDlg();
};

// The three stores raise their resource's capacity by the level difference.
template <class Db, ResEnum Res>
class EnergizedArchitecture : public LevelArchitecture<Db> {
public:
    void ClickCompleteBtnAfter() override {
        auto& r = this->rows;
        RaiseCapacity(Res, (r.curData ? r.curData->accommodate : 0) - (r.lastData ? r.lastData->accommodate : 0));
    }
};

class MetalEnergizedArchitecture : public EnergizedArchitecture<MetalEnergizedArchitectureConfigDatabase, ResEnum::Spar> {};
class SteelEnergizedArchitecture : public EnergizedArchitecture<SteelEnergizedArchitectureConfigDatabase, ResEnum::Steel> {};
class TitaniumEnergizedArchitecture
    : public EnergizedArchitecture<TitaniumEnergizedArchitectureConfigDatabase, ResEnum::Titanium> {};

class CounterArchitecture : public LevelArchitecture<CounterArchitectureConfigDatabase> {
public:
    void ClickCompleteBtnAfter() override;
    void ScaleCamera() override;
    // The counter keeps no description of its own.
    std::string GetDecText() override { return {}; }
};

class WarehouseArchitecture : public LevelArchitecture<WarehouseArchitectureConfigDatabase> {
public:
    void ClickCompleteBtnAfter() override;
};

class WorkbenchArchitecture : public LevelArchitecture<WorkbenchArchitectureConfigDatabase> {
public:
    void ClickCompleteBtnAfter() override;
};

class ProductionUnitsAritecture : public LevelArchitecture<ProductionUnitsAritectureConfigDatabase> {
public:
    void ClickCompleteBtnAfter() override;
};

class MaterialConverterArchitecture : public LevelArchitecture<MaterialConverterArchitectureConfigDatabase> {
public:
    float curProduction = 0;
    float nextProduction = 0;

    void UpdateUserData() override;
    // A tap on the idle converter does nothing.
    void OnMouseClick() override {}
};

class TellurionArchitecture : public LevelArchitecture<TellurionArchitectureConfigDatabase> {
public:
    std::string GetDecText() override { return {}; }
};

// The kinds of the exhibition hall and the mine area: their level rows here,
// their own behaviour with those subsystems.
// A battery of the mine area: level 1 starts the raid countdown, and a
// completed build renews the guns.
class TurretArchitecture : public LevelArchitecture<TurretArchitectureConfigDatabase> {
public:
    void ClickCompleteBtnAfter() override;
    void DataInit() {
        if (rows.nextData) nextDataBuildExpendTime = rows.nextData->buildExpendTime;
    }
};
// The collector: level 1 opens the mine area and its material pile; the rows
// give the material per minute.
class MetalDivertorArchitecture : public LevelArchitecture<MetalDivertorArchitectureConfigDatabase> {
public:
    float curProduction = 0;
    float nextProduction = 0;

    void UpdateUserData() override;
    void DataInit();
    void ClickCompleteBtnAfter() override;
};
// A booth's counter: level 1 opens the booth, and its row's addIncrement
// scales the booth's coin awards.
class ExhibitionHallCounterArchitecture : public LevelArchitecture<ExhibitionHallCounterArchitectureConfigDatabase> {
public:
    // Never set: the counter produces nothing itself.
    float curProduction = 0;
    float nextProduction = 0;

    void ClickCompleteBtnAfter() override;
    engine::Routine ReturnCamera() override;
    // The factor of the booth's award; 0 without a row.
    float AddIncrement() const { return rows.curData ? rows.curData->addIncrement : 0.0f; }
};

// Adds the class of the kind to the object; None adds nothing and answers
// null; a value outside the kinds throws std::out_of_range ("type").
BaseArchitecture* AddArchitectureOfType(ArchitectureType type, engine::GameObject* go);

}  // namespace game
