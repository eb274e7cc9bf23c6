#pragma once
// What a contact tells the objects involved, and the hooks that receive it.
// A component derives from ITriggerHandler and/or ICollisionHandler next to
// Behaviour:
//
//   class Bullet : public engine::Behaviour, public engine::ITriggerHandler {
//       void OnTriggerEnter(engine::Collider* other) override;
//   };
//
// Each physics step (after FixedUpdate) the pairs of overlapping colliders
// are compared with the previous step. A pair counts when at least one side
// has a rigidbody; it is a trigger pair when either side is a trigger. Enter
// comes on the first step of an overlap, Stay on each later one, Exit on the
// first step without it, or at once when a collider is destroyed; a collider
// switched off or an object deactivated gives its Exit on the next step.
// Exits are delivered before enters, enters before stays. The hooks go to
// every component of the collider's object (and of its rigidbody's object
// when that is another one), enabled or not, as long as it is not being
// destroyed.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider towards this one.
    glm::vec3 normal{0.0f};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;
};

struct Collision {
    // The other side.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int32_t contactCount() const { return static_cast<int32_t>(contacts.size()); }
    const ContactPoint& GetContact(int32_t i) const { return contacts.at(static_cast<size_t>(i)); }
};

class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
};

class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
};

}  // namespace engine
