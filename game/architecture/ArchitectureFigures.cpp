/*
 * Turns config rows and live architecture objects into display strings for two dialogs. For the
 * build dialog, BuildFiguresOf picks a config database by kind and formats its row "1"; the
 * technology kind takes its text from a live object instead. For the upgrade dialog,
 * UpLevelFiguresOf goes by the kind in the saved entry and compares the current and next level
 * held by the object itself. Lines that no helper fills keep their defaults and stay hidden.
 * Nothing is kept between calls, but the upgrade side needs an object whose level rows or
 * production figures are already filled in.
 */
#include "game/architecture/ArchitectureFigures.h"

#include <cstdio>

#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/ResEnum.h"

namespace game {

// Trailing zeros are dropped and the seventh digit is rounded: 1234567.8 gives "1234568". From
// 10000000 on the format turns to an exponent, so 12345678 gives "1.234568e+07". The longest
// result is well below the 32 bytes of the buffer.
std::string GeneralNumber(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

namespace {

// Null when the database is not there, so callers test the one pointer for both a missing database
// and a missing row.
template <class Db>
std::shared_ptr<typename Db::RowType> RowOne() {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    return db ? db->GetDataByKey("1") : nullptr;
}

// The leading true marks the line as shown; a default FigureLine is hidden. Without an icon
// argument the line gets -1.
FigureLine Line(std::string label, std::string value, int32_t icon = -1) {
    return {true, std::move(label), std::move(value), icon};
}

// Fits any database whose row has introduce, productionCount and productionTime. Without row "1"
// the result stays at its defaults: setDescription is false and both lines are hidden.
template <class Db>
BuildFigures Production(ResEnum res) {
    BuildFigures f;
    if (auto row = RowOne<Db>()) {
        f.setDescription = true;
        f.description = row->introduce;
        // The resource's enum number doubles as the icon number, so it must not be renumbered
        // apart from the icons.
        f.product = Line("生产效率：", GeneralNumber(ProductionPerMinute(row->productionCount, row->productionTime)) + "/分",
                         static_cast<int32_t>(res));
    }
    return f;
}

// The capacity goes into the storage line and leaves the product line hidden, the reverse of
// Production.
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

// Also the base for kinds with figures of their own: they take this result first and then add
// their lines to it.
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
            // Set even without an architecture of this kind, so the dialog then gets an empty
            // description rather than none.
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
                // This assignment replaces the whole of f, so it must come before the lines are
                // set. It reads the same row again for the description; the outer row supplies the
                // figure.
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
                // The rate takes the product line and the capacity the storage line, since this
                // kind both gathers and stores. The cast hands ProductionPerMinute a float time.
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
    // Reached only by a number outside the enumeration, for instance one cast from an integer; it
    // is treated like None.
    return f;
}

// RolledSteelProduct at stage 2 gives the model folder followed by "RolledSteelProduct/Level2". A
// type outside the enumeration has an empty name, which leaves "/Level2" right after the folder.
// The stage is not checked here.
std::string LevelPicturePath(ArchitectureType type, int32_t stage) {
    return std::string(BaseArchitecture::ModelFolder) + ArchitectureTypeName(type) + "/Level" + std::to_string(stage);
}

namespace {

// Marks the row as shown, like Line does for the build dialog. The strings must come fully
// formatted, units included.
CompareLine Compare(std::string title, std::string cur, std::string next, int32_t icon = -1) {
    return {true, std::move(title), std::move(cur), std::move(next), icon};
}
// For whole-number figures without a unit; 3 and 4 become "3" and "4" and go through the string
// overload.
CompareLine Compare(std::string title, int32_t cur, int32_t next, int32_t icon = -1) {
    return Compare(std::move(title), std::to_string(cur), std::to_string(next), icon);
}
// Keeps both sides of a comparison in the same format and unit.
std::string PerMinute(float value) { return GeneralNumber(value) + "/分"; }

// The rows of a kind with level rows; both hidden when a row is missing.
template <class Kind, class Make>
UpLevelFigures FromRows(BaseArchitecture* a, Make make) {
    UpLevelFigures f;
    // Set before the rows are tested, so the dialog still applies the result, with both rows
    // hidden, when the object has no next level row.
    f.changed = true;
    // The kind came from the saved entry, not from the object's class. If the two disagree the
    // cast gives null and the rows stay hidden.
    auto* kind = dynamic_cast<Kind*>(a);
    if (kind && kind->rows.curData && kind->rows.nextData) make(*kind->rows.curData, *kind->rows.nextData, f);
    return f;
}

// Takes the rates that the object already holds instead of its level rows, so they must be up to
// date before the dialog asks. An object of another class leaves the row hidden.
UpLevelFigures Production(BaseArchitecture* a, ResEnum res) {
    UpLevelFigures f;
    f.changed = true;
    if (auto* works = dynamic_cast<BaseProductArchitecture*>(a))
        f.tip1 = Compare("生产效率:", PerMinute(works->curProduction), PerMinute(works->nextProduction),
                         static_cast<int32_t>(res));
    return f;
}

// The generic lambda lets one body serve the three storage kinds, whose row types differ but all
// have accommodate.
template <class Kind>
UpLevelFigures Storage(BaseArchitecture* a, ResEnum res) {
    return FromRows<Kind>(a, [res](const auto& cur, const auto& next, UpLevelFigures& f) {
        f.tip1 = Compare("存储上限:", cur.accommodate, next.accommodate, static_cast<int32_t>(res));
    });
}

}  // namespace

UpLevelFigures UpLevelFiguresOf(BaseArchitecture* a) {
    // The default result has changed set to false, which tells the dialog to leave its rows alone.
    if (!a || !a->architectureInfo) return {};
    switch (a->architectureInfo->architectureType) {
        case ArchitectureType::MetalProduct: return Production(a, ResEnum::Spar);
        case ArchitectureType::TitaniumAlloyProduct: return Production(a, ResEnum::Titanium);
        case ArchitectureType::RolledSteelProduct: return Production(a, ResEnum::Steel);
        case ArchitectureType::TitaniumAlloyEnergized: return Storage<TitaniumEnergizedArchitecture>(a, ResEnum::Titanium);
        case ArchitectureType::MetalEnergized: return Storage<MetalEnergizedArchitecture>(a, ResEnum::Spar);
        case ArchitectureType::RolledSteelEnergized: return Storage<SteelEnergizedArchitecture>(a, ResEnum::Steel);
        case ArchitectureType::Workbench:
            return FromRows<WorkbenchArchitecture>(a, [](const auto& cur, const auto& next, UpLevelFigures& f) {
                f.tip1 = Compare("制造栏位:", cur.productionLocation, next.productionLocation);
            });
        case ArchitectureType::Counter:
            return FromRows<CounterArchitecture>(a, [](const auto& cur, const auto& next, UpLevelFigures& f) {
                f.tip1 = Compare("同时接受订单上限:", cur.ordeLimit, next.ordeLimit);
            });
        case ArchitectureType::Turret:
            return FromRows<TurretArchitecture>(a, [](const auto& cur, const auto& next, UpLevelFigures& f) {
                f.tip1 = Compare("攻击伤害:", cur.hurt, next.hurt);
                f.tip2 = Compare("攻击频率:", cur.attackSpeed, next.attackSpeed);
            });
        case ArchitectureType::Warehouse:
            return FromRows<WarehouseArchitecture>(a, [](const auto& cur, const auto& next, UpLevelFigures& f) {
                f.tip1 = Compare("物品存储上限:", cur.accommodate, next.accommodate);
                f.tip2 = Compare("特殊材料存储上限:", cur.specialAccommodate, next.specialAccommodate);
            });
        case ArchitectureType::MetalDivertor:
            return FromRows<MetalDivertorArchitecture>(a, [](const auto& cur, const auto& next, UpLevelFigures& f) {
                // One conversion for both levels, so the two rates are always worked out and
                // formatted alike.
                auto perMinute = [](const auto& row) {
                    return PerMinute(ProductionPerMinute(row.productionCount, static_cast<float>(row.productionTime)));
                };
                f.tip1 = Compare("矿石收集效率:", perMinute(cur), perMinute(next));
                f.tip2 = Compare("矿石存储上限:", cur.accommodate, next.accommodate);
            });
        case ArchitectureType::ExhibitionHallCounter:
            return FromRows<ExhibitionHallCounterArchitecture>(a, [](const auto& cur, const auto& next, UpLevelFigures& f) {
                f.tip1 = Compare("展出收益:", GeneralNumber(cur.addIncrement * 100.0f) + "%",
                                 GeneralNumber(next.addIncrement * 100.0f) + "%");
                f.tip2 = Compare("展出物品等级上限:", cur.showLevel, next.showLevel);
            });
        case ArchitectureType::ProductionUnits:
        case ArchitectureType::MaterialConverter: {
            // Unlike Technology below, these kinds report a change with both rows hidden, so that
            // rows from an architecture shown earlier do not stay on the dialog.
            UpLevelFigures f;
            f.changed = true;
            return f;
        }
        case ArchitectureType::Technology:
        case ArchitectureType::None: return {};
    }
    return {};
}

}  // namespace game
