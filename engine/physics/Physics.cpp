/*
 * Answers ray, segment and sphere queries against the scene's colliders, and keeps the table of
 * which layers meet in contacts. A query calls Sync on the PhysicsScene first, then walks its
 * bodies through one shared filter of liveness, triggers and layer mask. The single-hit ray and
 * line calls all end in the first Raycast, while RaycastAll and OverlapSphere collect and sort
 * their own results. The layer table is separate state: queries go by their mask alone, and a
 * version number rises when the table changes.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {

// Ignore matches neither side and gives false. The global flag is read at the start of a query, so
// changing it affects the next one.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Asked for every body a ray walks past: kept inline in the walk.
[[gnu::always_inline]] inline bool Queryable(const Collider* c, int32_t layerMask, bool triggers) {
    // Must stay first: the lines below read through the collider and its game object.
    if (!c || !c->IsLive()) return false;
    if (c->isTrigger() && !triggers) return false;
    int32_t layer = c->gameObject()->layer();
    // The range test keeps the shift within the mask's 32 bits, so a layer outside it matches no
    // mask, not even AllLayers. Layer 2 gives bit 4, which DefaultRaycastLayers leaves out.
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

int32_t AddedAt(const Collider* c) { return PhysicsScene::IndexOf(c); }

// Walks the queryable bodies the ray may meet, nearer first; `test` as in
// CollisionWorld::RayWalk. A ray shorter than 0.5 squared meets nothing:
// the bodies' tests may take it as long (CollisionWorld::RaycastLong).
template <class Test>
void WalkRay(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction q, Test test) {
    if (glm::dot(ray.direction, ray.direction) < 0.5f) return;
    PhysicsScene& scene = PhysicsScene::Get();
    scene.Sync();
    bool triggers = HitsTriggers(q);
    // The closures go by value: the walk reaches their state through one
    // pointer less per body.
    scene.Bodies().RayWalk(ray, maxDistance, [layerMask, triggers, test](ColliderBody& b, float reach) {
        // The result is the reach for the rest of the walk: a body filtered out leaves it as it
        // was, a hit may shorten it.
        return Queryable(b.owner, layerMask, triggers) ? test(b, reach) : reach;
    });
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    // The nearest so far; the hit is written once, at the end.
    struct Best {
        const ColliderBody* body = nullptr;
        float distance = 0;
        glm::vec3 normal{0.0f};
    } best;
    // A body's hit at d: the new nearest, unless it ties the nearest and
    // that collider was added first.
    auto take = [&best](const ColliderBody& b, float d, const glm::vec3& n, float reach) {
        // Makes the result independent of the order in which the walk meets bodies. With the best
        // at distance 5 from index 3, a hit at 5 from index 1 replaces it and one from index 7
        // does not. Without a best yet, a hit exactly at maxDistance is taken.
        if (best.body && d == reach && AddedAt(b.owner) > AddedAt(best.body->owner)) return reach;
        best = {&b, d, n};
        return d;
    };
#if defined(__SSE2__)
    // The bodies' tests read the ray through one pointer and write their hit there.
    BodyRay r = CollisionWorld::MakeBodyRay(ray);
    // The closures are copied on the way into the walk, but take holds best by reference, so the
    // copies update one result. r is reused from body to body, so take copies its values out at
    // once.
    WalkRay(ray, maxDistance, layerMask, q, [&ray, &r, take](ColliderBody& b, float reach) {
        return CollisionWorld::RaycastLong(b, ray, r, reach) ? take(b, r.distance, r.normal, reach) : reach;
    });
#else
    WalkRay(ray, maxDistance, layerMask, q, [&ray, take](ColliderBody& b, float reach) {
        float d = 0;
        glm::vec3 n;
        return CollisionWorld::RaycastLong(b, ray, reach, d, n) ? take(b, d, n, reach) : reach;
    });
#endif
    // On a miss the caller's hit is left untouched.
    if (!best.body) return false;
    hit.point = ray.GetPoint(best.distance);
    hit.normal = best.normal;
    hit.distance = best.distance;
    hit.collider = best.body->owner;
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    // Still searches for the nearest hit and then drops it; the walk does not end early at the
    // first body found.
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction q) {
    // A zero vector gives no line to cast along, so it is turned away before a Ray is made from
    // it.
    if (glm::length(direction) <= 0) return false;
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<std::pair<int32_t, RaycastHit>> found;
    WalkRay(ray, maxDistance, layerMask, q, [&](ColliderBody& b, float reach) {
        RaycastHit h;
        // Tests against maxDistance and returns the reach unchanged, so a near hit never hides the
        // bodies behind it.
        if (CollisionWorld::RaycastLong(b, ray, maxDistance, h.distance, h.normal)) {
            h.point = ray.GetPoint(h.distance);
            h.collider = b.owner;
            found.emplace_back(AddedAt(b.owner), h);
        }
        return reach;
    });
    // Equal distances fall back on the order of adding: hits at 4 (index 9), 2 (index 5) and 4
    // (index 1) come out as indices 5, 1, 9.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (auto& f : found) hits.push_back(f.second);
    return hits;
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int32_t layerMask,
                       QueryTriggerInteraction q) {
    glm::vec3 d = end - start;
    float len = glm::length(d);
    // A segment whose ends coincide hits nothing, even inside a collider.
    if (len <= 0) return false;
    // The limit is the segment's length in world units while d goes in unscaled, so this relies on
    // distances along a Ray not being multiples of d.
    return Raycast(Ray(start, d), hit, len, layerMask, q);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, int32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int32_t layerMask,
                                              QueryTriggerInteraction q) {
    PhysicsScene& scene = PhysicsScene::Get();
    scene.Sync();
    bool triggers = HitsTriggers(q);
    std::vector<ColliderBody*> bodies;
    // A negative radius counts as its size, and bodies without a shape are passed over.
    scene.Bodies().OverlapSphere(
        center, std::abs(radius),
        [&](const ColliderBody& b) { return b.shape.kind != WorldShape::Kind::None && Queryable(b.owner, layerMask, triggers); },
        bodies);
    std::vector<Collider*> out;
    out.reserve(bodies.size());
    for (ColliderBody* b : bodies) out.push_back(b->owner);
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return AddedAt(a) < AddedAt(b); });
    return out;
}

GameObject* Physics::PickSceneObject(const Ray& ray) {
    RaycastHit hit;
    return Raycast(ray, hit, Infinity, DefaultRaycastLayers) ? hit.collider->gameObject() : nullptr;
}

void Physics::Simulate() { PhysicsScene::Get().Step(); }

void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
    // Both layers are checked before either row is written, so a bad pair changes nothing.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Log::Error("IgnoreLayerCollision(" + std::to_string(layer1) + ", " + std::to_string(layer2) +
                   "): layers are 0 to 31");
        return;
    }
    // Keeps the table symmetric, one bit per row, and counts only real changes. Ignoring 3 and 5
    // clears bit 5 of row 3 and bit 3 of row 5, raising the version by 2; the same call again adds
    // nothing, and a layer paired with itself adds 1.
    auto set = [ignore](int32_t row, int32_t column) {
        uint32_t& bits = sLayerMeets[static_cast<size_t>(row)];
        const uint32_t was = bits;
        if (ignore) bits &= ~(1u << column);
        else bits |= 1u << column;
        if (bits != was) ++sLayerMeetsVersion;
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

// A layer out of range reads as not ignored, since LayersMeet answers true for it.
bool Physics::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) { return !LayersMeet(layer1, layer2); }

// One cleared bit anywhere refills the whole table for a single version step; a table already full
// keeps its version.
void Physics::ResetLayerCollisions() {
    for (uint32_t bits : sLayerMeets)
        if (bits != ~0u) {
            sLayerMeets.fill(~0u);
            ++sLayerMeetsVersion;
            return;
        }
}

std::vector<std::string> Physics::SetLayerCollisions(const Json& table, const std::string& source) {
    // Comes before any check, so a malformed table leaves every pair meeting instead of the
    // previous settings.
    ResetLayerCollisions();
    std::vector<std::string> errors;
    const char* key = "ignoreLayerCollisions";
    if (!table.is_object()) return {source + ": expected an object with \"" + key + "\""};
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.key() != key) errors.push_back(source + ": unknown key \"" + it.key() + "\"");
    if (!table.contains(key)) return errors;
    const Json& pairs = table[key];
    if (!pairs.is_array()) {
        errors.push_back(source + ": \"" + key + "\" must be a list of layer pairs");
        return errors;
    }
    // Gives -1 for whatever is not a layer, including fractions and booleans. The number is
    // range-checked at 64 bits, as 4294967297 cut to 32 bits would pass for layer 1.
    auto layerOf = [](const Json& j) -> int32_t {
        if (j.is_number_integer()) {
            const int64_t l = j.get<int64_t>();
            return l >= 0 && l < 32 ? static_cast<int32_t>(l) : -1;
        }
        return j.is_string() ? LayerMask::NameToLayer(j.get<std::string>()) : -1;
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Json& p = pairs[i];
        const std::string where = source + ": \"" + key + "\" entry " + std::to_string(i + 1) + " " + p.dump();
        if (!p.is_array() || p.size() != 2) {
            errors.push_back(where + ": expected two layers");
            continue;
        }
        const int32_t a = layerOf(p[0]), b = layerOf(p[1]);
        if (a < 0 || b < 0) {
            // When both are bad, only the first is named.
            errors.push_back(where + ": no layer " + (a < 0 ? p[0] : p[1]).dump());
            continue;
        }
        IgnoreLayerCollision(a, b);
    }
    return errors;
}

std::vector<std::string> Physics::LoadLayerCollisions(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Settings from an earlier load do not outlive a failed one.
        ResetLayerCollisions();
        return {file.string() + ": cannot open the physics settings"};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // Parsing runs before SetLayerCollisions is entered, so its reset has not happened when
        // the text is malformed; the handler below has to do it.
        return SetLayerCollisions(Json::parse(ss.str()), file.string());
    } catch (const std::exception& e) {
        ResetLayerCollisions();
        return {file.string() + ": not JSON: " + e.what()};
    }
}

}  // namespace engine
