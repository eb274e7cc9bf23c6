// Rules that keep the game winnable rather than well-formed: every main-line
// target can be reached at its technology level, no gate stands above the
// highest level, every resource a task or an order asks for has a source by
// then, and the ids one table hands another exist.

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "tools/tables/TableRules.h"

namespace tools {

using namespace game;
using namespace rules;

namespace {

using AT = ArchitectureType;
// The station's maps and the task arguments use plain integers, so enum values are converted here
// once instead of at each use.
constexpr int32_t Kind(AT t) { return static_cast<int32_t>(t); }

// The blueprints the tutorial itself unlocks: the first customer's and the paper guide's.
constexpr int32_t kTutorialGoods[] = {1100, 2100};
// Exploration needs this district cover open.
constexpr int32_t kExplorationCover = 6;

// What the station offers at each technology level, from the district, level,
// cover, converter, exploration and goods tables.
class Station {
public:
    // Copies what the queries need into maps: the unlock ladder per architecture kind, the covers
    // and the placed rows. If one of the four basic tables is absent it stops early and ok stays
    // false; the maps are then empty, so callers must test ok before trusting an answer about
    // reachability.
    explicit Station(const TableValidator& v) : mV(v) {
        const auto* tech = v.Table<TechnologyArchitectureConfigDatabase>();
        ok = tech && v.Table<TechnologyDistrictConfigDatabase>() && v.Table<LiveDistrictConfigDatabase>() &&
             v.Table<UnlockDistrictConfigDatabase>();
        if (!ok) return;
        // Rows count from level 0, so a table of 31 rows gives the highest level 30.
        maxTech = tech->GetCount() - 1;
        // Only the length of this ladder is used, for HighestLevel. The zeros are never asked for,
        // because NeededTech answers for the technology centre before it looks at the ladders.
        mLevels[Kind(AT::Technology)].assign(static_cast<size_t>(tech->GetCount()), 0);
        // A kind without a line here has no entry in mLevels, so HighestLevel gives -1 for it and
        // the task checks treat it as unknown.
        Ladder<CounterArchitectureConfigDatabase>(AT::Counter);
        Ladder<ExhibitionHallCounterArchitectureConfigDatabase>(AT::ExhibitionHallCounter);
        Ladder<MaterialConverterArchitectureConfigDatabase>(AT::MaterialConverter);
        Ladder<MetalDivertorArchitectureConfigDatabase>(AT::MetalDivertor);
        Ladder<MetalEnergizedArchitectureConfigDatabase>(AT::MetalEnergized);
        Ladder<MetalProductArchitectureConfigDatabase>(AT::MetalProduct);
        Ladder<ProductionUnitsAritectureConfigDatabase>(AT::ProductionUnits);
        Ladder<SteelEnergizedArchitectureConfigDatabase>(AT::RolledSteelEnergized);
        Ladder<SteelProductArchitectureConfigDatabase>(AT::RolledSteelProduct);
        Ladder<TitaniumEnergizedArchitectureConfigDatabase>(AT::TitaniumAlloyEnergized);
        Ladder<TitaniumProductArchitectureConfigDatabase>(AT::TitaniumAlloyProduct);
        Ladder<TurretArchitectureConfigDatabase>(AT::Turret);
        Ladder<WarehouseArchitectureConfigDatabase>(AT::Warehouse);
        Ladder<WorkbenchArchitectureConfigDatabase>(AT::Workbench);
        // emplace keeps the first row if a cover id appears twice.
        for (auto [row, line] : v.Rows<UnlockDistrictConfigDatabase>()) mCovers.emplace(row->id, row->technologyUnlock);
        // Both districts go into one list, since the queries only ask for the kind and not for the
        // district. The pointers refer to rows held by the tables, which must stay loaded while
        // the station is in use.
        for (auto [row, line] : v.Rows<TechnologyDistrictConfigDatabase>()) mPlaced.push_back(row);
        for (auto [row, line] : v.Rows<LiveDistrictConfigDatabase>()) mPlaced.push_back(row);
    }

    bool ok = false;
    int32_t maxTech = 0;

    // A cover id without a row counts as closed, so architectures under it are never placeable.
    bool CoverOpen(int32_t cover, int32_t tech) const {
        auto it = mCovers.find(cover);
        return it != mCovers.end() && it->second <= tech;
    }

    // Architectures of the kind that are unlocked, and under an open cover, at `tech`.
    int32_t Placeable(int32_t kind, int32_t tech) const {
        int32_t n = 0;
        // The whole condition is a bool that adds 0 or 1. A row unlocked at level 2 under a cover
        // that opens at level 5 first counts at technology level 5.
        for (const auto* row : mPlaced)
            n += row->architectureType == kind && row->technologyUnlock <= tech && CoverOpen(row->unlockDistrict, tech);
        return n;
    }

