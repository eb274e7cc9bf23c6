#include "game/economy/BargainManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/config/ConfigManager.h"

namespace game {

void BargainManager::Init() {
    mDatabase = ConfigManager::Instance().GetDatabase<TalkConfigDatabase>();
    mDataArr = mDatabase ? mDatabase->GetAllDataArray() : std::vector<std::shared_ptr<TalkConfigData>>{};
}

std::vector<std::shared_ptr<TalkConfigData>> BargainManager::Group(int32_t customerEnum, int32_t bigIdx) const {
    std::vector<std::shared_ptr<TalkConfigData>> rows;
    for (const auto& row : mDataArr)
        if (row && row->customerId == customerEnum && row->bigIdx == bigIdx) rows.push_back(row);
    return rows;
}

std::vector<std::shared_ptr<TalkConfigData>> BargainManager::GetTalkDataArr(int32_t customerEnum) const {
    // The groups a kind can draw: 0 up to its highest group number, that one excluded.
    auto drawable = [this](int32_t kind) {
        int32_t largest = 0;
        for (const auto& row : mDataArr)
            if (row && row->customerId == kind) largest = std::max(largest, row->bigIdx);
        return std::max(largest, 1);
    };
    auto rows = Group(customerEnum, engine::Random::Range(0, drawable(customerEnum)));
    if (!rows.empty()) return rows;
    // Drawing the fallback again and again until a group has rows is a draw
    // among the groups that have rows; with none, there is no talk.
    std::vector<int32_t> groups;
    for (int32_t g = 0; g < drawable(FallbackCustomer); ++g)
        if (!Group(FallbackCustomer, g).empty()) groups.push_back(g);
    if (groups.empty()) return {};
    return Group(FallbackCustomer, groups[engine::Random::Range(0, static_cast<int32_t>(groups.size()))]);
}

}  // namespace game
