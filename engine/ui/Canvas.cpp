/*
 * Keeps a list of the canvases in the process and lays active screen-space roots over the screen
 * or their camera's view by writing their RectTransform. An enabled CanvasScaler on the same
 * object supplies the scale factor at layout time, while world-space canvases keep the placement
 * they were given. Changes that could alter a canvas's root or its raycaster raise one shared
 * generation number. Stored roots, stored raycasters and the event system's target lists compare
 * that number and are looked up again when it differs.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(Canvas);
ENGINE_REGISTER_CLASS(CanvasScaler);
ENGINE_REGISTER_CLASS(GraphicRaycaster);
ENGINE_REGISTER_CLASS(CanvasGroup);

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

Canvas* EnabledCanvasOn(const Transform* t) {
    auto* c = t->gameObject()->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}
}  // namespace

// Registration happens at construction, not on enable, so All() also lists disabled canvases and
// its users must check the state themselves.
Canvas::Canvas() {
    Registry().push_back(this);
    MarkChanged();
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
    MarkChanged();
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

// UpdateRoot gives up without a RectTransform, so a canvas put on an object with a plain transform
// gets one here.
void Canvas::OnAttached() {
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return t ? detail::ComponentAs<RectTransform>(t) : nullptr;
}

void Canvas::SetRenderMode(RenderMode m) {
    mRenderMode = m;
    MarkChanged();
    if (isActiveAndEnabled() && isRootCanvas()) UpdateRoot();
}

// The generation stays as it is, because the choice of root does not depend on the camera and
// EventCamera reads the camera at each call.
void Canvas::SetWorldCamera(Camera* c) {
    mWorldCamera = Ref<Camera>(c);
    if (isActiveAndEnabled() && isRootCanvas()) UpdateRoot();
}

void Canvas::SetOverrideSorting(bool v) {
    mOverrideSorting = v;
    MarkChanged();
}

void Canvas::SetScaleFactor(float f) {
    // Written as a negated test so that NaN is refused along with zero and negative values;
    // UpdateRoot divides by this factor.
    if (!(f > 0)) return;
    mScaleFactor = f;
    if (isActiveAndEnabled() && isRootCanvas()) UpdateRoot();
}

Canvas* Canvas::rootCanvas() const {
    const Transform* t = transform();
    if (!t) return const_cast<Canvas*>(this);
    // The root depends on the parents and their canvases, not on where they
    // stand: moving canvases (the headers over walking spacemen) keep theirs.
    if (mRootGen == sGeneration && mRootVersion == Transform::HierarchyVersion() && mRoot)
        return const_cast<Canvas*>(mRoot);
    const Canvas* root = this;
    // The walk goes on to the top rather than stopping at the first canvas found, so the last
    // enabled one met, the highest, wins.
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (Canvas* c = EnabledCanvasOn(p)) root = c;
    mRoot = root;
    mRootGen = sGeneration;
    mRootVersion = Transform::HierarchyVersion();
    return const_cast<Canvas*>(root);
}

// Climbs from canvas to enabled canvas until one overrides sorting or none is left above. With C
// inside B inside A, where only B overrides, C sorts with B; if none overrides, it sorts with A.
Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->mOverrideSorting) {
        const Canvas* next = nullptr;
        for (const Transform* p = c->transform()->parent(); p && !next; p = p->parent()) next = EnabledCanvasOn(p);
        if (!next) break;
        c = next;
    }
    return const_cast<Canvas*>(c);
}

// The root's mode and camera decide, so a nested canvas's own settings have no say here.
Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->mRenderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera();
        case RenderMode::WorldSpace: return root->worldCamera() ? root->worldCamera() : Camera::main();
    }
    return nullptr;
}

GraphicRaycaster* Canvas::raycaster() const {
    // A missing raycaster is remembered too. Raycasters raise the generation when made and
    // destroyed, so the stored pointer is dropped before it could go stale; whether it is active
    // is asked afresh on each call.
    if (mRaycasterGen != sGeneration) {
        mRaycaster = GetComponent<GraphicRaycaster>();
        mRaycasterGen = sGeneration;
    }
    return mRaycaster && mRaycaster->isActiveAndEnabled() ? mRaycaster : nullptr;
}

void Canvas::UpdateRootCanvases() {
    // Runs twice a frame over every canvas, most of them world-space headers
    // that UpdateRoot leaves alone: the copy (canvases may come and go on the
    // way) goes into a kept buffer, and world-space ones are passed over first.
    static std::vector<Canvas*> kept;
    static bool busy = false;
    std::vector<Canvas*> own;
    // A call made while another is still looping takes its own list, as refilling the kept one
    // would upset the outer loop.
    std::vector<Canvas*>& list = busy ? own : kept;
    const bool outer = !busy;
    busy = true;
    list.assign(Registry().begin(), Registry().end());
    for (Canvas* c : list) {
        if (c->IsAlive() && c->mRenderMode != RenderMode::WorldSpace && !c->IsDestroying() && c->isActiveAndEnabled() &&
            c->isRootCanvas())
            c->UpdateRoot();
    }
    // Only the outermost call clears the flag, otherwise a nested call would free the kept buffer
    // while it is still in use.
    if (outer) busy = false;
}

void Canvas::UpdateRoot() {
    if (mRenderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        float f = scaler->ComputeScaleFactor(screen, Screen::dpi());
        // An unusable result from the scaler leaves the previous factor in place, so the divisions
        // below keep a positive divisor.
        if (f > 0 && std::isfinite(f)) mScaleFactor = f;
    }
    const float s = mScaleFactor;
    Camera* cam = mRenderMode == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    glm::vec2 size;
    glm::vec3 pos;
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    float scale;
    if (!cam || !cam->transform()) {
        // World units are pixels here: a 1920x1080 screen at factor 2 gives a 960x540 rectangle,
        // scaled by 2 and centred on (960, 540).
        size = screen / s;
        pos = glm::vec3(screen * 0.5f, 0.0f);
        scale = s;
    } else {
        Rect pr = cam->pixelRect();
        size = pr.size() / s;
        const Transform* ct = cam->transform();
        rot = ct->rotation();
        pos = ct->position() + ct->forward() * mPlaneDistance;
        // Height of the view at the plane's distance. A 60 degree field of view at distance 100
        // sees about 115.5 units; a canvas 1080 units high is then scaled by about 0.107 to fill
        // it.
        float viewHeight = cam->orthographic()
                               ? 2.0f * cam->orthographicSize()
                               : 2.0f * mPlaneDistance * std::tan(glm::radians(cam->fieldOfView()) * 0.5f);
        scale = size.y > 0 ? viewHeight / size.y : 1.0f;
    }
    // A camera kept under its own canvas stays where it is while the canvas moves in front of it.
    Transform* held = cam && cam->transform()->IsChildOf(rt) ? cam->transform() : nullptr;
    // Taken before the canvas is changed, since its pose is worked out from the camera's: a camera
    // carried along would push the canvas further at the next update.
    glm::vec3 heldPosition = held ? held->position() : glm::vec3(0.0f);
    glm::quat heldRotation = held ? held->rotation() : glm::quat(1, 0, 0, 0);
    rt->SetAnchorMin(glm::vec2(0.0f));
    rt->SetAnchorMax(glm::vec2(0.0f));
    // The position worked out above is the centre of the rectangle, so the pivot must be in the
    // middle.
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(size);
    // Rotation, scale and position are written only when they are off by more than a small
    // tolerance, so a canvas already in place is left untouched.
    if (glm::length(rt->rotation() * glm::inverse(rot) - glm::quat(1, 0, 0, 0)) > 1e-6f) rt->SetRotation(rot);
    // Divides out the parents' scale so that the world scale comes out right: a wanted scale of 2
    // under a parent scaled 0.5 needs a local 4. An axis scaled to zero is divided by 1 instead.
    glm::vec3 parentScale = rt->parent() ? rt->parent()->lossyScale() : glm::vec3(1.0f);
    glm::vec3 local(scale / (parentScale.x != 0 ? parentScale.x : 1), scale / (parentScale.y != 0 ? parentScale.y : 1),
                    scale / (parentScale.z != 0 ? parentScale.z : 1));
    if (glm::length(local - rt->localScale()) > 1e-6f * std::max(1.0f, scale)) rt->SetLocalScale(local);
    if (glm::length(rt->position() - pos) > 1e-4f) rt->SetPosition(pos);
    if (held && (glm::length(held->position() - heldPosition) > 1e-5f ||
                 glm::length(held->rotation() * glm::inverse(heldRotation) - glm::quat(1, 0, 0, 0)) > 1e-6f)) {
        held->SetPosition(heldPosition);
        held->SetRotation(heldRotation);
    }
}

void Canvas::Awake() { MarkChanged(); }

void Canvas::OnEnable() {
    MarkChanged();
    // Comes after MarkChanged so that the root is searched for again and not taken from an earlier
    // answer.
    if (isRootCanvas()) UpdateRoot();
}

void Canvas::OnDisable() { MarkChanged(); }

void Canvas::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("renderMode", mRenderMode);
    v("worldCamera", mWorldCamera);
    v("planeDistance", mPlaneDistance);
    v("sortingOrder", mSortingOrder);
    v("overrideSorting", mOverrideSorting);
    v("scaleFactor", mScaleFactor);
    // Reading writes the fields past their setters, so the positive scale and the new generation
    // are seen to here. The layout itself waits for the next update.
    if (v.Reading()) {
        if (!(mScaleFactor > 0)) mScaleFactor = 1;
        MarkChanged();
    }
}

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screen, float dpi) const {
    switch (mMode) {
        case ScaleMode::ConstantPixelSize: return mScaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            if (mReference.x <= 0 || mReference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
            switch (mMatch) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending logarithms makes doubling and halving weigh the same. A 1600x600
                    // screen against 800x600 gives 1 and 0; halfway between is 2^0.5, about 1.41.
                    float lw = std::log2(screen.x / mReference.x), lh = std::log2(screen.y / mReference.y);
                    float m = std::clamp(mMatchWidthOrHeight, 0.0f, 1.0f);
                    return std::pow(2.0f, lw + (lh - lw) * m);
                }
                // On that same screen Expand takes 1, for a canvas of 1600x600 that is at least
                // the reference size both ways; Shrink takes 2, for 800x300 that is at most the
                // reference size.
                case ScreenMatchMode::Expand: return std::min(screen.x / mReference.x, screen.y / mReference.y);
                case ScreenMatchMode::Shrink: return std::max(screen.x / mReference.x, screen.y / mReference.y);
            }
            return 1;
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A screen that reports no density uses the fallback. At 192 dpi with sprites made for
            // 96 the factor is 2.
            float d = dpi > 0 ? dpi : mFallbackDpi;
            return mSpriteDpi > 0 ? d / mSpriteDpi : 1;
        }
    }
    return 1;
}

void CanvasScaler::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("uiScaleMode", mMode);
    v("scaleFactor", mScaleFactor);
    v("referenceResolution", mReference);
    v("screenMatchMode", mMatch);
    v("matchWidthOrHeight", mMatchWidthOrHeight);
    v("referencePixelsPerUnit", mReferencePixelsPerUnit);
    v("fallbackScreenDPI", mFallbackDpi);
    v("defaultSpriteDPI", mSpriteDpi);
}

// Canvases store a pointer to their raycaster, so its coming and going must raise the generation.
GraphicRaycaster::GraphicRaycaster() { Canvas::MarkChanged(); }
GraphicRaycaster::~GraphicRaycaster() { Canvas::MarkChanged(); }
void GraphicRaycaster::OnEnable() { Canvas::MarkChanged(); }
void GraphicRaycaster::OnDisable() { Canvas::MarkChanged(); }
void GraphicRaycaster::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("ignoreReversedGraphics", mIgnoreReversed);
}

void CanvasGroup::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("alpha", mAlpha);
    v("interactable", mInteractable);
    v("blocksRaycasts", mBlocksRaycasts);
    v("ignoreParentGroups", mIgnoreParentGroups);
    // Passes the value just read through the setter to bring it into 0 to 1, so a stored 2.5
    // becomes 1.
    if (v.Reading()) SetAlpha(mAlpha);
}

}  // namespace engine
