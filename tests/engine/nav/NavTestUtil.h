#pragma once
// Shared set-up of the navigation tests: a fresh world stepped at 60 frames a second.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"

namespace navtest {

struct NavFixture : ::testing::Test {
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Clock::SetManual(engine::WallClock::now());
    }
    void TearDown() override { engine::World::Get().Reset(); }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::World::Get().Step(dt);
    }
    // A floor box whose top lies at y = 0.
    static engine::NavMeshSurface* Floor(const glm::vec3& center, const glm::vec2& size) {
        auto* go = engine::GameObject::Create("Floor");
        auto* s = go->AddComponent<engine::NavMeshSurface>();
        s->boxes.push_back({glm::vec3(center.x, -0.5f, center.z), glm::vec3(size.x, 1.0f, size.y)});
        s->SetDirty();
        return s;
    }
};

// Distance in the XZ plane from p to an axis-aligned rectangle.
inline float FlatDistanceToBox(const glm::vec3& p, const glm::vec3& mn, const glm::vec3& mx) {
    float dx = std::max({mn.x - p.x, 0.0f, p.x - mx.x});
    float dz = std::max({mn.z - p.z, 0.0f, p.z - mx.z});
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace navtest
