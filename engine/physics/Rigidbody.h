#pragma once
// A body that takes part in contacts. There is no dynamics here: bodies move
// only through their transforms and never push one another. Contacts and
// triggers are reported for a pair of colliders when at least one of the two
// has a rigidbody (on its object or a parent), kinematic or not. Gravity is
// off by default and `velocity` only feeds Collision::relativeVelocity.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    ~Rigidbody() override { ++sChanges; }
    bool isKinematic = false;
    bool useGravity = false;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};

    void VisitFields(Visitor& v) override {
        Component::VisitFields(v);
        v("isKinematic", isKinematic);
        v("useGravity", useGravity);
        v("mass", mass);
        v("velocity", velocity);
    }

    // Bumped whenever a rigidbody comes or goes: colliders keep theirs until then.
    static uint64_t Changes() { return sChanges; }

protected:
    void OnAttached() override { ++sChanges; }

private:
    static inline uint64_t sChanges = 1;
};

}  // namespace engine
