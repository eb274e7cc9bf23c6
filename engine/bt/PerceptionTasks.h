#pragma once
// Conditions on what the tree's object can sense.
//
// Candidates are targetObject when set, else every object tagged targetTag,
// else (collected on every tick) the objects whose colliders on
// objectLayerMask lie within reach. With usePhysics2D distances and angles
// are taken in the XY plane. Line of sight is a physics line cast from the
// own position plus offset to the candidate plus targetOffset; colliders on
// ignoreLayerMask do not block it. The candidate found becomes returnedObject.

#include <vector>

#include "engine/bt/Task.h"
#include "engine/physics/LayerMask.h"

namespace engine::bt {

class Perception : public Conditional {
public:
    bool usePhysics2D = false;
    SharedGameObject targetObject;
    SharedString targetTag;
    LayerMask objectLayerMask = LayerMask::Everything;
    LayerMask ignoreLayerMask = LayerMask(1 << 2);  // the ignore-raycast layer
    SharedVector3 offset;
    SharedVector3 targetOffset;
    SharedGameObject returnedObject;

    void VisitFields(Visitor& v) override;
    void OnStart() override;

    // Collects the candidates (again, when they come from the physics query).
    void Collect(float reach);
    const std::vector<Ref<GameObject>>& Candidates() const { return mObjects; }
    bool overlapCast() const { return mOverlapCast; }
    // From the own position plus offset to the candidate (plus targetOffset).
    glm::vec3 Eye() const;
    glm::vec3 Aim(const GameObject* candidate) const;
    float SqrDistance(const GameObject* candidate) const;
    bool LineOfSight(const GameObject* candidate) const;

protected:
    std::vector<Ref<GameObject>> mObjects;
    bool mOverlapCast = false;
};

// Succeeds when a candidate is within `magnitude` (and in sight with lineOfSight).
class WithinDistance : public Perception {
public:
    SharedFloat magnitude{5.0f};
    SharedBool lineOfSight{false};

    void VisitFields(Visitor& v) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

protected:
    float mSqrMagnitude = 0;
};

// Succeeds when a candidate is within viewDistance, inside the field of view
// around the object's forward direction (its up direction with
// usePhysics2D), and in sight.
class CanSeeObject : public Perception {
public:
    SharedFloat fieldOfViewAngle{90.0f};
    SharedFloat viewDistance{10.0f};

    void VisitFields(Visitor& v) override;
    TaskStatus OnUpdate() override;
};

}  // namespace engine::bt
