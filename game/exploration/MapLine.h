#pragma once
// The scrolling arrow on the ground of the guide level, from the ship to the
// current goal: laid anew each frame, its texture stretched over its length
// and scrolled along it.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Material.h"

namespace game {

class MapLine : public engine::Behaviour {
public:
    glm::vec3 startPos{1, 1, 1};
    glm::vec3 endPos{1, 1, 1};
    // Degrees.
    glm::vec3 rotation{0, 0, 0};
    std::shared_ptr<engine::Material> material;
    bool isMove = false;
    glm::vec2 moveDir{0, 0.01f};
    glm::vec2 resetOffset{0, 100};
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;

    void Awake() override;
    void Update() override;

    void SetLine(const glm::vec3& start, const glm::vec3& end);
    // The length in the ground plane.
    float CalLineLong() const;
    // The heading from start to end about the vertical axis, in degrees.
    // Ends that meet in the ground plane keep the heading already set.
    float CalLineAngle() const;

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
