#pragma once
// Things a canvas draws: the Graphic base (colour, raycast target) and the
// image, raw image and text label, plus the plain mask and effect components.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/Rect.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// A component that decides which points inside the rectangle of the graphic
// on its object hit that graphic: a mask over the screen with a see-through
// hole lets taps in the hole reach what lies beneath.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const = 0;
};

class Graphic : public Behaviour {
public:
    Graphic();
    ~Graphic() override;

    const Color& color() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    float alpha() const { return mColor.a; }
    void SetAlpha(float a) { mColor.a = a; }
    // Whether the pointer can hit this graphic.
    bool raycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool v);
    // The renderer's own alpha, apart from the colour (a toggle's checkmark uses it).
    float rendererAlpha() const { return mRendererAlpha; }
    void SetRendererAlpha(float a) { mRendererAlpha = a; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above, this object included.
    Canvas* canvas() const;
    // Colour alpha times renderer alpha times the alphas of the canvas groups above.
    float EffectiveAlpha() const;
    // The raycast filters on this object, and the canvas groups, masks and
    // nested sorting canvases above, agree that the pointer at `screenPoint`
    // may hit this graphic.
    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const;

    // Every graphic that exists, in no particular order.
    static const std::vector<Graphic*>& All();
    // The graphics that the pointer can hit now: raycast targets that are
    // active and enabled, in no particular order.
    static const std::vector<Graphic*>& RaycastTargets();
    // Changes whenever that list does (cache key).
    static uint64_t RaycastTargetsVersion();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Visitor& v) override;

protected:
    void OnAttached() override;
    // The layout this graphic's sizes feed is to be rebuilt.
    void MarkLayout();
    template <class V>
    void SetForLayout(V& field, const V& value) {
        if (field == value) return;
        field = value;
        MarkLayout();
    }

private:
    // Joins or leaves the raycast targets as its state says.
    void UpdateTarget();

    Color mColor = Color::white();
    bool mRaycastTarget = true;
    bool mLive = false;  // between OnEnable and OnDisable
    float mRendererAlpha = 1;
    size_t mRegistryIndex = 0;
    int32_t mTargetSlot = -1;
    mutable const Transform* mCacheTransform = nullptr;
    mutable uint64_t mCacheVersion = ~0ull, mCacheGen = ~0ull;
    mutable Canvas* mCanvas = nullptr;
};

// A sprite, named by its asset path.
class Image : public Graphic {
public:
    const std::string& sprite() const { return mSprite; }
    void SetSprite(const std::string& path) { SetForLayout(mSprite, path); }
    // The last part of the sprite's path.
    std::string spriteName() const;
    ImageType type() const { return mType; }
    void SetType(ImageType t) { SetForLayout(mType, t); }
    FillMethod fillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod m) { mFillMethod = m; }
    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float f);
    int32_t fillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int32_t o) { mFillOrigin = o; }
    bool fillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool v) { mFillClockwise = v; }
    bool fillCenter() const { return mFillCenter; }
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool v) { mPreserveAspect = v; }

    // Sizes the rectangle to the sprite's own size (its anchors closed to one point).
    void SetNativeSize();
    // The sprite's size in pixels, or none when not known.
    std::optional<glm::vec2> spriteSize() const;
    // Where sprite sizes come from (the asset layer sets it).
    static void SetSpriteSizeLookup(std::function<std::optional<glm::vec2>(const std::string&)> lookup);

    void VisitFields(Visitor& v) override;

private:
    std::string mSprite;
    ImageType mType = ImageType::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    float mFillAmount = 1;
    int32_t mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mFillCenter = true;
    bool mPreserveAspect = false;
};

// A texture, named by its asset path, shown through a rectangle of it.
class RawImage : public Graphic {
public:
    const std::string& texture() const { return mTexture; }
    void SetTexture(const std::string& path) { mTexture = path; }
    const Rect& uvRect() const { return mUvRect; }
    void SetUvRect(const Rect& r) { mUvRect = r; }
    void VisitFields(Visitor& v) override;

private:
    std::string mTexture;
    Rect mUvRect{0, 0, 1, 1};
};

// A text label. The text is kept as written, rich-text tags included.
class Text : public Graphic {
public:
    const std::string& text() const { return mText; }
    void SetText(const std::string& t) {
        if (t == mText) return;
        mText = t;
        CountLines();
        MarkLayout();
    }
    int32_t fontSize() const { return mFontSize; }
    void SetFontSize(int32_t s) { SetForLayout(mFontSize, s); }
    TextAnchor alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor a) { mAlignment = a; }
    const std::string& font() const { return mFont; }
    void SetFont(const std::string& f) { mFont = f; }
    FontStyle fontStyle() const { return mFontStyle; }
    void SetFontStyle(FontStyle s) { mFontStyle = s; }
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float s) { SetForLayout(mLineSpacing, s); }
    bool supportRichText() const { return mRichText; }
    void SetSupportRichText(bool v) { SetForLayout(mRichText, v); }

    // Estimates without a font: full-width characters are one font size wide,
    // others half of it; a line is one font size times the line spacing high.
    float preferredWidth() const;
    float preferredHeight() const {
        return static_cast<float>(mLines) * static_cast<float>(mFontSize) * mLineSpacing;
    }
    // The text with rich-text tags (<b>, <color=...>, <sprite ...>, ...) taken out.
    static std::string StripRichText(const std::string& text);

    void VisitFields(Visitor& v) override;

private:
    void CountLines();
    std::string mText;
    int32_t mLines = 0;  // lines of mText, 0 when empty
    int32_t mFontSize = 14;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    std::string mFont;
    FontStyle mFontStyle = FontStyle::Normal;
    float mLineSpacing = 1;
    bool mRichText = true;
};

// Clips its children to its rectangle, for drawing and for the pointer.
class Mask : public Behaviour {
public:
    bool showMaskGraphic() const { return mShowMaskGraphic; }
    void SetShowMaskGraphic(bool v) { mShowMaskGraphic = v; }
    void VisitFields(Visitor& v) override;

protected:
    void OnAttached() override;

private:
    bool mShowMaskGraphic = true;
};

// Clips its children to its rectangle, without a graphic of its own.
class RectMask2D : public Behaviour {
protected:
    void OnAttached() override;
};

// A drop shadow of the graphic on the same object.
class Shadow : public Behaviour {
public:
    const Color& effectColor() const { return mColor; }
    void SetEffectColor(const Color& c) { mColor = c; }
    const glm::vec2& effectDistance() const { return mDistance; }
    void SetEffectDistance(const glm::vec2& d) { mDistance = d; }
    bool useGraphicAlpha() const { return mUseGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { mUseGraphicAlpha = v; }
    void VisitFields(Visitor& v) override;

private:
    Color mColor{0, 0, 0, 0.5f};
    glm::vec2 mDistance{1, -1};
    bool mUseGraphicAlpha = true;
};

// An outline around the graphic on the same object.
class Outline : public Shadow {};

}  // namespace engine
