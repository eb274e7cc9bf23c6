/*
 * Works out what one watched ad is worth. Amounts of steel, spar and titanium are read from the
 * current production row of one architecture each, turned into a rate per minute and then into
 * half an hour's output. Diamonds, stamina and sweep tickets are flat amounts. The two speed-up
 * rules choose between a fixed minimum and a share of the total time.
 */
#include "game/operations/AddVideoResManager.h"

#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/config/ConfigEnums.h"

namespace game {

namespace {

int32_t ByProduction(ArchitectureType type, int32_t id) {
    if (!ArchitectureManager::HasInstance()) return 0;
    auto* architecture = dynamic_cast<BaseProductArchitecture*>(
        ArchitectureManager::Instance()->GetArchitectureData(static_cast<int32_t>(type), id));
    // A failed lookup, another kind of architecture or a missing row ends in 0.
    const auto row = architecture ? architecture->CurProductionRow() : std::nullopt;
    if (!row) return 0;
    return AddVideoResManager::HalfHourOf(row->first, row->second);
}

}  // namespace

int32_t AddVideoResManager::HalfHourOf(int32_t productionCount, float productionTime) {
    // The cut comes before the multiplication: 5 units every 40 seconds are 7.5 a minute, cut to
    // 7, so 210.
    return static_cast<int32_t>(ProductionPerMinute(productionCount, productionTime)) * 30;
}

int32_t AddVideoResManager::ExchangeRes(ResEnum type) const {
    switch (type) {
        case ResEnum::Diamond: return freeDiamond;
        case ResEnum::Steel: return ByProduction(ArchitectureType::RolledSteelProduct, 8);
        case ResEnum::Spar: return ByProduction(ArchitectureType::MetalProduct, 3);
        case ResEnum::Titanium: return ByProduction(ArchitectureType::TitaniumAlloyProduct, 4);
        case ResEnum::Stamina:
        case ResEnum::SweepTicket: return 1;
        default: return 0;
    }
}

float AddVideoResManager::AdvAddArchitectureSpeed(float totalTime) const {
    return totalTime <= minAddArchitectureSpeedTime ? minAddArchitectureSpeedTime
                                                    : totalTime * addArchitectureSpeedTimeRate;
}

float AddVideoResManager::AdvAddMakeSpeed(float totalTime) const {
    return totalTime <= minAddMakeSpeedTime ? minAddMakeSpeedTime : totalTime * addMakeSpeedTimeRate;
}

}  // namespace game
