#pragma once
// The physics module's own state: every collider, their bodies in the
// collision world, and the contact pairs of the last step. Used by the
// colliders and by Physics; game code uses Physics.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"

namespace engine {

class CollisionWorld;

// The components of one object that take trigger or collision hooks, in the
// object's order, as its component list stood at `version`. Each with the
// hooks of its kind it has of its own (bit 0 enter, 1 stay, 2 exit): a hook
// left as the interface's empty one is not called, as it would do nothing;
// `hooks` holds them all.
struct ContactHandlers {
    template <class Handler>
    struct Entry {
        Ref<Component> component;
        Handler* handler;
        uint8_t hooks;
    };
    Ref<GameObject> object;
    uint32_t version = 0;
    std::vector<Entry<ITriggerHandler>> triggers;
    std::vector<Entry<ICollisionHandler>> collisions;
    uint8_t triggerHooks = 0, collisionHooks = 0;
};

class PhysicsScene {
public:
    // Inline and without a guard: asked for on every ray.
    static PhysicsScene& Get() {
        if (__builtin_expect(sInstance != nullptr, 1)) return *sInstance;
        return Make();
    }

    void Add(Collider* c);
    void Remove(Collider* c);
    // A destroyed collider ends its contacts at once.
    void ColliderGone(Collider* c);
    // In order of addition; removed ones leave null entries.
    const std::vector<Collider*>& Colliders() const { return mColliders; }
    // Where the collider stands in that order (-1 when it is not there).
    static int32_t IndexOf(const Collider* c) { return c->mRegistryIndex; }

    // Brings every body up to date before a query: a walk over the colliders
    // when a transform or a collider changed since the last one. Most
    // queries of a frame find nothing changed: that check stays inline.
    void Sync() {
        if (mParked.empty() && mWaiting.empty() && Transform::AnyChangeCount() == mSyncedTransforms &&
            mVersion == mSyncedVersion)
            return;
        SyncChanged();
    }
    CollisionWorld& Bodies() { return *mBodies; }
    // A collider's shape or settings changed.
    void ShapesChanged() { ++mVersion; }
    // A collider was switched on or off (objects going active or inactive
    // show in Object::StateVersion).
    void LivenessChanged() { ++mLivenessVersion; }
    // A collider without a shape that tries again on every query.
    void Wait(Collider* c);

    void Step();
    size_t PairCount() const { return mPairs.size(); }

private:
    PhysicsScene();
    static PhysicsScene& Make();
    static inline PhysicsScene* sInstance = nullptr;
    void SyncChanged();
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        uint64_t step = 0;  // the last step that found it
    };
    enum class Phase { Enter, Stay, Exit };
    // To a's hooks, then (if both sides still stand) to b's with the normal turned.
    void DeliverBoth(const Ref<Collider>& a, const Ref<Collider>& b, bool trigger, Phase phase, const glm::vec3& point,
                     const glm::vec3& normalTowardsA);
    void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger, Phase phase,
                 const glm::vec3& point, const glm::vec3& normalTowardsSelf);
    // Has a component of the collider's object, or of its rigidbody's, a
    // hook of its own for the kind and phase? Deliver reaches no one else.
    static bool Hears(Collider* self, bool trigger, Phase phase);
    // attachedRigidbody, its kept answer read here while it holds.
    static Rigidbody* RigidbodyOf(const Collider* c, const GameObject* go);
    // The handlers of `go`, kept in the collider's slot (0 its own object, 1
    // its rigidbody's) until the object's components change.
    static const std::shared_ptr<const ContactHandlers>& HandlersOf(Collider* self, int slot, GameObject* go);
    void Forget(Pair& p);
    // The point of b nearest to a's centre, and the normal from there towards a.
    static void Apart(Collider* a, Collider* b, glm::vec3& point, glm::vec3& normal);

    std::unique_ptr<CollisionWorld> mBodies;
    std::vector<Collider*> mColliders;
    std::vector<Collider*> mWaiting;
    // Switched-off colliders whose bodies are out of the broadphase, looked
    // at again before a query or step once something was switched on.
    std::vector<Collider*> mParked;
    uint64_t mLivenessVersion = 1, mParkedSeen = 0, mParkedSeenState = 0;
    void UnparkLive();
    std::unordered_map<uint64_t, Pair> mPairs;
    size_t mHoles = 0;
    bool mStepping = false;
    uint64_t mStepCount = 0;
    static inline size_t sDeliveryDepth = 0;
    uint64_t mVersion = 1;
    uint64_t mSyncedVersion = 0;
    uint64_t mSyncedTransforms = 0;
};

}  // namespace engine
