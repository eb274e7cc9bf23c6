/*
 * Logs one weighted pick when the component starts; the pick makes a fresh draw per weight.
 */
#include "game/core/RandomNumTest.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

ENGINE_REGISTER_CLASS(RandomNumTest);
ENGINE_REGISTER_CLASS(NewBehaviourScript);

void RandomNumTest::Start() { engine::Log::Info("  " + std::to_string(GetRandomWeightedIndex({0.5f, 0.5f}))); }

int32_t RandomNumTest::GetRandomWeightedIndex(const std::vector<float>& weights) {
    if (weights.empty()) return -1;
    float sum = 0;
    for (float w : weights) sum += w;
    // With {1, 1, 2}, index 0 has chance 1/4, index 1 has 3/4 * 1/3 = 1/4, and the last takes the
    // remaining 1/2 without a draw.
    for (size_t j = 0; j + 1 < weights.size(); ++j) {
        float r = engine::Random::Range(0.0f, sum);
        sum -= weights[j];
        if (weights[j] > r) return static_cast<int32_t>(j);
    }
    return static_cast<int32_t>(weights.size()) - 1;
}

}  // namespace game
