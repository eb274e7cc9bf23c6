/*
 * Turns one camera's view of the live scene into a CameraDrawList, and keeps these lists together
 * with blits in the order they were asked for. WalkScene fills in the camera's own values, builds
 * a Frustum, hands visible renderers on the camera's layers to a helper for their kind, then sorts
 * what was appended. FrameRecorder holds the commands: DrawScene and Blit append, the first of
 * them in a new frame drops what an earlier frame left, and Take hands the list over.
 */
#include "engine/draw/SceneWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/mesh/LineRenderer.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"
#include "engine/mesh/SpriteRenderer.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

glm::vec4 Vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Space, where the sky is not given a colour of its own.
constexpr glm::vec4 kSpace{0.06f, 0.09f, 0.18f, 1.0f};

// View space here has z growing ahead of the camera, so nearZ and farZ compare with z directly.
// Perspective tests read the tangents and orthographic ones the half sizes; both pairs are filled
// in either case.
struct Frustum {
    glm::mat4 view;
    bool ortho;
    float tanY, tanX, halfH, halfW, nearZ, farZ;

    // A sphere wholly outside the view.
    bool Outside(const glm::vec3& centre, float radius) const {
        glm::vec3 v = glm::vec3(view * glm::vec4(centre, 1.0f));
        if (v.z + radius < nearZ || v.z - radius > farZ) return true;
        if (ortho) return std::abs(v.x) > halfW + radius || std::abs(v.y) > halfH + radius;
        // The side planes lean, so the radius is stretched by sqrt(1 + tan²) to measure it along
        // the x or y axis. With tanY 1, z 10 and radius 1, a centre is out above 11.41, not 11. A
        // sphere near a corner may pass though it is out of view, which only costs a draw.
        return std::abs(v.y) > v.z * tanY + radius * std::sqrt(1 + tanY * tanY) ||
               std::abs(v.x) > v.z * tanX + radius * std::sqrt(1 + tanX * tanX);
    }
    float Depth(const glm::vec3& p) const { return (view * glm::vec4(p, 1.0f)).z; }
};

// The first three columns are the model's axes, so rotation does not change their lengths: a scale
// of (1, 3, 2) gives 3. Using the largest keeps a bounding sphere big enough under uneven scale.
float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// The outline of the nearest highlighted HighlightEffect on the object or above it.
const HighlightEffect* OutlineOf(GameObject* go) {
    // A disabled or unhighlighted effect does not end the search; a highlighted one further up
    // still counts.
    for (Transform* t = go->transform(); t; t = t->parent())
        if (auto* h = t->gameObject()->GetComponent<HighlightEffect>(); h && h->enabled() && h->highlighted) return h;
    return nullptr;
}

void AddMesh(CameraDrawList& out, const Frustum& f, const Renderer& r, const std::shared_ptr<Mesh>& mesh,
             bool skinned, bool anyHighlight) {
    if (!mesh || mesh->vertexCount() == 0) return;
    const glm::mat4 model = r.transform()->localToWorldMatrix();
    const Bounds& b = mesh->bounds();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(b.center, 1.0f));
    // Culling and depth use the bounds of the whole mesh, so its sub-meshes are kept or dropped
    // together and share one viewDepth.
    if (f.Outside(centre, glm::length(b.extents) * MaxScale(model))) return;
    const HighlightEffect* outline = anyHighlight ? OutlineOf(r.gameObject()) : nullptr;
    const auto& materials = r.sharedMaterials();
    // A mesh that reports no sub-meshes still gets one entry, with index 0.
    const int32_t subMeshes = std::max(mesh->subMeshCount(), 1);
    const float depth = f.Depth(centre);
    for (int32_t s = 0; s < subMeshes; ++s) {
        DrawMesh d;
        d.mesh = mesh;
        d.subMesh = s;
        d.model = model;
        d.skinned = skinned;
        d.viewDepth = depth;
        // A sub-mesh past the last material takes the last one, as on the device.
        const Material* m = materials.empty() ? nullptr
                                              : materials[std::min<size_t>(static_cast<size_t>(s), materials.size() - 1)].get();
        // With no material, the DrawMesh defaults stay: white and undissolved. The two colours
        // multiply, alpha included, so 0.5 and 0.5 give 0.25 and the sub-mesh counts as
        // transparent.
        if (m) {
            if (m->HasProperty("_Color")) d.color = Vec(m->GetColor("_Color"));
            if (m->HasProperty("_TintColor")) d.color *= Vec(m->GetColor("_TintColor"));
            if (m->HasProperty("_DisVal")) d.dissolve = m->GetFloat("_DisVal");
        }
        if (outline) {
            d.outlined = true;
            d.outlineColor = Vec(outline->outlineColor);
            d.outlineWidth = outline->outlineWidth;
        }
        // Fully dissolved or fully clear sub-meshes are left out here, after the material is read,
        // because each sub-mesh may have a different one.
        if (d.dissolve >= 1.0f || d.color.a <= 0.0f) continue;
        (d.color.a < 1.0f ? out.transparent : out.opaque).push_back(std::move(d));
    }
}

