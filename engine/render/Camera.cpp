/*
 * Projects points between world, viewport and screen space, and draws the enabled cameras in the
 * late phase of each world update. A world point goes through camera space to viewport space,
 * where 0 to 1 spans the camera's rect, and from there to pixels; picking rays take the way back.
 * The view's rotation, the half-angle tangent, the pixel rect and the main camera are kept between
 * calls and checked against the inputs or versions they came from. A render runs the pre-render
 * hooks, the scene, the image effects and the post-render hooks, and a hook may destroy the camera
 * midway.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SmallList.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderHooks.h"

namespace engine {

ENGINE_REGISTER_CLASS(Camera);

namespace {
// Raw pointers in construction order: the constructor adds and the destructor removes, so the list
// owns nothing. Being function-local, it exists by the time the first camera is made.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> list;
    return list;
}
bool Usable(const Camera* c) { return c->IsAlive() && c->isActiveAndEnabled(); }
// Bumped when a camera is made or goes: with the objects' state version it
// keys the main camera's answer, which many objects ask for every frame.
uint64_t sRegistryVersion = 1;
constexpr float kMinDepth = 1e-6f;

// Takes handles to all cameras before the first one renders, because a hook may destroy or disable
// a later camera. Each is therefore tested again at its turn.
void RenderAllCameras() {
    std::vector<Ref<Camera>> cams;
    for (Camera* c : Camera::allCameras()) cams.emplace_back(c);
    for (auto& c : cams)
        if (c && c->isActiveAndEnabled()) c->Render();
}

// Keeps a std::exception from one hook from stopping the others or the render. It takes a handle,
// not a pointer, because the hook may have destroyed its own component before throwing; the log
// then shows "?" for the name.
void Guarded(const char* hook, const Ref<Component>& r, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Component* c = r.get();
        Log::Error(std::string("Exception in ") + hook + " on " +
                   (c && c->gameObject() ? c->gameObject()->name() : std::string("?")) + ": " + e.what());
    }
}
}  // namespace

// The first camera made also adds the render system, once for the whole process, so later cameras
// only join the list.
Camera::Camera() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        World::Get().AddSystem(SystemPhase::Late, RenderAllCameras);
    }
    Registry().push_back(this);
    ++sRegistryVersion;
}
Camera::~Camera() {
    std::erase(Registry(), this);
    ++sRegistryVersion;
}

// Among usable cameras with the tag the one made first wins, whatever its depth. A null answer is
// kept as well, so failed lookups are not repeated until a version moves. The kept version starts
// at 0 and the registry's at 1, so the first call searches.
Camera* Camera::main() {
    static Camera* found = nullptr;
    static uint64_t registryVersion = 0, stateVersion = 0;
    if (registryVersion == sRegistryVersion && stateVersion == Object::StateVersion()) return found;
    static const std::string kTag = "MainCamera";
    found = nullptr;
    for (Camera* c : Registry())
        if (Usable(c) && c->CompareTag(kTag)) {
            found = c;
            break;
        }
    registryVersion = sRegistryVersion;
    stateVersion = Object::StateVersion();
    return found;
}

Camera* Camera::FindByName(const std::string& nameOrPath) {
    GameObject* go = GameObject::Find(nameOrPath);
    return go ? go->GetComponent<Camera>() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (Usable(c)) out.push_back(c);
    // Lower depth renders first. The sort is stable, so cameras of equal depth keep their
    // construction order from frame to frame.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

// The limits keep the tangent of the half angle usable: above 0, since projecting divides by it,
// and short of 90 degrees, where it has no bound. At 179 it is about 115.
void Camera::SetFieldOfView(float degrees) { mFieldOfView = std::clamp(degrees, 1e-5f, 179.0f); }

Rect Camera::pixelRect() const {
    // Asked several times for every point a header or a hit test projects.
    const int32_t sw = Screen::width(), sh = Screen::height();
    if (mPixelRectMade && sw == mPixelScreenWidth && sh == mPixelScreenHeight && mRect == mPixelRectOf)
        return mPixelRect;
    mPixelRect = ComputePixelRect();
    mPixelRectMade = true;
    mPixelScreenWidth = sw;
    mPixelScreenHeight = sh;
    mPixelRectOf = mRect;
    return mPixelRect;
}

// Clamps the edges, not the size: on a screen 800 wide, a rect from -0.25 to 0.5 gives pixels 0 to
// 400. A rect wholly off the screen ends up with no width or height.
Rect Camera::ComputePixelRect() const {
    float x0 = std::clamp(mRect.xMin(), 0.0f, 1.0f), x1 = std::clamp(mRect.xMax(), 0.0f, 1.0f);
    float y0 = std::clamp(mRect.yMin(), 0.0f, 1.0f), y1 = std::clamp(mRect.yMax(), 0.0f, 1.0f);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}
// Rounded, not truncated, so that a product a hair below a whole pixel does not lose one.
int32_t Camera::pixelWidth() const { return static_cast<int32_t>(std::lround(pixelRect().width)); }
int32_t Camera::pixelHeight() const { return static_cast<int32_t>(std::lround(pixelRect().height)); }
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Only rotation and position are read, so the transform's scale has no part in the view. Without a
// transform, camera space is world space.
glm::vec3 Camera::ToCamera(const glm::vec3& world) const {
    const Transform* t = transform();
    if (!t) return world;
    if (t != mViewOf || t->version() != mViewVersion || Object::StateVersion() != mViewState) {
        mViewInverseRotation = glm::inverse(t->rotation());
        mViewPosition = t->position();
        mViewOf = t;
        mViewVersion = t->version();
        mViewState = Object::StateVersion();
    }
    return mViewInverseRotation * (world - mViewPosition);
}

float Camera::TanHalfFov() const {
    // A NaN angle equals nothing, not even itself, so it is computed anew on each call.
    if (!(mTanHalfFovOf == mFieldOfView)) {
        mTanHalfFov = std::tan(glm::radians(mFieldOfView) * 0.5f);
        mTanHalfFovOf = mFieldOfView;
    }
    return mTanHalfFov;
}

glm::vec3 Camera::FromCamera(const glm::vec3& local) const {
    const Transform* t = transform();
    if (!t) return local;
    return t->position() + t->rotation() * local;
}

// hx and hy are half the view's width and height at the point's depth. With a 90 degree field and
// aspect 2, the camera-space point (1, 1, 2) has hy 2 and hx 4, giving (0.625, 0.75, 2). In
// perspective a point behind the camera comes out mirrored, so callers must look at the sign of z.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 l = ToCamera(world);
    float hy, hx;
    if (mOrthographic) {
        hy = mOrthographicSize;
    } else {
        // Keeps the divisor off 0 without changing its sign; the z returned is still the true one.
        float z = std::abs(l.z) < kMinDepth ? (l.z < 0 ? -kMinDepth : kMinDepth) : l.z;
        hy = z * TanHalfFov();
    }
    hx = hy * aspect();
    return {0.5f + 0.5f * l.x / hx, 0.5f + 0.5f * l.y / hy, l.z};
}

// v.z is a distance along the view, not a 0 to 1 depth. In perspective a z of 0 gives the camera's
// own position for any x and y.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    float hy = mOrthographic ? mOrthographicSize : v.z * TanHalfFov();
    float hx = hy * aspect();
    return FromCamera({(v.x - 0.5f) * 2.0f * hx, (v.y - 0.5f) * 2.0f * hy, v.z});
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// An empty rect answers 0 instead of dividing by zero.
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, so nothing closer is met. The perspective direction is taken
// at depth 1 and not at the near plane, where it would vanish for a near distance of 0.
Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    glm::vec3 origin = ViewportToWorldPoint({v.x, v.y, mNear});
    if (mOrthographic) return Ray(origin, transform() ? transform()->forward() : glm::vec3(0, 0, 1));
    glm::vec3 eye = transform() ? transform()->position() : glm::vec3(0.0f);
    return Ray(origin, ViewportToWorldPoint({v.x, v.y, 1.0f}) - eye);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// The translation applies first, then the inverse rotation, the same order as ToCamera. Camera
// space keeps +z ahead, which the left-handed projections rely on.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    if (!t) return glm::mat4(1.0f);
    return glm::toMat4(glm::inverse(t->rotation())) * glm::translate(glm::mat4(1.0f), -t->position());
}

glm::mat4 Camera::projectionMatrix() const {
    if (mOrthographic) {
        float hy = mOrthographicSize, hx = hy * aspect();
        return glm::orthoLH_NO(-hx, hx, -hy, hy, mNear, mFar);
    }
    return glm::perspectiveLH_NO(glm::radians(mFieldOfView), aspect(), mNear, mFar);
}

// The count rises when a call finds any input different from the last call's, so several changes
// between two calls count once. The first call always records its inputs, as the count is still 0.
uint64_t Camera::ViewVersion() const {
    ViewInputs now;
    now.transform = transform();
    now.transformVersion = now.transform ? now.transform->version() : 0;
    now.fieldOfView = mFieldOfView;
    now.orthographicSize = mOrthographicSize;
    now.nearClip = mNear;
    now.farClip = mFar;
    now.rect = mRect;
    now.screenWidth = Screen::width();
    now.screenHeight = Screen::height();
    now.orthographic = mOrthographic;
    // Bit for bit: a NaN setting is the same setting as before.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    const ViewInputs& was = mViewInputs;
    if (mViewVersionCount == 0 || now.transform != was.transform || now.transformVersion != was.transformVersion ||
        !same(now.fieldOfView, was.fieldOfView) || !same(now.orthographicSize, was.orthographicSize) ||
        !same(now.nearClip, was.nearClip) || !same(now.farClip, was.farClip) || !same(now.rect, was.rect) ||
        now.screenWidth != was.screenWidth || now.screenHeight != was.screenHeight ||
        now.orthographic != was.orthographic) {
        mViewInputs = now;
        ++mViewVersionCount;
    }
    return mViewVersionCount;
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, const std::string& replacementTag) {
    mReplacement = std::move(shader);
    mReplacementTag = replacementTag;
}

void Camera::ResetReplacementShader() {
    mReplacement.reset();
    mReplacementTag.clear();
}

// Called before the scene is drawn and even without a backend: it tells what was asked for, not
// what reached the screen.
void Camera::RecordRender(const std::shared_ptr<Shader>& shader, const std::string& tag, int32_t effects) {
    mLastRender.frame = Time::frameCount();
    mLastRender.target = mTarget;
    mLastRender.replacementShader = shader;
    mLastRender.replacementTag = tag;
    mLastRender.cullingMask = mCullingMask;
    mLastRender.clearFlags = mClearFlags;
    mLastRender.imageEffects = effects;
}

// A single draw with the given shader: it runs no hooks or image effects and leaves the
// replacement shader set for Render alone.
void Camera::RenderWithShader(std::shared_ptr<Shader> shader, const std::string& replacementTag) {
    RecordRender(shader, replacementTag, 0);
    if (auto* backend = Graphics::backend()) backend->DrawScene(*this, mTarget, shader, replacementTag);
}

void Camera::Render() {
    // A hook that renders its own camera would otherwise recurse without end.
    if (mRendering) {
        Log::Warn("Camera " + (gameObject() ? gameObject()->name() : std::string()) + ": Render inside its own render");
        return;
    }
    Ref<Camera> self(this);
    mRendering = true;
    GameObject* go = gameObject();
    if (!go) {
        mHooks.clear();
        mHooksMade = false;
    } else if (!mHooksMade || mHooksVersion != go->ComponentsVersion() ||
               std::any_of(mHooks.begin(), mHooks.end(), [](const Hook& h) { return !h.component; })) {
        // (A handle reads null for a component that took a new identity, too.)
        mHooks.clear();
        for (const auto& c : go->Components()) {
            // Only components with the hook interface are kept, so an image effect must have it
            // too. The other two casts give null where they do not apply.
            if (auto* hook = dynamic_cast<CameraRenderHook*>(c.get()))
                mHooks.push_back({Ref<Component>(c.get()), dynamic_cast<Behaviour*>(c.get()), hook,
                                  dynamic_cast<ImageEffect*>(c.get())});
        }
        mHooksVersion = go->ComponentsVersion();
        mHooksMade = true;
    }
    // Walked as it was when the render began (a hook may add or destroy
    // components, or the camera); put back once the render is over.
    std::vector<Hook> hooks = std::move(mHooks);
    // A moved-from vector may hold anything valid, so it is emptied explicitly.
    mHooks.clear();
    // A hook while it may be called: alive, not being destroyed, and for a
    // behaviour enabled on an active object.
    auto Live = [](const Hook& h, auto* as) -> decltype(as) {
        Component* c = h.component.get();
        if (!c || c->IsDestroying()) return nullptr;
        if (h.behaviour && !h.behaviour->isActiveAndEnabled()) return nullptr;
        return as;
    };
    for (auto& h : hooks)
        if (auto* p = Live(h, h.hook)) Guarded("OnPreRender", h.component, [p] { p->OnPreRender(); });
    if (!self) return;

    // Points into the local hooks, which must not grow or move until the effects are done.
    // Gathered after OnPreRender, so an effect switched on there takes part.
    SmallList<const Hook*> effects;
    for (auto& h : hooks)
        if (h.effect && Live(h, h.effect)) effects.push_back(&h);
    RecordRender(mReplacement, mReplacementTag, static_cast<int32_t>(effects.size()));
    RenderBackend* backend = Graphics::backend();
    if (effects.size() == 0 && backend) backend->DrawScene(*this, mTarget, mReplacement, mReplacementTag);
    if (effects.size() != 0) {
        // The scene goes into a picture of the target's size; each effect draws
        // it into the next one's source, the last into the target.
        RenderTexture* target = mTarget;
        const int32_t w = target ? target->width() : pixelWidth();
        const int32_t h = target ? target->height() : pixelHeight();
        RenderTexture* source = RenderTexture::GetTemporary(w, h, 24);
        if (backend) backend->DrawScene(*this, source, mReplacement, mReplacementTag);
        // With two effects the scene is in A: the first draws A into B and A is released, then the
        // second draws B into the target and B is released.
        for (size_t i = 0; i < effects.size(); ++i) {
            const bool last = i + 1 == effects.size();
            RenderTexture* destination = last ? target : RenderTexture::GetTemporary(w, h, 24);
            const Hook* effect = *(effects.begin() + i);
            if (auto* e = Live(*effect, effect->effect))
                Guarded("OnRenderImage", effect->component,
                        [e, source, destination] { e->OnRenderImage(source, destination); });
            // Reached even when the effect threw, since Guarded caught it. The target itself is
            // never released: it becomes the source only as the loop ends.
            RenderTexture::ReleaseTemporary(source);
            source = destination;
        }
    }
    if (!self) return;
    for (auto& h : hooks)
        if (auto* p = Live(h, h.hook)) Guarded("OnPostRender", h.component, [p] { p->OnPostRender(); });
    if (self) {
        // Only while the camera still exists, as these are its members. With the hooks back, the
        // next render need not search the components unless they changed.
        mRendering = false;
        mHooks = std::move(hooks);
    }
}

void Camera::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("fieldOfView", mFieldOfView);
    v("orthographic", mOrthographic);
    v("orthographicSize", mOrthographicSize);
    v("nearClipPlane", mNear);
    v("farClipPlane", mFar);
    v("depth", mDepth);
    v("cullingMask", mCullingMask);
    v("backgroundColor", mBackground);
    v("rect", mRect);
    VisitEnumByName(v, "clearFlags", mClearFlags, {"Skybox", "SolidColor", "Depth", "Nothing"});
    // Reading writes the member directly, past the setter's limits, so a stored 200 becomes 179
    // here.
    if (v.Reading()) SetFieldOfView(mFieldOfView);
}

}  // namespace engine
