#pragma once
// Canvases: the roots that draw UI. A root canvas in screen space is driven
// by the engine: its rectangle covers the screen (or its camera's part of
// it) at the canvas's scale factor. In overlay mode its world units are
// screen pixels; in camera mode it stands planeDistance in front of its
// camera and fills that camera's view. A world-space canvas is placed like
// any object. Nested canvases draw with their root unless overrideSorting.
//
// Draw order, used for input too: overlay canvases over camera and world
// canvases; among camera and world canvases the higher camera depth wins;
// then the higher sortingOrder; then later in the hierarchy.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class Camera;
class RectTransform;
class GraphicRaycaster;

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return mRenderMode; }
    void SetRenderMode(RenderMode m);
    Camera* worldCamera() const { return mWorldCamera.get(); }
    void SetWorldCamera(Camera* c);
    float planeDistance() const { return mPlaneDistance; }
    void SetPlaneDistance(float d) { mPlaneDistance = d; }
    int32_t sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int32_t o) { mSortingOrder = o; }
    bool overrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool v);
    // UI units per world unit for screen-space canvases; a CanvasScaler on the canvas sets it.
    float scaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float f);

    bool isRootCanvas() const { return rootCanvas() == this; }
    // The topmost enabled canvas above this one, or this one.
    Canvas* rootCanvas() const;
    // The canvas whose sorting order this canvas draws with.
    Canvas* sortingCanvas() const;
    // The camera through which this canvas's UI is seen and pressed: none
    // for overlay (and for camera mode without a camera), the world camera
    // or else the main camera for world space.
    Camera* EventCamera() const;
    // The raycaster that lets this canvas's graphics receive input, or none.
    GraphicRaycaster* raycaster() const;
    RectTransform* rectTransform() const;

    // Puts every screen-space root canvas over the screen and its camera. The
    // event system and the frame's end call it; call it after changing the
    // screen when a rectangle is read at once.
    static void UpdateRootCanvases();
    static const std::vector<Canvas*>& All();
    // Changes whenever a canvas or raycaster appears, goes or is switched (cache key).
    static uint64_t Generation() { return sGeneration; }
    static void MarkChanged() { ++sGeneration; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Visitor& v) override;

protected:
    void OnAttached() override;

private:
    void UpdateRoot();

    RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> mWorldCamera;
    float mPlaneDistance = 100;
    int32_t mSortingOrder = 0;
    bool mOverrideSorting = false;
    float mScaleFactor = 1;
    mutable uint64_t mRootGen = ~0ull, mRootVersion = ~0ull;
    mutable const Canvas* mRoot = nullptr;
    mutable uint64_t mRaycasterGen = ~0ull;
    mutable GraphicRaycaster* mRaycaster = nullptr;
    static inline uint64_t sGeneration = 1;
};

// Sets the canvas's scale factor from the screen for screen-space canvases.
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode() const { return mMode; }
    void SetUiScaleMode(ScaleMode m) { mMode = m; }
    float scaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float f) { mScaleFactor = f; }
    const glm::vec2& referenceResolution() const { return mReference; }
    void SetReferenceResolution(const glm::vec2& r) { mReference = r; }
    ScreenMatchMode screenMatchMode() const { return mMatch; }
    void SetScreenMatchMode(ScreenMatchMode m) { mMatch = m; }
    // 0 matches the width, 1 the height, between them a blend on a log scale.
    float matchWidthOrHeight() const { return mMatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { mMatchWidthOrHeight = m; }
    float referencePixelsPerUnit() const { return mReferencePixelsPerUnit; }
    float fallbackScreenDPI() const { return mFallbackDpi; }
    float defaultSpriteDPI() const { return mSpriteDpi; }

    float ComputeScaleFactor(const glm::vec2& screenSize, float dpi) const;
    void VisitFields(Visitor& v) override;

private:
    ScaleMode mMode = ScaleMode::ConstantPixelSize;
    float mScaleFactor = 1;
    glm::vec2 mReference{800, 600};
    ScreenMatchMode mMatch = ScreenMatchMode::MatchWidthOrHeight;
    float mMatchWidthOrHeight = 0;
    float mReferencePixelsPerUnit = 100;
    float mFallbackDpi = 96;
    float mSpriteDpi = 96;
};

// Lets the graphics of its canvas be hit by the pointer.
class GraphicRaycaster : public Behaviour {
public:
    GraphicRaycaster();
    ~GraphicRaycaster() override;
    bool ignoreReversedGraphics() const { return mIgnoreReversed; }
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Visitor& v) override;

private:
    bool mIgnoreReversed = true;
};

// Fades, blocks and disables a whole subtree of UI.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return mAlpha; }
    void SetAlpha(float a) { mAlpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool v) { mInteractable = v; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { mBlocksRaycasts = v; }
    // Groups above this one are not taken into account below it.
    bool ignoreParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { mIgnoreParentGroups = v; }
    void VisitFields(Visitor& v) override;

private:
    float mAlpha = 1;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace engine
