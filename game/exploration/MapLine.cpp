/*
 * Lays a textured strip between two points on the ground plane and scrolls its texture. SetLine
 * does the placing and sets isMove, so Update leaves the texture alone until a line has been laid.
 * The material comes from the renderer in Awake; without one the strip is still placed but nothing
 * is tiled or scrolled.
 */
#include "game/exploration/MapLine.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/Renderer.h"

namespace game {

ENGINE_REGISTER_CLASS(MapLine);

void MapLine::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("startPoint", startPoint);
    v("endPoint", endPoint);
}

void MapLine::Awake() {
    isMove = false;
    moveDir = {0, 0.01f};
    resetOffset = {0, 100};
    if (auto* renderer = GetComponent<engine::Renderer>()) material = renderer->material();
}

void MapLine::Update() {
    if (!isMove || !material) return;
    glm::vec2 offset = material->mainTextureOffset();
    if (offset == resetOffset) offset = moveDir;
    material->SetMainTextureOffset(offset - moveDir);
}

float MapLine::CalLineLong() const {
    const float dx = endPos.x - startPos.x;
    const float dz = endPos.z - startPos.z;
    return std::sqrt(dx * dx + dz * dz);
}

float MapLine::CalLineAngle() const {
    const float d = CalLineLong();
    if (d <= 0) return rotation.y;
    const float dx = endPos.x - startPos.x;
    const float dz = endPos.z - startPos.z;
    // The arcsine gives only 0 to 90 degrees, so the signs of dx and dz pick the quadrant. For
    // |dx| = 3 and |dz| = 4, a is about 53: (3, 4) gives 37, (3, -4) gives 143, (-3, 4) gives -37
    // and (-3, -4) gives 217.
    const float a = std::asin(std::fabs(dz) / d) * 180.0f / 3.14159265358979f;
    if (dx >= 0 && dz >= 0) return 90 - a;
    if (dx > 0 && dz < 0) return 90 + a;
    if (dx < 0 && dz >= 0) return a - 90;
    return 270 - a;
}

void MapLine::SetLine(const glm::vec3& start, const glm::vec3& end) {
    startPos = start;
    endPos = end;
    engine::Transform* t = transform();
    glm::vec3 scale{1, 1, 0.05f};
    t->SetPosition(start);
    t->SetEulerAngles({0, 0, 0});
    const float length = CalLineLong();
    // A length of 10 gives 0.05 * 20 = 1; the same number tiles the texture below, so its pattern
    // keeps its size on lines of different length.
    scale.z *= 2 * length;
    t->SetLocalScale(scale);
    rotation.y = CalLineAngle();
    t->SetEulerAngles(rotation);
    if (material) material->SetMainTextureScale({1, scale.z});
    // Half the length along the heading moves the strip from the start to the middle of the line.
    // This comes before the half turn, which reverses the local z axis.
    t->Translate({0, 0, length * 0.5f});
    t->Rotate({0, 180, 0});
    isMove = true;
}

}  // namespace game