    // The last level of the kind's table; -1 without a table.
    int32_t HighestLevel(int32_t kind) const {
        auto it = mLevels.find(kind);
        return it == mLevels.end() ? -1 : static_cast<int32_t>(it->second.size()) - 1;
    }

    // The technology level that a level of the kind needs. The technology
    // centre's level is the technology level; a first build needs only the unlock.
    int32_t NeededTech(int32_t kind, int32_t level) const {
        // The last line indexes the ladder unchecked and uses at, which throws for an unknown
        // kind. Callers therefore pass a kind with a ladder and a level no higher than
        // HighestLevel.
        if (kind == Kind(AT::Technology)) return level;
        if (level <= 1) return 0;
        return mLevels.at(kind)[static_cast<size_t>(level)];
    }

    // The highest level an architecture of the kind can reach at `tech`.
    int32_t MaxLevel(int32_t kind, int32_t tech) const {
        int32_t top = HighestLevel(kind);
        // Levels are gained one at a time, so the climb ends at the first one that is out of
        // reach. If the levels 2, 3 and 4 unlock at technology 1, 3 and 6, technology level 3
        // allows level 3. A higher level with a lower unlock behind such a stop doesn't count.
        int32_t level = 0;
        while (level < top && NeededTech(kind, level + 1) <= tech) ++level;
        return level;
    }

    int32_t ProductionUnitsLevel(int32_t tech) const {
        // Without a placeable unit the ladder means nothing: level 1 would look reachable, as a
        // first build needs no technology of its own.
        return Placeable(Kind(AT::ProductionUnits), tech) > 0 ? MaxLevel(Kind(AT::ProductionUnits), tech) : 0;
    }

    bool Explorable(int32_t tech) const {
        // The cover is the first gate, because an open level can't be flown to while exploration
        // itself is closed.
        if (!CoverOpen(kExplorationCover, tech)) return false;
        for (auto [row, line] : mV.Rows<LevelConfigDatabase>())
            if (row->scienveLevel <= tech) return true;
        return false;
    }

    // Why the resource (a wallet id, goods included) cannot be had over and
    // over at `tech`; empty when it can. Coins, diamonds, paper chips, stamina
    // and sweep tickets are not asked about.
    std::string Missing(int32_t res, int32_t tech, int depth = 0) const {
        // Goods take their own path, which comes back here for their ingredients. The depth is
        // handed along only on that path, to bound the recursion.
        if (IsGoodsId(res)) return MissingGoods(res, tech, depth);
        auto producer = [&](AT kind) { return Placeable(Kind(kind), tech) > 0; };
        bool found = true;
        // Looks for a building that makes the resource. Magnesium has none, so only the converter
        // or an exploration reward can supply it. Resources not listed here return at once as
        // available.
        switch (static_cast<ResEnum>(res)) {
            case ResEnum::Steel: found = producer(AT::RolledSteelProduct); break;
            case ResEnum::Spar: found = producer(AT::MetalProduct); break;
            case ResEnum::Titanium: found = producer(AT::TitaniumAlloyProduct); break;
            case ResEnum::Magnesium: found = false; break;
            case ResEnum::ConverterMaterial: found = producer(AT::MetalDivertor); break;
            default: return "";
        }
        // One source is enough. The building was asked first, being the cheapest test; the
        // converter may call Missing again and exploration walks the level rows.
        if (found || Converts(res, tech) || Explores(res, tech)) return "";
        return "resource " + Str(res) + " has no producer, converter row or exploration reward at technology level " +
               Str(tech);
    }

private:
    // Appends the unlocks in row order, so the index in the vector is the level. NeededTech relies
    // on that.
    template <class T>
    void Ladder(AT kind) {
        auto& unlock = mLevels[Kind(kind)];
        for (auto [row, line] : mV.Rows<T>()) unlock.push_back(row->technologyUnlock);
    }

    bool Converts(int32_t res, int32_t tech) const {
        // This must come first. The converter runs on this material, so asking whether the
        // converter can make it would call Missing for it, which calls Converts again, without
        // end.
        if (res == static_cast<int32_t>(ResEnum::ConverterMaterial)) return false;
        // The converter has to be built and its input has to be available; a converter row alone
        // is no source.
        if (Placeable(Kind(AT::MaterialConverter), tech) == 0 ||
            !Missing(static_cast<int32_t>(ResEnum::ConverterMaterial), tech).empty())
            return false;
        for (auto [row, line] : mV.Rows<MaterialConverterConfigDatabase>())
            if (row->materialConverterInfo.type == res) return true;
        return false;
    }

