#pragma once
// The physics module's own state: every collider, and the contact pairs of
// the last step. Used by the colliders and by Physics; game code uses Physics.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class PhysicsScene {
public:
    static PhysicsScene& Get();

    void Add(Collider* c);
    void Remove(Collider* c);
    // A destroyed collider ends its contacts at once.
    void ColliderGone(Collider* c);
    // In order of addition; removed ones leave null entries.
    const std::vector<Collider*>& Colliders() const { return mColliders; }

    void Step();
    size_t PairCount() const { return mPairs.size(); }

private:
    PhysicsScene();
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    enum class Phase { Enter, Stay, Exit };
    void Deliver(Collider* self, Collider* other, bool trigger, Phase phase, const glm::vec3& point,
                 const glm::vec3& normalTowardsSelf);
    void Forget(Pair& p);

    std::vector<Collider*> mColliders;
    std::unordered_map<uint64_t, Pair> mPairs;
    size_t mHoles = 0;
    bool mStepping = false;
};

}  // namespace engine
