#pragma once
// A camera: projection of the left-handed world (+z forward, +y up) onto the
// screen. Screen points are pixels from the bottom-left with z the depth in
// world units in front of the camera; viewport points run 0..1 over the
// camera's part of the screen.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/input/Rect.h"
#include "engine/mesh/Shader.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class CameraRenderHook;
class ImageEffect;

enum class CameraClearFlags : uint8_t { Skybox, SolidColor, Depth, Nothing };

// What the camera's last render was: read by tests until pictures are drawn.
struct CameraRenderRecord {
    int64_t frame = -1;  // -1: never rendered
    const RenderTexture* target = nullptr;  // none: the screen
    std::shared_ptr<Shader> replacementShader;
    std::string replacementTag;
    int32_t cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int32_t imageEffects = 0;  // effects run on the picture
};

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* main();
    // The camera on the first active object of this name (or path), or none.
    static Camera* FindByName(const std::string& nameOrPath);
    // Enabled cameras on active objects, by depth (lowest first), then creation order.
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return mFieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    bool orthographic() const { return mOrthographic; }
    void SetOrthographic(bool value) { mOrthographic = value; }
    float orthographicSize() const { return mOrthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float size) { mOrthographicSize = size; }
    float nearClipPlane() const { return mNear; }
    void SetNearClipPlane(float d) { mNear = d; }
    float farClipPlane() const { return mFar; }
    void SetFarClipPlane(float d) { mFar = d; }
    float depth() const { return mDepth; }
    void SetDepth(float d) { mDepth = d; }
    int32_t cullingMask() const { return mCullingMask; }
    void SetCullingMask(int32_t mask) { mCullingMask = mask; }
    const Color& backgroundColor() const { return mBackground; }
    void SetBackgroundColor(const Color& c) { mBackground = c; }
    CameraClearFlags clearFlags() const { return mClearFlags; }
    void SetClearFlags(CameraClearFlags f) { mClearFlags = f; }

    // The picture rendered into; none: the screen. Not owned.
    RenderTexture* targetTexture() const { return mTarget; }
    void SetTargetTexture(RenderTexture* t) { mTarget = t; }

    // Every object drawn with this shader from now on (tag: which sub-shaders
    // it replaces; "" for all), until reset.
    void SetReplacementShader(std::shared_ptr<Shader> shader, const std::string& replacementTag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& replacementShader() const { return mReplacement; }

    // Renders now: the before-render hooks, the scene, the image effects in
    // component order through temporaries, the after-render hooks. The frame
    // loop renders every enabled camera by depth after the late hooks.
    void Render();
    // One render with this replacement shader, without the hooks and effects.
    void RenderWithShader(std::shared_ptr<Shader> shader, const std::string& replacementTag);
    const CameraRenderRecord& lastRender() const { return mLastRender; }

    // The part of the screen drawn to, normalised 0..1.
    const Rect& rect() const { return mRect; }
    void SetRect(const Rect& r) { mRect = r; }

    Rect pixelRect() const;
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point; z of the argument is ignored.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    // World to camera space (camera at the origin looking along +z) and the
    // projection to clip space (x, y in -1..1 over the view).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // Changes whenever something a projection reads has changed since it was
    // last asked: the pose (the transform or a parent moved), the projection
    // settings, the part of the screen or the screen's size. A caller keeps a
    // projected point with this number and projects again when it differs.
    uint64_t ViewVersion() const;

    void VisitFields(Visitor& v) override;

private:
    glm::vec3 ToCamera(const glm::vec3& world) const;
    Rect ComputePixelRect() const;
    float TanHalfFov() const;
    glm::vec3 FromCamera(const glm::vec3& local) const;
    void RecordRender(const std::shared_ptr<Shader>& shader, const std::string& tag, int32_t effects);

    float mFieldOfView = 60;
    bool mOrthographic = false;
    float mOrthographicSize = 5;
    float mNear = 0.3f;
    float mFar = 1000;
    float mDepth = 0;
    int32_t mCullingMask = -1;
    Color mBackground{0.19f, 0.3f, 0.47f, 0.0f};
    Rect mRect{0, 0, 1, 1};
    CameraClearFlags mClearFlags = CameraClearFlags::Skybox;
    RenderTexture* mTarget = nullptr;
    std::shared_ptr<Shader> mReplacement;
    std::string mReplacementTag;
    CameraRenderRecord mLastRender;
    bool mRendering = false;
    // The components of the camera's object that take part in its render,
    // with what they are, made again when that object's components change:
    // every camera renders every frame.
    struct Hook {
        Ref<Component> component;
        Behaviour* behaviour = nullptr;
        CameraRenderHook* hook = nullptr;
        ImageEffect* effect = nullptr;
    };
    // What every projection reads, kept until what it comes from changes.
    mutable Rect mPixelRect;
    mutable Rect mPixelRectOf;
    mutable int32_t mPixelScreenWidth = 0, mPixelScreenHeight = 0;
    mutable bool mPixelRectMade = false;
    mutable const Transform* mViewOf = nullptr;
    mutable uint64_t mViewVersion = 0, mViewState = 0;
    mutable glm::quat mViewInverseRotation{1, 0, 0, 0};
    mutable glm::vec3 mViewPosition{0.0f};
    mutable float mTanHalfFov = 0, mTanHalfFovOf = std::numeric_limits<float>::quiet_NaN();
    // What ViewVersion last saw, in the order it compares them.
    struct ViewInputs {
        const Transform* transform = nullptr;
        uint64_t transformVersion = 0;
        float fieldOfView = 0, orthographicSize = 0, nearClip = 0, farClip = 0;
        Rect rect;
        int32_t screenWidth = 0, screenHeight = 0;
        bool orthographic = false;
    };
    mutable ViewInputs mViewInputs;
    mutable uint64_t mViewVersionCount = 0;
    std::vector<Hook> mHooks;
    uint32_t mHooksVersion = 0;
    bool mHooksMade = false;
};

}  // namespace engine