    bool Explores(int32_t res, int32_t tech) const {
        if (!CoverOpen(kExplorationCover, tech)) return false;
        for (auto [row, line] : mV.Rows<LevelConfigDatabase>())
            if (row->scienveLevel <= tech)
                for (const auto& g : row->rewardGoods)
                    if (g.type == res && g.count > 0) return true;
        return false;
    }

    std::string MissingGoods(int32_t id, int32_t tech, int depth) const {
        const auto* goods = mV.Table<GoodsConfigDatabase>();
        // Without a goods table nothing can be claimed about the goods, so they pass.
        if (!goods) return "";
        auto row = goods->GetDataByKey(Str(id));
        if (!row) return "goods " + Str(id) + " has no GoodsConfig row";
        int32_t units = ProductionUnitsLevel(tech);
        // The blueprint's level is compared with what the units reach at this technology level:
        // goods with lv 4 fail while the units stop at 3. As units are 0 when none can be placed,
        // goods with lv 1 fail then as well.
        if (row->lv > units)
            return "goods " + Str(id) + " needs production units level " + Str(row->lv) +
                   ", which technology level " + Str(tech) + " does not reach (it reaches " + Str(units) + ")";
        // Goods may cost other goods, and a cycle among them would never end. Ingredients are
        // followed for depths 0 to 2; goods met deeper than that have had their row and level
        // checked and count as available.
        if (depth > 2) return "";
        for (const auto& c : row->cost) {
            if (c.count <= 0) continue;
            // The reason of the ingredient is put inside the one for the goods, so the message
            // shows the chain down to the resource that lacks a source.
            std::string why = Missing(c.type, tech, depth + 1);
            if (!why.empty()) return "goods " + Str(id) + " costs resource " + Str(c.type) + ", and " + why;
        }
        return "";
    }

