#include "game/architecture/ArchitectureFigures.h"

#include <cstdio>

#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/ResEnum.h"

namespace game {

std::string GeneralNumber(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

namespace {

template <class Db>
std::shared_ptr<typename Db::RowType> RowOne() {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    return db ? db->GetDataByKey("1") : nullptr;
}

FigureLine Line(std::string label, std::string value, int32_t icon = -1) {
    return {true, std::move(label), std::move(value), icon};
}

template <class Db>
BuildFigures Production(ResEnum res) {
    BuildFigures f;
    if (auto row = RowOne<Db>()) {
        f.setDescription = true;
        f.description = row->introduce;
        f.product = Line("生产效率：", GeneralNumber(ProductionPerMinute(row->productionCount, row->productionTime)) + "/分",
                         static_cast<int32_t>(res));
    }
    return f;
}

template <class Db>
BuildFigures Storage(ResEnum res) {
    BuildFigures f;
    if (auto row = RowOne<Db>()) {
        f.setDescription = true;
        f.description = row->introduce;
        f.storage = Line("存储上限：", std::to_string(row->accommodate), static_cast<int32_t>(res));
    }
    return f;
}

template <class Db>
BuildFigures DescriptionOnly() {
    BuildFigures f;
    if (auto row = RowOne<Db>()) {
        f.setDescription = true;
        f.description = row->introduce;
    }
    return f;
}

}  // namespace

BuildFigures BuildFiguresOf(ArchitectureType type, BaseArchitecture* first) {
    BuildFigures f;
    switch (type) {
        case ArchitectureType::Technology:
            f.setDescription = true;
            f.description = first ? first->GetDecText() : std::string();
            return f;
        case ArchitectureType::MetalProduct: return Production<MetalProductArchitectureConfigDatabase>(ResEnum::Spar);
        case ArchitectureType::TitaniumAlloyProduct:
            return Production<TitaniumProductArchitectureConfigDatabase>(ResEnum::Titanium);
        case ArchitectureType::RolledSteelProduct: return Production<SteelProductArchitectureConfigDatabase>(ResEnum::Steel);
        case ArchitectureType::TitaniumAlloyEnergized:
            return Storage<TitaniumEnergizedArchitectureConfigDatabase>(ResEnum::Titanium);
        case ArchitectureType::MetalEnergized: return Storage<MetalEnergizedArchitectureConfigDatabase>(ResEnum::Spar);
        case ArchitectureType::RolledSteelEnergized: return Storage<SteelEnergizedArchitectureConfigDatabase>(ResEnum::Steel);
        case ArchitectureType::Workbench:
            if (auto row = RowOne<WorkbenchArchitectureConfigDatabase>()) {
                f = DescriptionOnly<WorkbenchArchitectureConfigDatabase>();
                f.product = Line("制造栏位：", std::to_string(row->productionLocation));
            }
            return f;
        case ArchitectureType::Turret:
            if (auto row = RowOne<TurretArchitectureConfigDatabase>()) {
                f = DescriptionOnly<TurretArchitectureConfigDatabase>();
                f.product = Line("攻击伤害：", std::to_string(row->hurt));
                f.storage = Line("攻击频率：", std::to_string(row->attackSpeed) + "/秒");
            }
            return f;
        // These two show their own row's description, with no figures.
        case ArchitectureType::ProductionUnits: return DescriptionOnly<ProductionUnitsAritectureConfigDatabase>();
        case ArchitectureType::MaterialConverter: return DescriptionOnly<MaterialConverterArchitectureConfigDatabase>();
        case ArchitectureType::Warehouse:
            if (auto row = RowOne<WarehouseArchitectureConfigDatabase>()) {
                f = DescriptionOnly<WarehouseArchitectureConfigDatabase>();
                f.product = Line("物品存储上限：", std::to_string(row->accommodate));
                f.storage = Line("特殊材料存储上限：", std::to_string(row->specialAccommodate));
            }
            return f;
        case ArchitectureType::MetalDivertor:
            if (auto row = RowOne<MetalDivertorArchitectureConfigDatabase>()) {
                f = DescriptionOnly<MetalDivertorArchitectureConfigDatabase>();
                f.product = Line("矿石收集效率：",
                                 GeneralNumber(ProductionPerMinute(row->productionCount, static_cast<float>(row->productionTime))) + "/分");
                f.storage = Line("矿石存储上限：", std::to_string(row->accommodate));
            }
            return f;
        case ArchitectureType::Counter:
            if (auto row = RowOne<CounterArchitectureConfigDatabase>()) {
                f = DescriptionOnly<CounterArchitectureConfigDatabase>();
                f.product = Line("同时接受订单上限：", std::to_string(row->ordeLimit));
            }
            return f;
        case ArchitectureType::ExhibitionHallCounter:
            if (auto row = RowOne<ExhibitionHallCounterArchitectureConfigDatabase>()) {
                f = DescriptionOnly<ExhibitionHallCounterArchitectureConfigDatabase>();
                f.product = Line("提升收益：", GeneralNumber(row->addIncrement) + "%");
                f.storage = Line("展出物品等级上限：", std::to_string(row->showLevel));
            }
            return f;
        case ArchitectureType::None: return f;
    }
    return f;
}

}  // namespace game
