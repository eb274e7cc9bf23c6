/*
 * Keeps two process-wide lists, one of the graphics that exist and one of those the pointer can
 * hit, and answers questions about canvas, alpha and hits by walking up the transform parents.
 * Construction and destruction maintain the first list. Enabling, disabling, the raycast setter
 * and field reading all go through UpdateTarget for the second, which also moves a version number
 * that caches can compare. The rest holds size estimates for images and text and the field
 * visitors, which write members directly and so repeat afterwards what the setters would have
 * done.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(Graphic);
ENGINE_REGISTER_CLASS(Image);
ENGINE_REGISTER_CLASS(RawImage);
ENGINE_REGISTER_CLASS(Text);
ENGINE_REGISTER_CLASS(Mask);
ENGINE_REGISTER_CLASS(RectMask2D);
ENGINE_REGISTER_CLASS(Shadow);
ENGINE_REGISTER_CLASS(Outline);

namespace {
// A function-local static is built on first use, so a graphic constructed during static
// initialisation still finds a ready list.
std::vector<Graphic*>& Graphics() {
    static std::vector<Graphic*> list;
    return list;
}

std::vector<Graphic*>& Targets() {
    static std::vector<Graphic*> list;
    return list;
}
uint64_t gTargetsVersion = 1;

// Empty until SetSpriteSizeLookup installs a function, so it has to be tested before it is called.
std::function<std::optional<glm::vec2>(const std::string&)>& SpriteLookup() {
    static std::function<std::optional<glm::vec2>(const std::string&)> fn;
    return fn;
}

void EnsureRect(Component* c) {
    if (!dynamic_cast<RectTransform*>(c->transform())) c->gameObject()->AddComponent<RectTransform>();
}

// Looks only at the one component GetComponent returns: when that one is disabled the answer is
// null, with no search for a second.
template <class T>
T* Enabled(const GameObject* go) {
    T* c = go->GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}
}  // namespace

Graphic::Graphic() {
    // The size before the push is the position this graphic is about to take; the destructor
    // relies on it.
    mRegistryIndex = Graphics().size();
    Graphics().push_back(this);
}

// UpdateTarget runs first so that the target list keeps no pointer to a dead graphic, even if
// OnDisable never ran. The registry then fills the gap with its last entry instead of shifting:
// removing A from [A, B, C] leaves [C, B] with C's index now 0. Removing the last entry just
// writes it onto itself.
Graphic::~Graphic() {
    mLive = false;
    UpdateTarget();
    auto& list = Graphics();
    Graphic* last = list.back();
    list[mRegistryIndex] = last;
    last->mRegistryIndex = mRegistryIndex;
    list.pop_back();
}

const std::vector<Graphic*>& Graphic::All() { return Graphics(); }
const std::vector<Graphic*>& Graphic::RaycastTargets() { return Targets(); }
uint64_t Graphic::RaycastTargetsVersion() { return gTargetsVersion; }

void Graphic::UpdateTarget() {
    const bool want = mLive && mRaycastTarget;
    // A slot of -1 means not listed. Leaving early when nothing changes makes repeated calls
    // harmless and moves the version only when membership changes.
    if (want == (mTargetSlot >= 0)) return;
    auto& list = Targets();
    ++gTargetsVersion;
    if (want) {
        mTargetSlot = static_cast<int32_t>(list.size());
        list.push_back(this);
        return;
    }
    Graphic* last = list.back();
    list[static_cast<size_t>(mTargetSlot)] = last;
    last->mTargetSlot = mTargetSlot;
    list.pop_back();
    // Cleared last, because `last` may be this graphic and the line above would then have set the
    // slot again.
    mTargetSlot = -1;
}

void Graphic::SetRaycastTarget(bool v) {
    mRaycastTarget = v;
    UpdateTarget();
}

void Graphic::OnAttached() { EnsureRect(this); }

void Graphic::MarkLayout() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }
void Graphic::OnEnable() {
    mLive = true;
    UpdateTarget();
    MarkLayout();
}
void Graphic::OnDisable() {
    mLive = false;
    UpdateTarget();
    MarkLayout();
}

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t ? detail::ComponentAs<RectTransform>(t) : nullptr;
}

// The search result, null included, is kept until the transform, its version or the canvas
// generation differs. The pointer is therefore right only while every change to the parents or to
// a canvas moves one of these keys.
Canvas* Graphic::canvas() const {
    const Transform* t = transform();
    if (!t) return nullptr;
    if (t != mCacheTransform || t->version() != mCacheVersion || Canvas::Generation() != mCacheGen) {
        mCanvas = nullptr;
        for (const Transform* p = t; p && !mCanvas; p = p->parent()) mCanvas = Enabled<Canvas>(p->gameObject());
        mCacheTransform = t;
        mCacheVersion = t->version();
        mCacheGen = Canvas::Generation();
    }
    return mCanvas;
}

// A group's own alpha is applied before its ignoreParentGroups ends the walk. Colour alpha 0.5,
// renderer alpha 1 and such a group at 0.8 give 0.4, whatever the groups above say. A disabled
// group neither fades nor stops the walk.
float Graphic::EffectiveAlpha() const {
    float a = mColor.a * mRendererAlpha;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (auto* g = Enabled<CanvasGroup>(t->gameObject())) {
            a *= g->alpha();
            if (g->ignoreParentGroups()) break;
        }
    }
    return a;
}

bool Graphic::IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    for (const auto& holder : gameObject()->Components()) {
        Component* c = holder.get();
        if (c->IsDestroying()) continue;
        auto* filter = detail::ComponentAs<ICanvasRaycastFilter>(c);
        if (!filter) continue;
        // A filter that is not a behaviour has no enabled state and is always asked.
        if (auto* b = AsBehaviour(c); b && !b->enabled()) continue;
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    // Switches off only the canvas groups further up; masks above go on clipping.
    bool ignoreGroups = false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        // Casts through the per-class answers: every pointer test of every
        // frame walks these parents.
        for (const auto& c : t->gameObject()->Components()) {
            if (c->IsDestroying()) continue;
            if (auto* g = detail::ComponentAs<CanvasGroup>(c.get())) {
                if (!g->enabled() || ignoreGroups) continue;
                // Tested before ignoreParentGroups, so a group that ignores its parents can still
                // refuse the hit itself.
                if (!g->blocksRaycasts()) return false;
                if (g->ignoreParentGroups()) ignoreGroups = true;
            } else if (detail::ComponentAs<Mask>(c.get()) || detail::ComponentAs<RectMask2D>(c.get())) {
                if (!static_cast<const Behaviour*>(c.get())->enabled()) continue;
                auto* rt = detail::ComponentAs<RectTransform>(const_cast<Transform*>(t));
                // The walk starts at the graphic's own object, so a mask there clips it too. A
                // mask without a RectTransform clips nothing.
                if (rt && !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera)) return false;
            } else if (auto* cv = detail::ComponentAs<Canvas>(c.get())) {
                // Only noted here and acted on after the loop, so groups and masks on the canvas's
                // own object count whatever the component order. Objects above it are not asked.
                if (cv->enabled() && cv->overrideSorting()) stop = true;
            }
        }
        if (stop) break;
    }
    return true;
}

void Graphic::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("color", mColor);
    v("raycastTarget", mRaycastTarget);
    // Reading writes mRaycastTarget without its setter, so the target list has to catch up here.
    if (v.Reading()) {
        UpdateTarget();
        MarkLayout();
    }
}

// Image

std::string Image::spriteName() const {
    // "ui/icons/star" gives "star"; a path without a slash comes back whole.
    auto slash = mSprite.find_last_of('/');
    return slash == std::string::npos ? mSprite : mSprite.substr(slash + 1);
}

void Image::SetFillAmount(float f) { mFillAmount = std::clamp(f, 0.0f, 1.0f); }

void Image::SetSpriteSizeLookup(std::function<std::optional<glm::vec2>(const std::string&)> lookup) {
    SpriteLookup() = std::move(lookup);
}

std::optional<glm::vec2> Image::spriteSize() const {
    if (mSprite.empty() || !SpriteLookup()) return std::nullopt;
    return SpriteLookup()(mSprite);
}

void Image::SetNativeSize() {
    if (mSprite.empty()) return;
    auto size = spriteSize();
    RectTransform* rt = rectTransform();
    if (!size || !rt) {
        Log::Warn("Image.SetNativeSize on " + gameObject()->name() + ": the size of sprite \"" + mSprite +
                  "\" is not known");
        return;
    }
    // Closing the anchors onto the minimum comes first, so that the size delta stands for the
    // whole size and not an addition to a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(*size);
}

void Image::VisitFields(Visitor& v) {
    Graphic::VisitFields(v);
    v("sprite", mSprite);
    v("type", mType);
    v("fillMethod", mFillMethod);
    v("fillAmount", mFillAmount);
    v("fillOrigin", mFillOrigin);
    v("fillClockwise", mFillClockwise);
    v("fillCenter", mFillCenter);
    v("preserveAspect", mPreserveAspect);
    // Brings a loaded value into 0 to 1, so 1.7 becomes 1.
    if (v.Reading()) SetFillAmount(mFillAmount);
}

void RawImage::VisitFields(Visitor& v) {
    Graphic::VisitFields(v);
    v("texture", mTexture);
    v("uvRect", mUvRect);
}

// Text

std::string Text::StripRichText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            size_t close = s.find('>', i + 1);
            size_t reopen = s.find('<', i + 1);
            // A tag needs a '>' before the next '<', at least one character between, and a letter
            // or '/' first. "<b>Hi</b>" becomes "Hi", while "1 <2> 3" stays as it is and "<<b>x"
            // becomes "<x".
            if (close != std::string::npos && close > i + 1 && (reopen == std::string::npos || reopen > close)) {
                unsigned char first = static_cast<unsigned char>(s[i + 1]);
                if (std::isalpha(first) || first == '/') {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

namespace {
// Widths of one line in font sizes: full-width characters count one, others half.
float LineWidthUnits(const std::string& line) {
    // Decodes UTF-8 by the lead byte. Two ASCII letters and one character at 0x4E2D make 0.5 + 0.5
    // + 1 = 2 units. The bounds check in the inner loop keeps a sequence cut off at the end from
    // reading past the string.
    float units = 0;
    for (size_t i = 0; i < line.size();) {
        unsigned char b = static_cast<unsigned char>(line[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else if (b >= 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xC0) {
            len = 2;
            cp = b & 0x1F;
        }
        for (size_t k = 1; k < len && i + k < line.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
        units += cp >= 0x2E80 ? 1.0f : 0.5f;
        i += len;
    }
    return units;
}
}  // namespace

// The widest line decides: "ab\nabcd" at font size 14 measures 1 and 2 units, giving 28. A
// trailing newline adds an empty line of width 0.
float Text::preferredWidth() const {
    std::string s = mRichText ? StripRichText(mText) : mText;
    float widest = 0;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        widest = std::max(widest, LineWidthUnits(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return widest * static_cast<float>(mFontSize);
}

void Text::CountLines() {
    // A trailing newline opens another line, so "a\nb\n" counts as 3.
    mLines = mText.empty() ? 0 : 1 + static_cast<int32_t>(std::count(mText.begin(), mText.end(), '\n'));
}

void Text::VisitFields(Visitor& v) {
    Graphic::VisitFields(v);
    v("text", mText);
    // Reading bypasses SetText, and preferredHeight would otherwise use the line count of the old
    // text.
    if (v.Reading()) CountLines();
    v("fontSize", mFontSize);
    v("alignment", mAlignment);
    v("font", mFont);
    v("fontStyle", mFontStyle);
    v("lineSpacing", mLineSpacing);
    v("supportRichText", mRichText);
}

// Masks and effects

void Mask::OnAttached() { EnsureRect(this); }
void Mask::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("showMaskGraphic", mShowMaskGraphic);
}

// The hit test can clip only by a RectTransform, so one is ensured on attach.
void RectMask2D::OnAttached() { EnsureRect(this); }

// Outline inherits this and so stores the same fields.
void Shadow::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("effectColor", mColor);
    v("effectDistance", mDistance);
    v("useGraphicAlpha", mUseGraphicAlpha);
}

}  // namespace engine