void AddLine(CameraDrawList& out, const LineRenderer& line) {
    // Fewer than two points make no segment. Lines are not tested against the frustum.
    if (line.positionCount() < 2) return;
    DrawLine d;
    d.points.reserve(static_cast<size_t>(line.positionCount()));
    for (int32_t i = 0; i < line.positionCount(); ++i) d.points.push_back(line.WorldPosition(i));
    d.startWidth = line.startWidth;
    d.endWidth = line.endWidth;
    d.startColor = Vec(line.startColor);
    d.endColor = Vec(line.endColor);
    if (auto m = line.sharedMaterial(); m && m->HasProperty("_Color")) {
        d.startColor *= Vec(m->color());
        d.endColor *= Vec(m->color());
    }
    d.loop = line.loop;
    out.lines.push_back(std::move(d));
}

// Particles keep no positions: a playing system is shown as a spray of
// puffs along its forward axis, spread by a fixed pattern, moving out with
// the system's time and fading as they go.
void AddParticles(CameraDrawList& out, const Frustum& f, const Renderer& r) {
    const auto* ps = r.gameObject()->GetComponent<ParticleSystem>();
    if (!ps || !ps->enabled() || !ps->IsAlive(false)) return;
    // The floor of 0.1 keeps the divisions by life below finite.
    const float life = std::max(ps->main.startLifetime, 0.1f);
    int32_t count = static_cast<int32_t>(std::lround(ps->emission.rateOverTime * life));
    for (const auto& burst : ps->emission.bursts) count += burst.count;
    // A rate of 10 over 2 seconds gives 20 puffs; a burst of 10 makes 30, cut to 24. An alive
    // system shows at least one.
    count = std::clamp(count, 1, 24);
    const Transform* t = r.transform();
    const glm::vec3 origin = t->position(), forward = t->forward(), right = t->right(), up = t->up();
    const float scale = MaxScale(t->localToWorldMatrix());
    glm::vec4 tint(1.0f);
    // Unlike in AddMesh, "_TintColor" is read only when there is no "_Color"; the two are not
    // multiplied.
    if (auto m = r.sharedMaterial(); m && m->HasProperty("_Color")) tint = Vec(m->color());
    else if (auto m2 = r.sharedMaterial(); m2 && m2->HasProperty("_TintColor")) tint = Vec(m2->GetColor("_TintColor"));
    for (int32_t i = 0; i < count; ++i) {
        // Phase runs from 0 at the origin to 1 at the end of the path, then wraps. For i 3, time 1
        // and life 2 it is 1.854 + 0.5, wrapped to 0.354: the puff is 0.708 out at scale 1, with
        // 0.646 of its alpha. Nothing is random, so the same time gives the same picture.
        const float phase = std::fmod(static_cast<float>(i) * 0.618034f + ps->time() / life, 1.0f);
        const float angle = static_cast<float>(i) * 2.399963f;  // the golden angle
        // The square root spreads puffs evenly over the cone's cross-section instead of crowding
        // its middle. The last puff gets the full 0.35, about 19 degrees off the axis.
        const float spread = 0.35f * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(count));
        const glm::vec3 dir = glm::normalize(forward + (right * std::cos(angle) + up * std::sin(angle)) * spread);
        DrawBillboard b;
        b.position = origin + dir * (phase * 2.0f * scale);
        b.size = 0.4f * scale * (1.0f - 0.5f * phase);
        b.color = tint;
        b.color.a *= 1.0f - phase;
        if (!f.Outside(b.position, b.size)) out.billboards.push_back(b);
    }
}

}  // namespace

