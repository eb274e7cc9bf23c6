#pragma once
// Physics queries against the live colliders, and the contact step.
//
// Queries see colliders that are enabled, on active objects and on a layer
// of the mask. Triggers are hit when queriesHitTriggers is set (the default)
// unless a query says otherwise. A ray or line that starts inside a collider
// does not hit that collider; a triangle mesh is hit from the front of its
// triangles only (see MeshCollider).

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Ray.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether queries hit trigger colliders by default.
    static inline bool queriesHitTriggers = true;

    // The nearest hit along the ray within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The direction need not be of unit length; maxDistance is in world units.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The first hit on the segment from start to end.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order they were added.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int32_t layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The object a pointer ray picks in the scene (taps on scene objects):
    // the nearest hit on the default raycast layers, or none.
    static GameObject* PickSceneObject(const Ray& ray);

    // Runs one contact step now. The frame loop runs it once per fixed step.
    static void Simulate();

    // The layer collision matrix: whether colliders on two layers meet in
    // contacts (triggers and collisions). Every pair meets until told
    // otherwise; queries do not read it. A pair that stops meeting ends its
    // contacts with an exit on the next step.
    static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);
    static bool LayersMeet(int32_t layer1, int32_t layer2) {
        if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return true;
        return (sLayerMeets[static_cast<size_t>(layer1)] >> layer2) & 1u;
    }
    // Every pair meets again.
    static void ResetLayerCollisions();
    // Bumped by every change of the matrix.
    static uint64_t LayerCollisionsVersion() { return sLayerMeetsVersion; }
    // The shipped matrix: {"ignoreLayerCollisions": [["Bullet", "ShipRange"], ...]},
    // layers by name (the layer table is read first) or number. The matrix is
    // replaced; the errors name the file and the entry, and the good entries
    // still count.
    static std::vector<std::string> SetLayerCollisions(const Json& table, const std::string& source = "physics");
    static std::vector<std::string> LoadLayerCollisions(const std::filesystem::path& file);

private:
    static inline uint64_t sLayerMeetsVersion = 1;
    static inline std::array<uint32_t, 32> sLayerMeets = [] {
        std::array<uint32_t, 32> all{};
        all.fill(~0u);
        return all;
    }();
};

}  // namespace engine
