#pragma once
// Scene-tree search, Bezier curves, wrapping and an array shuffle.

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
}

namespace game {

class Tool {
public:
    // The first transform named `childName` among `parent` and all its
    // descendants (inactive ones too), depth first with the parent first.
    static engine::Transform* FindChild(engine::Transform* parent, const std::string& childName);
    static std::vector<engine::Transform*> FindChildList(engine::Transform* parent, const std::string& childName);

    // `pointsAmount` points at t = i / pointsAmount; the last anchor is not included.
    static std::vector<glm::vec3> CreateBezierPoints(const std::vector<glm::vec3>& anchorPoints, int32_t pointsAmount);
    // The Bernstein form of the curve of `points` at `t`.
    static glm::vec3 MultiPointBezier(const std::vector<glm::vec3>& points, float t);
    // The binomial coefficient C(start, end), in float arithmetic; 1 for end <= 0.
    static float Erxiangshi(int32_t start, int32_t end);

    // Sets the local scale to `minScale`, then scales to `maxScale` over
    // `aniTime` s and back, for ever.
    static engine::Tweener TransScaleYoyoAni(engine::Transform* trans, float minScale, float maxScale, float aniTime);
    // Rocks about z (35, -35, 35, -35, 0 degrees) and pauses 2 s, for ever.
    static engine::Sequence TransShakeAni(engine::Transform* trans);
    // Length of the first clip of that name in the animator's controller; 0 if none.
    static float GetAniClipLength(const engine::Animator* ani, const std::string& clipName);
    // Whether the pointer is over a UI element; false without an event system.
    static bool IsPointerOverUIObject();

    // `value` wrapped into [0, length). A length of 0 or less (or a value that
    // is not finite) has no such range and gives 0.
    static float Repeat(float value, float length);

    // A shuffled copy, from a generator seeded with the local clock's
    // milliseconds. Fewer than two elements come back as they are.
    template <class T>
    static std::vector<T> GetDisruptedItemArr(const std::vector<T>& arr);
};

template <class T>
std::vector<T> Tool::GetDisruptedItemArr(const std::vector<T>& arr) {
    std::vector<T> copy = arr;
    if (copy.size() < 2) return copy;
    auto since = engine::Clock::Now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    std::mt19937 gen(static_cast<uint32_t>(ms));
    std::uniform_int_distribution<size_t> pick(0, copy.size() - 1);
    for (size_t i = 0; i < copy.size(); ++i) {
        size_t a = pick(gen);
        size_t b = pick(gen);
        while (b == a) b = pick(gen);
        std::swap(copy[a], copy[b]);
    }
    return copy;
}

class TransformEx {
public:
    // The names from the root down to `tran`, joined with "/".
    static std::string FullName(const engine::Transform* tran);
};

}  // namespace game