    // A reference, so the validator must outlive the station. Some queries go back to it for
    // level, converter and goods rows.
    const TableValidator& mV;
    std::map<int32_t, std::vector<int32_t>> mLevels;  // kind -> technologyUnlock by level
    std::map<int32_t, int32_t> mCovers;               // cover id -> technologyUnlock
    std::vector<const ArchitectureConfigData*> mPlaced;
};

// A missing or non-integer argument reads as 0. A task without a count therefore asks for 0 and
// can't exceed what is on offer.
int64_t ArgInt(const engine::Json& args, const char* key) {
    return IntMember(args, key) ? args[key].get<int64_t>() : 0;
}

std::string KindText(int32_t kind) { return "architecture kind " + Str(kind); }

// Takes each main-line task at its own technology level and compares the target with what the
// station offers by then. The arguments share their names across task types but differ in meaning,
// so the switch decides how they are read.
void MainTaskTargets(TableValidator& v, const Station& s) {
    using T = MainTaskConfigDatabase;
    for (auto [row, line] : v.Rows<T>()) {
        int32_t tech = row->technologyLevel;
        if (tech < 1 || tech > s.maxTech) {
            v.Add<T>(line, "task-level",
                     "technologyLevel " + Str(tech) + " is never the current level (1 to " + Str(s.maxTech) + ")");
            // The station's answers for a level outside the range would say nothing about the
            // game, so the target isn't checked.
            continue;
        }
        auto args = JsonObject(row->args);
        if (!args) continue;  // reported by the task rules
        // An architecture kind for the build and upgrade tasks, a resource or goods id for the
        // collecting task.
        auto kind = static_cast<int32_t>(ArgInt(*args, "type"));
        int64_t count = ArgInt(*args, "count");
        auto fail = [&](const std::string& why) {
            v.Add<T>(line, "task-reachable", "the target cannot be reached at technology level " + Str(tech) + ": " + why);
        };
        bool knownKind = s.HighestLevel(kind) >= 0;
        switch (static_cast<TaskType>(row->type)) {
            case TaskType::BuildTask: {
                if (!knownKind) break;
                // The technology centre counts as exactly one, whatever the district rows say.
                // With a count of 3 and 2 placeable, the task is reported.
                int32_t placeable = kind == Kind(AT::Technology) ? 1 : s.Placeable(kind, tech);
                if (count > placeable)
                    fail(Str(count) + " built of " + KindText(kind) + ", but the districts open " + Str(placeable) + " by then");
                break;
            }
            case TaskType::UpLevelCountTask: {
                // Upper bound of the levels that can be gained: architectures times their highest
                // level, summed over the kinds. Four of a kind that reach level 3 give 12. The
                // kind None means that gains anywhere count, so the sum then runs over all kinds
                // with a ladder. The 64-bit product can't overflow.
                int64_t gains = 0;
                for (int32_t k = 0; k <= Kind(AT::ExhibitionHallCounter); ++k) {
                    if (kind != Kind(AT::None) && k != kind) continue;
                    if (s.HighestLevel(k) < 0) continue;
                    gains += k == Kind(AT::Technology) ? 1 : int64_t{s.Placeable(k, tech)} * s.MaxLevel(k, tech);
                }
                if (count > gains) fail(Str(count) + " levels gained, but at most " + Str(gains) + " can be");
                break;
            }
            case TaskType::UpLevelTask: {
                if (!knownKind) break;
                int64_t level = ArgInt(*args, "level");
                int32_t top = s.HighestLevel(kind);
                int32_t placeable = kind == Kind(AT::Technology) ? 1 : s.Placeable(kind, tech);
                // The order protects the calls below: NeededTech indexes the ladder, so a level
                // beyond its end must be caught first. Only when the level itself can be reached
                // is the number of architectures compared, so a task gets one finding at most
                // here.
                if (level > top) {
                    fail("level " + Str(level) + " of " + KindText(kind) + ", whose level table stops at " + Str(top));
                } else if (level > s.MaxLevel(kind, tech)) {
                    fail("level " + Str(level) + " of " + KindText(kind) + " needs technology level " +
                         Str(s.NeededTech(kind, static_cast<int32_t>(level))));
                } else if (count > placeable) {
                    fail(Str(count) + " of " + KindText(kind) + ", but the districts open " + Str(placeable) + " by then");
                }
                break;
            }
            case TaskType::CollectResources: {
                static const std::set<int32_t> reported = {0, 2, 3, 4, 5, 6};
                // Such a task would stay open even with the resource in plenty, because no gain of
                // it is reported. Asking for a source would be beside the point, hence the break.
                if (!IsGoodsId(kind) && !reported.count(kind)) {
                    v.Add<T>(line, "never-completes",
                             "the wallet reports gains of coin, steel, spar, titanium, magnesium, converter material "
                             "and made goods only, not of resource " + Str(kind));
                    break;
                }
                std::string why = s.Missing(kind, tech);
                if (!why.empty()) fail(why);
                break;
            }
            case TaskType::RiskLevel: {
                int64_t small = ArgInt(*args, "level");
                if (!s.CoverOpen(kExplorationCover, tech)) {
                    fail("exploration needs district cover " + Str(kExplorationCover) + " open");
                } else if (small == -1) {
                    if (!s.Explorable(tech)) fail("no level of LevelConfig opens by then");
                } else {
                    const auto* levels = v.Table<LevelConfigDatabase>();
                    // The key is built with the big index 1, so a task level of 4 looks up 1_4.
                    // Without a level table the pointer is null and both checks below are skipped.
                    auto level = levels ? levels->GetDataByKey("1_" + Str(small)) : nullptr;
                    if (levels && !level) fail("the level 1_" + Str(small) + " has no LevelConfig row");
                    if (level && level->scienveLevel > tech)
                        fail("the level 1_" + Str(small) + " opens at technology level " + Str(level->scienveLevel));
                }
                break;
            }
            case TaskType::UnlockDrawing: {
                int64_t unlockable = 0;
                // Counts goods whose lv the units reach at this technology level. Without the
                // goods table the sum stays 0, so the table is asked for before comparing.
                for (auto [goods, goodsLine] : v.Rows<GoodsConfigDatabase>()) unlockable += goods->lv <= s.ProductionUnitsLevel(tech);
                if (v.Table<GoodsConfigDatabase>() && count > unlockable)
                    fail(Str(count) + " blueprints, but " + Str(unlockable) + " can be unlocked by then");
                break;
            }
            default: break;
        }
    }
}

// Main-line orders are held to the tutorial's goods; random orders are checked against the
// station. Both look at resEnum and at the entries of orderRes.
void OrderGoods(TableValidator& v, const Station& s) {
    using T = OrderConfigDatabase;
    bool first = true;
    for (auto [row, line] : v.Rows<T>()) {
        std::vector<int32_t> asked = {row->resEnum};
        for (const auto& g : row->orderRes) asked.push_back(g.type);
        if (row->orderMode == static_cast<int32_t>(OrderModeEnum::Mainline)) {
            for (int32_t id : asked)
                if (std::find(std::begin(kTutorialGoods), std::end(kTutorialGoods), id) == std::end(kTutorialGoods))
                    v.Add<T>(line, "mainline-goods",
                             "a main-line order cannot be refused, so it asks only for the goods the tutorial unlocks "
                             "(1100, 2100), not " + Str(id));
            // Only the first main-line row in file order is bound to 1100; later ones may ask for
            // either tutorial goods.
            if (first && row->resEnum != kTutorialGoods[0])
                v.Add<T>(line, "mainline-goods", "the first main-line order is the tutorial's first making: goods 1100");
            first = false;
        } else if (row->orderMode == static_cast<int32_t>(OrderModeEnum::Random) && !row->scienceLevel.empty()) {
            // The earliest level is the hardest case: what the station offers only grows with the
            // technology level, so goods available here are available later too. A start of 0 is
            // raised to 1, the lowest level a player has.
            int32_t from = std::max(row->scienceLevel.front(), 1);
            if (from > s.maxTech) {
                v.Add<T>(line, "gate", "scienceLevel starts above the highest technology level " + Str(s.maxTech));
                continue;
            }
            for (int32_t id : asked) {
                std::string why = s.Missing(id, from);
                if (!why.empty()) {
                    v.Add<T>(line, "order-reachable",
                             "the order comes from technology level " + Str(from) + ", but " + why);
                    // One reason per order is enough; resEnum often appears in orderRes again and
                    // would give the same message twice.
                    break;
                }
            }
        }
    }
}

// A gate equal to the highest level passes, as that level can still be reached.
template <class T>
void GateAtMost(TableValidator& v, int32_t line, const char* field, int32_t value, int32_t highest, const char* what) {
    if (value > highest)
        v.Add<T>(line, "gate", std::string(field) + " " + Str(value) + " is above the highest " + what + " " + Str(highest));
}

template <class T>
void ArchitectureGates(TableValidator& v, const Station& s) {
    for (auto [row, line] : v.Rows<T>())
        GateAtMost<T>(v, line, "technologyUnlock", row->technologyUnlock, s.maxTech, "technology level");
}

void Gates(TableValidator& v, const Station& s) {
    // The three tables name the field alike and share one template. The tables below use other
    // field names or conditions.
    ArchitectureGates<TechnologyDistrictConfigDatabase>(v, s);
    ArchitectureGates<LiveDistrictConfigDatabase>(v, s);
    ArchitectureGates<UnlockDistrictConfigDatabase>(v, s);
    for (auto [row, line] : v.Rows<LevelConfigDatabase>())
        GateAtMost<LevelConfigDatabase>(v, line, "scienveLevel", row->scienveLevel, s.maxTech, "technology level");
    for (auto [row, line] : v.Rows<LimitTimeConfigDatabase>()) {
        // showTarget is a technology level only for showType 0, so other rows are left out.
        if (row->showType != 0) continue;
        GateAtMost<LimitTimeConfigDatabase>(v, line, "showTarget", row->showTarget, s.maxTech, "technology level");
        if (row->showTarget < 2)
            v.Add<LimitTimeConfigDatabase>(line, "gate", "showTarget " + Str(row->showTarget) +
                                                             " is never reached by a technology upgrade (2 and up)");
    }
}

// The highest level a station machine reaches: its building row's bestLevel,
// within its level table; -1 when there is no such building.
template <class Table>
int32_t MachineTop(const TableValidator& v, MachineType machine) {
    const auto* table = v.Table<Table>();
    // Starts at -1, so a machine without a building row keeps -1 and callers take that as no such
    // building. If several rows share the machine type, the highest bestLevel counts.
    int32_t top = -1;
    for (auto [row, line] : v.Rows<EnergyBuildingConfigDatabase>())
        if (row->machineType == static_cast<int32_t>(machine)) top = std::max(top, row->bestLevel);
    // The shorter of the two limits wins: a bestLevel of 20 with 16 table rows gives 15. Without a
    // level table the building's own value stands.
    return table ? std::min(top, table->GetCount() - 1) : top;
}

template <class T>
void ResearchUnlocks(TableValidator& v, int32_t roomTop, const char* room) {
    // Without the room there is no level to compare with, and a top of -1 would report every row.
    if (roomTop < 0) return;
    for (auto [row, line] : v.Rows<T>())
        if (row->unlock > roomTop)
            v.Add<T>(line, "research-unlock",
                     "unlock " + Str(row->unlock) + " is above the " + room + "'s highest level " + Str(roomTop));
}

template <class T>
void LabGate(TableValidator& v, int32_t labTop) {
    for (auto [row, line] : v.Rows<T>()) {
        // Chosen at compile time by the fields the row type has, so the branches that don't fit a
        // type are never compiled for it. Types with build entries come first and use entry 0, the
        // one for the first build; a row with an empty list is skipped.
        if constexpr (requires { row->expendBuildInfo; }) {
            if (!row->expendBuildInfo.empty())
                GateAtMost<T>(v, line, "expendBuildInfo[0].technologyLevel", row->expendBuildInfo.front().technologyLevel,
                              labTop, "research lab level");
        } else if constexpr (requires { row->technologyUnlock; }) {
            GateAtMost<T>(v, line, "technologyUnlock", row->technologyUnlock, labTop, "research lab level");
        } else {
            GateAtMost<T>(v, line, "technologyLevel", row->technologyLevel, labTop, "research lab level");
        }
    }
}

// A new game's civilisation level; nothing in the game raises it.
constexpr int32_t kCivilisationLevel = 0;

// The highest level the research lab reaches: its building's, below the
// first level whose row asks for more civilisation than the player has, or
// for a level WorldConfig lacks (the lab's next level waits for it).
int32_t LabTop(TableValidator& v) {
    using T = TechnologyConfigDatabase;
    int32_t top = MachineTop<T>(v, MachineType::Technology);
    const auto* world = v.Table<WorldConfigDatabase>();
    // Without WorldConfig the highest level is unknown, and the largest integer keeps the
    // reference part of the test from firing.
    const int32_t highest = world ? world->GetCount() - 1 : INT32_MAX;
    for (auto [row, line] : v.Rows<T>()) {
        const int32_t asked = row->worldLevel;
        // A row must satisfy both limits. With the civilisation level at 0, only rows that ask for
        // 0 pass.
        if (asked >= 0 && asked <= std::min(highest, kCivilisationLevel)) continue;
        std::string why = asked < 0 || asked > highest
                              ? "worldLevel " + Str(asked) + " is no civilisation level (0 to " + Str(highest) +
                                    " in WorldConfig)"
                              : "worldLevel " + Str(asked) + " is above the civilisation level " +
                                    Str(kCivilisationLevel) + ", which nothing raises";
        if (asked > kCivilisationLevel) {
            why += ": the research lab never reaches level " + Str(row->level) + " or any above it";
            // If the row of level 3 asks for too much, the lab stops at 2. The minimum keeps the
            // lowest such stop whatever the row order. A negative worldLevel is reported but
            // doesn't lower the top, because no waiting for a higher civilisation follows from it.
            top = std::min(top, row->level - 1);
        }
        v.Add<T>(line, "gate", why);
    }
    return top;
}

// Station machines, the ship and the research rooms gate on the research lab's level.
void LabGates(TableValidator& v) {
    // Computed once before the gates, so the tables below are measured against the level the lab
    // really reaches and not against the length of its table.
    int32_t labTop = LabTop(v);
    if (labTop < 0) return;
    LabGate<ShipConfigDatabase>(v, labTop);
    LabGate<EnergyBuildingConfigDatabase>(v, labTop);
    LabGate<CropBuildingConfigDatabase>(v, labTop);
    LabGate<FloorBuildingConfigDatabase>(v, labTop);
    LabGate<AccumulatorConfigDatabase>(v, labTop);
    LabGate<BunkerConfigDatabase>(v, labTop);
    LabGate<CropConfigDatabase>(v, labTop);
    LabGate<GranaryConfigDatabase>(v, labTop);
    LabGate<GrazieryConfigDatabase>(v, labTop);
    LabGate<MineFieldConfigDatabase>(v, labTop);
    LabGate<RestRoomConfigDatabase>(v, labTop);
    LabGate<TurretConfigDatabase>(v, labTop);
    LabGate<WeaponConfigDatabase>(v, labTop);
    LabGate<ShieldConfigDatabase>(v, labTop);
}

void Research(TableValidator& v) {
    // Weapon and shield research each wait for their own room, so the top is taken per machine
    // type.
    ResearchUnlocks<ShipWeaponConfigDatabase>(v, MachineTop<WeaponConfigDatabase>(v, MachineType::Weapon), "wingman lab");
    ResearchUnlocks<ShipShieldConfigDatabase>(v, MachineTop<ShieldConfigDatabase>(v, MachineType::Shield), "shield lab");
}

// One level of a machine's table, as its build entries must repeat it.
struct MachineLevel {
    float time;
};

template <class T>
std::vector<MachineLevel> MachineLevels(const TableValidator& v) {
    // Row order again stands for the level, so the index is the level whose time is stored.
    std::vector<MachineLevel> out;
    for (auto [row, line] : v.Rows<T>()) out.push_back({row->buildExpendTime});
    return out;
}

std::optional<std::vector<MachineLevel>> MachineTable(const TableValidator& v, int32_t machineType) {
    // The pointers passed in are null and never read; they only carry the table type into the
    // lambda. An absent table gives nullopt, which differs from a table with no rows.
    auto of = [&](auto* table) -> std::optional<std::vector<MachineLevel>> {
        using Table = std::remove_cv_t<std::remove_pointer_t<decltype(table)>>;
        if (!v.Table<Table>()) return std::nullopt;
        return MachineLevels<Table>(v);
    };
    switch (static_cast<MachineType>(machineType)) {
        case MachineType::Technology: return of(static_cast<TechnologyConfigDatabase*>(nullptr));
        case MachineType::RestRoom: return of(static_cast<RestRoomConfigDatabase*>(nullptr));
        case MachineType::Granary: return of(static_cast<GranaryConfigDatabase*>(nullptr));
        case MachineType::MineField: return of(static_cast<MineFieldConfigDatabase*>(nullptr));
        case MachineType::Bunker: return of(static_cast<BunkerConfigDatabase*>(nullptr));
        case MachineType::Accumulator: return of(static_cast<AccumulatorConfigDatabase*>(nullptr));
        case MachineType::Crop: return of(static_cast<CropConfigDatabase*>(nullptr));
        case MachineType::Graziery: return of(static_cast<GrazieryConfigDatabase*>(nullptr));
        case MachineType::Turret: return of(static_cast<TurretConfigDatabase*>(nullptr));
        case MachineType::Weapon: return of(static_cast<WeaponConfigDatabase*>(nullptr));
        case MachineType::Shield: return of(static_cast<ShieldConfigDatabase*>(nullptr));
        // Machine types without a level table of their own give nullopt, so the caller skips them.
        default: return std::nullopt;
    }
}

// A machine's build job takes its time from the entry of the level it builds,
// while its dialogs show and gate by its level table: the two must agree.
template <class T>
void BuildInfoMirrorsLevels(TableValidator& v) {
    for (auto [row, line] : v.Rows<T>()) {
        auto levels = MachineTable(v, row->machineType);
        if (!levels) continue;
        // Both limits are needed: levels above bestLevel are never built, and levels beyond the
        // table have no time to compare with. With a bestLevel of 5 and 4 table rows, the levels 0
        // to 3 are compared.
        for (int32_t level = 0; level <= row->bestLevel && level < static_cast<int32_t>(levels->size()); ++level) {
            const ExpendBuildInfo* entry = nullptr;
            // The loop runs to the end on purpose; stopping at the first match would check a
            // different entry from the one the job uses when a level appears twice.
            for (const auto& e : row->expendBuildInfo)
                if (e.level == level) entry = &e;  // the job takes the last match
            const auto& want = (*levels)[static_cast<size_t>(level)];
            if (!entry) {
                v.Add<T>(line, "build-info", "expendBuildInfo has no entry for level " + Str(level) +
                                                 ", so building that level takes the previous time");
            } else if (std::fabs(entry->expendTime - want.time) > 0.001f) {
                v.Add<T>(line, "build-info", "expendBuildInfo level " + Str(level) + " takes " +
                                                 std::to_string(entry->expendTime) + " s, the level table " +
                                                 std::to_string(want.time) + " s");
            }
        }
    }
}

void Floors(TableValidator& v) {
    const auto* machines = v.Table<EnergyBuildingConfigDatabase>();
    if (!machines) return;
    for (auto [floor, line] : v.Rows<FloorBuildingConfigDatabase>()) {
        for (int32_t id : floor->unlock) {
            // A floor and a machine refer to each other: the floor's unlock lists machines and the
            // machine's unlock lists the floors it waits for. The lookup checks that the machine
            // exists before its own list is searched for this floor.
            auto machine = machines->GetConfigData([&](const BuildingConfigData& r) { return r.id == id; });
            if (!machine) {
                v.Add<FloorBuildingConfigDatabase>(line, "reference", "unlock names " + Str(id) + ", which is no EnergyBuildingConfig id");
            } else if (std::find(machine->unlock.begin(), machine->unlock.end(), floor->id) == machine->unlock.end()) {
                v.Add<FloorBuildingConfigDatabase>(line, "floor-unlock",
                                                   "unlock opens machine " + Str(id) + ", whose own unlock does not wait for this floor");
            }
        }
    }
}

void GuideTalk(TableValidator& v) {
    using T = GuideTalkConfigDatabase;
    if (!v.Table<T>()) return;
    // Only presence counts. Further talk lines with other ids are allowed and cause no finding.
    std::set<int32_t> ids;
    for (auto [row, line] : v.Rows<T>()) ids.insert(row->id);
    std::vector<int32_t> asked;
    // Collects the ids 0 to 37 without 23, which makes 37, and then 1000 to 1015, another 16, so
    // 53 lines are looked up.
    for (int32_t id = 0; id <= 37; ++id)
        if (id != 23) asked.push_back(id);
    for (int32_t id = 1000; id <= 1015; ++id) asked.push_back(id);
    for (int32_t id : asked)
        if (!ids.count(id)) v.Add<T>(0, "required-row", "no talk line with id " + Str(id) + ", which a tutorial step shows");
}

void GoodsBlueprints(TableValidator& v, const Station& s) {
    using T = GoodsConfigDatabase;
    // This function also runs when the station isn't complete, so ok is tested here; -1 then
    // switches the level check off while the bonus check goes on.
    int32_t unitsTop = s.ok ? s.HighestLevel(Kind(AT::ProductionUnits)) : -1;
    for (auto [row, line] : v.Rows<T>()) {
        if (unitsTop >= 0 && row->lv > unitsTop)
            v.Add<T>(line, "goods-level", "lv " + Str(row->lv) + " is above the production units' highest level " +
                                              Str(unitsTop) + ": the blueprint can never be unlocked");
        for (const auto& bonus : row->incomeInfos) {
            if (bonus.type != static_cast<int32_t>(PaperPropertyEnum::ReduceRes)) continue;
            // The bonus names its resource by id. It needs a cost entry of that type with a count
            // above 0; an entry with count 0 leaves nothing to lower.
            bool matches = std::any_of(row->cost.begin(), row->cost.end(),
                                       [&](const GoodsInfo& c) { return c.count > 0 && c.type == bonus.id; });
            if (!matches)
                v.Add<T>(line, "reduce-res", "a ReduceRes bonus lowers resource " + Str(bonus.id) + ", which cost does not hold");
        }
    }
}

void GalaxyTasks(TableValidator& v) {
    // The level keys are needed by both loops, so the function ends without them. The galaxy table
    // is optional and only its membership check is skipped.
    const auto* levels = v.Table<LevelConfigDatabase>();
    const auto* galaxies = v.Table<GalaxyConfigDatabase>();
    if (!levels) return;
    for (auto [row, line] : v.Rows<GalaxyConfigDatabase>())
        for (const auto& star : row->stars)
            if (!levels->GetDataByKey(star))
                v.Add<GalaxyConfigDatabase>(line, "reference", "stars names \"" + star + "\", which is no LevelConfig key");
    for (auto [row, line] : v.Rows<GalaxyTaskConfigDatabase>()) {
        if (!levels->GetDataByKey(row->star)) {
            v.Add<GalaxyTaskConfigDatabase>(line, "reference", "star \"" + row->star + "\" is no LevelConfig key");
            // A star that is no level can't sensibly be looked for in a galaxy, so one finding is
            // enough for this row.
            continue;
        }
        if (!galaxies) continue;
        // Two conditions follow from this lookup: the galaxy must exist, and its stars must hold
        // the task's star. A valid level of another galaxy is therefore reported.
        auto galaxy = galaxies->GetConfigData([&](const GalaxyConfigData& g) { return g.id == row->galaxy; });
        if (!galaxy)
            v.Add<GalaxyTaskConfigDatabase>(line, "reference", "galaxy " + Str(row->galaxy) + " is no GalaxyConfig id");
        else if (std::find(galaxy->stars.begin(), galaxy->stars.end(), row->star) == galaxy->stars.end())
            v.Add<GalaxyTaskConfigDatabase>(line, "reference",
                                            "star \"" + row->star + "\" is not a level of galaxy " + Str(row->galaxy));
    }
}

}  // namespace

// Builds the station once and shares it. The three checks inside the condition need its answers to
// be complete; the others work from the tables directly and run in any case, so an absent district
// table doesn't silence them.
void CheckProgressTables(TableValidator& v) {
    Station station(v);
    if (station.ok) {
        MainTaskTargets(v, station);
        OrderGoods(v, station);
        Gates(v, station);
    }
    GoodsBlueprints(v, station);
    LabGates(v);
    Research(v);
    BuildInfoMirrorsLevels<EnergyBuildingConfigDatabase>(v);
    BuildInfoMirrorsLevels<CropBuildingConfigDatabase>(v);
    Floors(v);
    GuideTalk(v);
    GalaxyTasks(v);
}

}  // namespace tools
