#pragma once
// Two scene components that take no part in the game: one logs a weighted
// random pick when it starts, the other does nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class RandomNumTest : public engine::Behaviour {
public:
    void Start() override;
    // Walks the weights, drawing from 0..the weights left; the last index when none is chosen.
    static int32_t GetRandomWeightedIndex(const std::vector<float>& weights);
};

class NewBehaviourScript : public engine::Behaviour {};

}  // namespace game
