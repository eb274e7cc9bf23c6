#pragma once
// Copies of live object trees, and a pool that hands them out again.
//
// A copy is made directly: objects and components are created as in the
// original, their stored fields copied through the field visitor, and
// references that point inside the original tree point at the matching
// objects of the copy; references outside it stay as they are. The copy's
// root is named "<name>(Clone)", and lifecycle hooks run once the whole copy
// exists, as for a prefab.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

struct CloneOptions {
    // Copies one component's state itself; false leaves it to the field visitor.
    bool (*copyComponent)(const Component& from, Component& to) = nullptr;
};

// A copy of `original` under `parent`, with the original's local pose; at
// the original's world pose when there is no parent. None for none.
GameObject* Clone(GameObject* original, Transform* parent = nullptr, const CloneOptions& options = {});

// Copies of one original, kept for reuse: Release parks a copy inactive,
// Get hands out a parked one (active, under the parent given, as it was left)
// or makes a new copy.
class ObjectPool {
public:
    explicit ObjectPool(GameObject* original, CloneOptions options = {});
    GameObject* Get(Transform* parent = nullptr);
    void Release(GameObject* copy);
    // Parked copies that still exist.
    size_t idleCount() const;

private:
    Ref<GameObject> mOriginal;
    CloneOptions mOptions;
    std::vector<Ref<GameObject>> mIdle;
};

}  // namespace engine