CameraDrawList WalkScene(const Camera& camera, RenderTexture* target, bool replaced) {
    CameraDrawList out;
    out.cameraName = camera.gameObject() ? camera.gameObject()->name() : std::string();
    out.view = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.eye = camera.transform() ? camera.transform()->position() : glm::vec3(0.0f);
    out.target = target;
    if (target) {
        out.viewport = {0, 0, target->width(), target->height()};
    } else {
        const Rect px = camera.pixelRect();
        out.viewport = {static_cast<int32_t>(std::lround(px.x)), static_cast<int32_t>(std::lround(px.y)),
                        static_cast<int32_t>(std::lround(px.width)), static_cast<int32_t>(std::lround(px.height))};
    }
    out.clearFlags = camera.clearFlags();
    out.clearColor = Vec(camera.backgroundColor());
    out.clearColor.a = 1.0f;
    // The sky's tint replaces the background colour set above; kSpace stands in when there is no
    // sky or it has no "_Tint".
    if (out.clearFlags == CameraClearFlags::Skybox) {
        const auto& sky = RenderSettings::skybox;
        out.clearColor = sky && sky->HasProperty("_Tint") ? Vec(sky->GetColor("_Tint")) : kSpace;
    }
    out.replaced = replaced;
    if (auto* stage = camera.gameObject() ? camera.gameObject()->GetComponent<PostProcessStage>() : nullptr)
        out.postBlur = stage->enabled() && stage->blur;

    // The field of view is vertical: 60 degrees gives tanY 0.577, and an aspect of 2 gives tanX
    // 1.155. Likewise orthographicSize is half the height.
    const float tanY = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const float aspect = camera.aspect();
    // Filled by position, so the order must match Frustum's members; swapped floats would still
    // compile.
    const Frustum f{out.view,
                    camera.orthographic(),
                    tanY,
                    tanY * aspect,
                    camera.orthographicSize(),
                    camera.orthographicSize() * aspect,
                    camera.nearClipPlane(),
                    camera.farClipPlane()};
    const int32_t mask = camera.cullingMask();
    World& world = World::Get();
    // Asked once per camera, so that a scene without an active effect skips the walk up the
    // parents for each mesh.
    const bool anyHighlight = world.FindObjectOfType<HighlightEffect>() != nullptr;
    // Inactive and dying objects are already left out, but disabled renderers are not, so
    // isVisible is asked for each. The list comes in world order, which the stable sorts below
    // keep for ties.
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (!r->isVisible()) continue;
        const int32_t layer = r->gameObject()->layer();
        // The range test comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined. Layer 5 needs mask bit 5.
        if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(mask) >> layer) & 1u)) continue;
        // The first matching class wins, and a renderer of no listed class adds nothing.
        if (dynamic_cast<const MeshRenderer*>(r)) {
            if (auto* filter = r->gameObject()->GetComponent<MeshFilter>())
                AddMesh(out, f, *r, filter->sharedMesh(), false, anyHighlight);
        } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            AddMesh(out, f, *r, skinned->sharedMesh(), true, anyHighlight);
        } else if (auto* line = dynamic_cast<const LineRenderer*>(r)) {
            AddLine(out, *line);
        } else if (dynamic_cast<const ParticleSystemRenderer*>(r)) {
            // A replacement shader leaves particles out, while lines and sprites still go in.
            if (!replaced) AddParticles(out, f, *r);
        } else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) {
            const glm::mat4 model = r->transform()->localToWorldMatrix();
            const glm::vec3 centre(model[3]);
            // The unit quad reaches 0.71 from its centre at scale 1, so the full scale as radius
            // covers it with room to spare.
            if (f.Outside(centre, MaxScale(model))) continue;
            out.sprites.push_back({sprite->sprite, model, Vec(sprite->color), sprite->flipX, sprite->flipY,
                                   sprite->sortingOrder, f.Depth(centre)});
        }
    }
    // Nearest first lets the depth test reject hidden pixels early. Sub-meshes of one mesh tie on
    // depth and stay in index order.
    std::stable_sort(out.opaque.begin(), out.opaque.end(),
                     [](const DrawMesh& a, const DrawMesh& b) { return a.viewDepth < b.viewDepth; });
    // Blending needs what lies behind to be drawn already, so the order is reversed.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const DrawMesh& a, const DrawMesh& b) { return a.viewDepth > b.viewDepth; });
    // Billboards store no depth, so it is worked out from the position at each comparison.
    std::stable_sort(out.billboards.begin(), out.billboards.end(), [&f](const DrawBillboard& a, const DrawBillboard& b) {
        return f.Depth(a.position) > f.Depth(b.position);
    });
    // Sorting order outranks distance: order 1 at depth 50 is drawn after order 0 at depth 2.
    std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const DrawSprite& a, const DrawSprite& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.viewDepth > b.viewDepth;
    });
    return out;
}

void FrameRecorder::StartFrame() {
    // Several cameras and blits in one frame add to the same list. Clearing waits for the first
    // command of a new frame, so until then Take can still fetch the previous one's.
    if (Time::frameCount() == mFrame) return;
    mFrame = Time::frameCount();
    mCommands.clear();
}

void FrameRecorder::DrawScene(Camera& camera, RenderTexture* target, const std::shared_ptr<Shader>& replacement,
                              const std::string&) {
    StartFrame();
    // The scene is walked now, so later moves in the frame do not change this list. Of the
    // replacement shader only its presence is kept.
    mCommands.emplace_back(WalkScene(camera, target, replacement != nullptr));
}

void FrameRecorder::Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int32_t pass) {
    StartFrame();
    BlitRecord b;
    b.source = source;
    b.destination = destination;
    // The material is assigned by value, while source and destination stay plain pointers that
    // must outlive the recorded command.
    if (material) b.material = *material;
    b.pass = pass;
    mCommands.emplace_back(std::move(b));
}

std::vector<RenderCommand> FrameRecorder::Take() {
    std::vector<RenderCommand> out = std::move(mCommands);
    // A moved-from vector has no promised content, so it is emptied explicitly. Commands recorded
    // later in the same frame then form a new list.
    mCommands.clear();
    return out;
}

}  // namespace engine
