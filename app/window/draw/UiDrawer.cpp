/*
 * Turns the live canvases into a list of textured quads and fans in screen coordinates. Build
 * orders the canvases and DrawCanvas gives each a Walk holding the camera, the fading and the clip
 * rectangle inherited from above it. DrawObject carries that Walk down the tree by value, so
 * changes reach an object's descendants but not its siblings, and parents are drawn before
 * children. The drawing methods work in the rectangle's local units and pass through ToScreen at
 * the end. They write to mOut, which is set only while Build runs.
 */
#include "app/window/draw/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace app::window {

using namespace engine;

namespace {

glm::vec4 ColorOf(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Sibling indices from the root down. Compared as lists they give the order of the hierarchy: {0,
// 2} comes before its child {0, 2, 1}, which comes before {0, 3}.
std::vector<int32_t> SiblingPath(const Transform* t) {
    std::vector<int32_t> p;
    for (; t; t = t->parent()) p.push_back(t->GetSiblingIndex());
    std::reverse(p.begin(), p.end());
    return p;
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a size of zero rather than a negative one, and DrawObject
    // uses that to skip the children.
    return engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// A point on the rectangle's edge seen from `c` in direction `angle` (radians).
glm::vec2 EdgePoint(const glm::vec2& c, float angle, const glm::vec2& min, const glm::vec2& max) {
    // Measures the distance along the ray to the wall it faces on each axis and takes the nearer.
    // From the middle of a box 100 x 40, an angle of 0 gives (50, 0) and 45 degrees gives (20,
    // 20). Axes almost parallel to the ray are left out to avoid dividing by nearly zero.
    glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (max.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (min.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (max.y - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (min.y - c.y) / d.y);
    if (!std::isfinite(t)) t = 0;
    return c + d * t;
}

}  // namespace

bool ClipsChildren(const GameObject* go) {
    if (auto* m = go->GetComponent<Mask>(); m && m->enabled()) return true;
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) return true;
    // A scroll view shows its content through its viewport only, mask or not.
    auto isView = [go](const Transform* holder) {
        // The holder is the scroll view itself, when no viewport is set, or the direct parent of
        // its viewport. Both are asked because go may be either.
        auto* s = holder ? holder->gameObject()->GetComponent<ScrollRect>() : nullptr;
        if (!s || !s->enabled()) return false;
        const Transform* view = s->viewport() ? s->viewport() : s->transform();
        return view == go->transform();
    };
    return isView(go->transform()) || isView(go->transform()->parent());
}

glm::vec4 PlaceholderColor(const std::string& spritePath) {
    // Hashing the path gives a missing sprite the same colour in each frame. The three channels
    // come from different bytes of the hash and lie between 0.55 and 0.95.
    uint32_t h = 2166136261u;
    for (char c : spritePath) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Light, unsaturated colours: tints and dark labels stay readable over them.
    auto channel = [&](int shift) { return 0.55f + static_cast<float>((h >> shift) & 0xFF) / 255.0f * 0.4f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

std::vector<Canvas*> UiDrawer::SortingCanvases() {
    struct Entry {
        Canvas* canvas;
        Camera* camera;
        std::vector<int32_t> path;
    };
    std::vector<Entry> list;
    for (Canvas* c : Canvas::All()) {
        if (!c->IsAlive() || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        // A nested canvas without sorting of its own is left out here and drawn by DrawObject as
        // part of the canvas above it.
        if (c->sortingCanvas() != c) continue;
        list.push_back({c, c->rootCanvas()->EventCamera(), SiblingPath(c->transform())});
    }
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        bool ao = a.camera == nullptr, bo = b.camera == nullptr;
        if (ao != bo) return bo;  // overlay last, on top
        // Canvases with a camera go by its depth first, then by sorting order, then by place in
        // the hierarchy. A higher sorting order therefore cannot lift a canvas above one whose
        // camera is deeper in the order.
        if (a.camera && b.camera && a.camera->depth() != b.camera->depth()) return a.camera->depth() < b.camera->depth();
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(list.size());
    for (auto& e : list) out.push_back(e.canvas);
    return out;
}

void UiDrawer::Build(DrawList& out, float seconds) {
    mOut = &out;
    mSeconds = seconds;
    out.Clear();
    // Runs before the canvases are sorted and drawn, since both steps read state from the root
    // canvases.
    Canvas::UpdateRootCanvases();
    for (Canvas* c : SortingCanvases()) DrawCanvas(c);
    mOut = nullptr;
}

void UiDrawer::DrawCanvas(Canvas* canvas) {
    Walk walk;
    walk.camera = canvas->rootCanvas()->EventCamera();
    // A camera-space canvas with no camera assigned is drawn like an overlay: without walk.camera,
    // ToScreen takes world x and y as screen coordinates.
    if (walk.camera && canvas->rootCanvas()->renderMode() == RenderMode::ScreenSpaceCamera && !canvas->rootCanvas()->worldCamera())
        walk.camera = nullptr;
    // A nested canvas drawn on its own turn keeps the fading and clipping above it.
    for (Transform* t = canvas->transform()->parent(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
            // Groups multiply upwards, 0.5 inside 0.8 giving 0.4, until one that ignores its
            // parents, whose own alpha still counts. Both loops start at the parent because
            // DrawObject applies the canvas's own group and clip.
            walk.alpha *= g->alpha();
            if (g->ignoreParentGroups()) break;
        }
    }
    for (Transform* t = canvas->transform()->parent(); t; t = t->parent()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !ClipsChildren(t->gameObject())) continue;
        // Needs walk.camera to be settled already, as the bounds are projected through it.
        engine::Rect r = ScreenBounds(rt, walk);
        walk.clip = walk.clipped ? Intersect(walk.clip, r) : r;
        walk.clipped = true;
    }
    // The true tells DrawObject that this canvas is the one whose turn it is; otherwise it would
    // return at the check for canvases that sort themselves.
    DrawObject(canvas->transform(), walk, true);
}

// Order within an object is its own graphic, its text, its children, then the caret. The clip is
// narrowed after the graphic is drawn, so a mask cuts its children but not its own picture.
void UiDrawer::DrawObject(Transform* t, Walk walk, bool top) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!top) {
        // A nested canvas with its own sorting draws on its own turn.
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->sortingCanvas() == c) return;
    }
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled())
        walk.alpha = g->ignoreParentGroups() ? g->alpha() : walk.alpha * g->alpha();
    auto* rt = dynamic_cast<RectTransform*>(t);
    // Alpha of zero skips this object's drawing but not its children: a group further down may
    // ignore its parents and be visible again.
    if (rt && walk.alpha > 0) {
        Mask* mask = go->GetComponent<Mask>();
        // A mask can hide its graphic and still clip, so only the drawing depends on this flag.
        bool showGraphic = !mask || !mask->enabled() || mask->showMaskGraphic();
        if (showGraphic) {
            if (auto* img = go->GetComponent<Image>(); img && img->enabled()) DrawImage(img, walk);
            else if (auto* raw = go->GetComponent<RawImage>(); raw && raw->enabled()) DrawRawImage(raw, walk);
            if (auto* txt = go->GetComponent<Text>(); txt && txt->enabled()) DrawText(txt, walk);
        }
        if (ClipsChildren(go)) {
            engine::Rect r = ScreenBounds(rt, walk);
            walk.clip = walk.clipped ? Intersect(walk.clip, r) : r;
            walk.clipped = true;
        }
    }
    // An empty clip ends the branch, as nothing below it could show.
    if (!walk.clipped || (walk.clip.width > 0 && walk.clip.height > 0))
        for (Transform* child : t->Children())
            if (child) DrawObject(child, walk, false);
    // The caret goes over the field's label, a child of the field.
    if (auto* field = go->GetComponent<InputField>(); rt && field && field->isFocused() && field->textComponent())
        DrawCaret(field->textComponent(), walk);
}

glm::vec2 UiDrawer::ToScreen(const glm::mat4& world, const glm::vec2& local, const Walk& walk) const {
    glm::vec3 w = glm::vec3(world * glm::vec4(local, 0.0f, 1.0f));
    if (!walk.camera) return {w.x, w.y};
    glm::vec3 s = walk.camera->WorldToScreenPoint(w);
    return {s.x, s.y};
}

// Projects four corners, since under rotation any of them can be the outermost. The result is
// upright, so a rotated mask clips to the box around it rather than to its slanted edges.
engine::Rect UiDrawer::ScreenBounds(const RectTransform* rt, const Walk& walk) const {
    engine::Rect r = rt->rect();
    const glm::mat4& m = rt->WorldMatrix();
    glm::vec2 a = ToScreen(m, r.min(), walk), b = ToScreen(m, r.max(), walk);
    glm::vec2 c = ToScreen(m, {r.xMin(), r.yMax()}, walk), d = ToScreen(m, {r.xMax(), r.yMin()}, walk);
    glm::vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
    return engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Screen length of one local unit upwards at the rectangle's centre; a canvas scaled by 1.5 gives
// 1.5, and its glyphs are rasterised that much larger. A collapsed or non-finite result becomes 1,
// so text still gets a usable size.
float UiDrawer::PixelScale(const RectTransform* rt, const Walk& walk) const {
    const glm::mat4& m = rt->WorldMatrix();
    glm::vec2 c = rt->rect().center();
    float s = glm::length(ToScreen(m, c + glm::vec2(0, 1), walk) - ToScreen(m, c, walk));
    return std::isfinite(s) && s > 0.01f ? s : 1.0f;
}

// min and max are local with y up, while uvMin is the top-left on the page with v down. The lower
// corners therefore take uvMax.y and the upper ones uvMin.y.
void UiDrawer::Quad(const glm::mat4& world, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                    const glm::vec2& uvMax, uint32_t rgba, const Walk& walk) {
    // Drops empty and inverted quads, so callers may pass strips that have shrunk to nothing.
    if (max.x <= min.x || max.y <= min.y) return;
    const glm::vec2 p[4] = {ToScreen(world, min, walk), ToScreen(world, {max.x, min.y}, walk),
                            ToScreen(world, max, walk), ToScreen(world, {min.x, max.y}, walk)};
    const glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
    mOut->AddQuad(p, uv, rgba);
}

void UiDrawer::DrawImage(Image* image, const Walk& walk) {
    RectTransform* rt = image->rectTransform();
    if (walk.camera && walk.camera->WorldToScreenPoint(rt->position()).z <= 0) return;  // behind the camera
    glm::vec4 color = ColorOf(image->color());
    color.a *= image->rendererAlpha() * walk.alpha;
    if (color.a <= 0) return;
    std::optional<SpriteRegion> region;
    if (!image->sprite().empty() && mSprites) region = mSprites->Find(image->sprite());
    if (region) {
        mOut->SetTexture({TextureKind::Atlas, region->page});
    } else {
        mOut->SetTexture({TextureKind::White, 0});
        if (!image->sprite().empty()) color *= PlaceholderColor(image->sprite());
        // A default region stands in for a missing one, so the code below can read it without
        // checking again.
        region = SpriteRegion{};
    }
    mOut->SetClip(walk.clipped, walk.clip);
    const uint32_t rgba = PackColor(color);
    const glm::mat4& m = rt->WorldMatrix();
    engine::Rect r = rt->rect();
    glm::vec2 min = r.min(), max = r.max();
    const glm::vec2 uv0 = region->uvMin, uv1 = region->uvMax;
    // uv of a local point (v down the page).
    auto uvAt = [&](const glm::vec2& p) {
        // min and max are captured by reference: after the aspect fit below changes them, the
        // picture still spans the fitted rectangle. The lower bound on the size avoids dividing by
        // zero.
        glm::vec2 f = (p - min) / glm::max(max - min, glm::vec2(1e-6f));
        return glm::vec2(uv0.x + (uv1.x - uv0.x) * f.x, uv1.y - (uv1.y - uv0.y) * f.y);
    };
    if (image->preserveAspect() && region->size.x > 0 && region->size.y > 0) {
        glm::vec2 size = max - min;
        // The smaller ratio wins, so the picture fits whole: a 40 x 40 sprite in a 100 x 50
        // rectangle gets k = 1.25 and is drawn 50 x 50 in the middle.
        float k = std::min(size.x / region->size.x, size.y / region->size.y);
        glm::vec2 fit = region->size * k, c = (min + max) * 0.5f;
        min = c - fit * 0.5f;
        max = c + fit * 0.5f;
    }

    // The catalogue's framed sprites (buttons, panels, bars) carry borders: a
    // simple image of one keeps its corners at their size instead of
    // stretching them out of shape, as a sliced one does.
    ImageType type = image->type();
    if (type == ImageType::Simple && !image->preserveAspect() && region->border != glm::vec4(0.0f)) type = ImageType::Sliced;
    switch (type) {
        case ImageType::Sliced: {
            const glm::vec4 b = region->border;
            // Without borders there is nothing to keep, so the image is drawn as one quad after
            // the switch. The size check also guards the division below.
            if (b == glm::vec4(0.0f) || region->size.x <= 0) break;
            glm::vec2 size = max - min;
            // Borders wider than the rectangle shrink together.
            float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
            // The border's x, y, z and w are left, bottom, right and top. Left and right borders
            // of 20 each in a width of 30 get a factor of 0.75, so they take 15 each and the
            // middle column is empty.
            float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
            const float xs[4] = {min.x, min.x + b.x * kx, max.x - b.z * kx, max.x};
            const float ys[4] = {min.y, min.y + b.y * ky, max.y - b.w * ky, max.y};
            const glm::vec2 du = (uv1 - uv0) / region->size;
            // The texture side uses the unshrunk borders, so a squeezed corner shows its whole
            // picture, only smaller.
            const float us[4] = {uv0.x, uv0.x + b.x * du.x, uv1.x - b.z * du.x, uv1.x};
            // Runs from the bottom row to the top to match ys, so v falls as the index rises. That
            // is why the loop below passes vs[y + 1] as the upper edge.
            const float vs[4] = {uv1.y, uv1.y - b.y * du.y, uv0.y + b.w * du.y, uv0.y};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    if (x == 1 && y == 1 && !image->fillCenter()) continue;
                    Quad(m, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y + 1]}, {us[x + 1], vs[y]}, rgba, walk);
                }
            return;
        }
        case ImageType::Filled: {
            const float amount = std::clamp(image->fillAmount(), 0.0f, 1.0f);
            if (amount <= 0) return;
            const FillMethod method = image->fillMethod();
            const int origin = image->fillOrigin();
            if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
                glm::vec2 lo = min, hi = max;
                int axis = method == FillMethod::Horizontal ? 0 : 1;
                float len = (max[axis] - min[axis]) * amount;
                // Origin 0 fills from the left or the bottom, any other value from the opposite
                // side. With a width of 200 and an amount of 0.25, that is the first or the last
                // 50 units.
                if (origin == 0) hi[axis] = min[axis] + len;
                else lo[axis] = max[axis] - len;
                // The texture is cut along with the rectangle, so filling uncovers the picture
                // instead of stretching it. The v values are swapped because lo is the bottom,
                // which lies further down the page.
                glm::vec2 a = uvAt(lo), c = uvAt(hi);
                Quad(m, lo, hi, {a.x, c.y}, {c.x, a.y}, rgba, walk);
                return;
            }
            // A full fill is the plain rectangle, drawn as one quad after the switch.
            if (amount >= 1) break;
            // Radial: a fan from the centre (a corner, an edge's middle or the
            // rectangle's centre) over the swept part of the rectangle.
            constexpr float pi = std::numbers::pi_v<float>;
            glm::vec2 centre = (min + max) * 0.5f;
            float start = 0, sweep = 2 * pi;
            if (method == FillMethod::Radial90) {
                const glm::vec2 corners[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
                centre = corners[origin & 3];
                // Origins go clockwise from the bottom-left corner, and start is the edge where a
                // clockwise fill begins. Origin 0 starts straight up and turns to the right;
                // origin 1, the top-left, starts to the right and turns down. The mask keeps the
                // index within the four corners.
                start = pi / 2 - (origin & 3) * pi / 2;
                sweep = pi / 2;
            } else if (method == FillMethod::Radial180) {
                const glm::vec2 mids[4] = {{centre.x, min.y}, {min.x, centre.y}, {centre.x, max.y}, {max.x, centre.y}};
                centre = mids[origin & 3];
                // Same scheme from the middle of an edge: origin 0, the bottom, starts pointing
                // left and passes over the top to the right.
                start = pi - (origin & 3) * pi / 2;
                sweep = pi;
            } else {
                start = -pi / 2 + (origin & 3) * pi / 2;  // bottom, right, top, left
            }
            const float dir = image->fillClockwise() ? -1.0f : 1.0f;
            // Counter-clockwise fills of a quarter or half start from the other edge.
            if (!image->fillClockwise() && method != FillMethod::Radial360) start -= sweep;
            const float end = sweep * amount;
            // Steps are angles travelled from start in the fill's direction, not absolute ones, so
            // sorting works the same for both directions.
            std::vector<float> steps{0.0f, end};
            const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
            // Corners inside the sweep become points of the fan; without them its edge would cut
            // straight across them. A square filled clockwise from the top by half has steps 0,
            // pi/4, 3pi/4 and pi.
            for (const auto& corner : corners) {
                glm::vec2 d = corner - centre;
                // A quarter fill has its centre on a corner, and that corner has no direction to
                // measure.
                if (glm::length(d) < 1e-4f) continue;
                float a = (std::atan2(d.y, d.x) - start) * dir;
                // Brings the angle into 0 to 2 pi, as fmod keeps the sign of its input: -pi/2
                // becomes 3pi/2. The strict comparison below leaves out corners that coincide with
                // the first or last step.
                a = std::fmod(std::fmod(a, 2 * pi) + 2 * pi, 2 * pi);
                if (a > 0 && a < end) steps.push_back(a);
            }
            // The end was stored second, ahead of the corners, but the fan's points have to follow
            // the sweep.
            std::sort(steps.begin(), steps.end());
            std::vector<DrawVertex> fan;
            fan.push_back({ToScreen(m, centre, walk), uvAt(centre), rgba});
            for (float s : steps) {
                glm::vec2 p = EdgePoint(centre, start + dir * s, min, max);
                fan.push_back({ToScreen(m, p, walk), uvAt(p), rgba});
            }
            mOut->AddFan(fan);
            return;
        }
        default:
            break;
    }
    // Reached by simple images, sliced ones without borders, full radial fills and types the
    // switch does not handle.
    Quad(m, min, max, uv0, uv1, rgba, walk);
}

void UiDrawer::DrawRawImage(RawImage* raw, const Walk& walk) {
    RectTransform* rt = raw->rectTransform();
    glm::vec4 color = ColorOf(raw->color());
    color.a *= raw->rendererAlpha() * walk.alpha;
    if (color.a <= 0) return;
    // A texture that is not found falls back to a plain quad in its placeholder colour, in which
    // case uvRect is not used.
    std::optional<SpriteRegion> region;
    if (!raw->texture().empty() && mSprites) region = mSprites->Find(raw->texture());
    glm::vec2 uv0(0.0f), uv1(1.0f);
    if (region) {
        mOut->SetTexture({TextureKind::Atlas, region->page});
        const engine::Rect& u = raw->uvRect();
        glm::vec2 span = region->uvMax - region->uvMin;
        // uvRect counts v up from the picture's bottom.
        uv0 = {region->uvMin.x + span.x * u.xMin(), region->uvMax.y - span.y * u.yMax()};
        // For a uvRect covering the lower half, v from 0 to 0.5, the upper edge lands halfway down
        // the region and the lower edge at its end.
        uv1 = {region->uvMin.x + span.x * u.xMax(), region->uvMax.y - span.y * u.yMin()};
    } else {
        mOut->SetTexture({TextureKind::White, 0});
        if (!raw->texture().empty()) color *= PlaceholderColor(raw->texture());
    }
    mOut->SetClip(walk.clipped, walk.clip);
    engine::Rect r = rt->rect();
    Quad(rt->WorldMatrix(), r.min(), r.max(), uv0, uv1, PackColor(color), walk);
}

TextRequest TextRequestOf(const Text& text, float pixelScale) {
    TextRequest req;
    req.text = text.text();
    req.fontSize = static_cast<float>(text.fontSize());
    req.alignment = text.alignment();
    req.style = text.fontStyle();
    req.lineSpacing = text.lineSpacing();
    req.richText = text.supportRichText();
    req.rectSize = text.rectTransform()->rect().size();
    req.pixelScale = pixelScale;
    return req;
}

// DrawText and DrawCaret both come through here, so for the same label and walk they ask for the
// same layout and the caret matches the drawn glyphs.
TextRequest UiDrawer::RequestFor(Text* text, const Walk& walk) const {
    return TextRequestOf(*text, PixelScale(text->rectTransform(), walk));
}

void UiDrawer::DrawText(Text* text, const Walk& walk) {
    if (text->text().empty() || !mText.HasFont()) return;
    RectTransform* rt = text->rectTransform();
    if (walk.camera && walk.camera->WorldToScreenPoint(rt->position()).z <= 0) return;
    glm::vec4 color = ColorOf(text->color());
    // Kept apart from the label's colour because it also has to fade tagged runs, inline sprites
    // and effects, which do not use that colour.
    const float alpha = text->rendererAlpha() * walk.alpha;
    if (color.a * alpha <= 0) return;
    const engine::Rect r = rt->rect();
    TextRequest req = RequestFor(text, walk);
    // The reference holds until the next Layout call, so none may be made before the last
    // drawGlyphs below.
    const TextLayout& layout = mText.Layout(req);
    const glm::mat4& m = rt->WorldMatrix();
    const glm::vec2 origin = r.min();
    mOut->SetClip(walk.clipped, walk.clip);

    auto drawGlyphs = [&](const glm::vec2& offset, const glm::vec4* effect) {
        for (const LaidGlyph& g : layout.glyphs) {
            // An effect's colour replaces colour tags as well, so the shadow of a multicoloured
            // label has one colour.
            glm::vec4 c = effect ? *effect : (g.labelColor ? color : g.color);
            c.a *= alpha;
            if (!g.sprite.empty()) {
                std::optional<SpriteRegion> region = mSprites ? mSprites->Find(g.sprite) : std::nullopt;
                // Inline sprites cast no shadow or outline; they are drawn in the final pass.
                if (effect) continue;
                if (region) {
                    mOut->SetTexture({TextureKind::Atlas, region->page});
                    // Drawn in white with only the fading applied, so the sprite keeps its own
                    // colours whatever the label's colour is.
                    Quad(m, origin + g.min, origin + g.max, region->uvMin, region->uvMax, PackColor({1, 1, 1, alpha}), walk);
                } else {
                    mOut->SetTexture({TextureKind::White, 0});
                    Quad(m, origin + g.min, origin + g.max, {0, 0}, {1, 1},
                         PackColor(PlaceholderColor(g.sprite) * glm::vec4(1, 1, 1, alpha)), walk);
                }
                continue;
            }
            mOut->SetTexture({TextureKind::Glyphs, 0});
            Quad(m, origin + g.min + offset, origin + g.max + offset, g.uvMin, g.uvMax, PackColor(c), walk);
        }
    };
    // Shadows and outlines under the text, in the order of their components.
    for (Shadow* s : text->gameObject()->GetComponents<Shadow>()) {
        if (!s->enabled()) continue;
        glm::vec4 ec = ColorOf(s->effectColor());
        // Only the label's own alpha is added here; drawGlyphs multiplies by the inherited fading
        // for effects too.
        if (s->useGraphicAlpha()) ec.a *= color.a;
        const glm::vec2 d = s->effectDistance();
        // An Outline is also a Shadow, so the same loop finds both. It is drawn as four copies
        // shifted diagonally, a plain shadow as one.
        if (dynamic_cast<Outline*>(s)) {
            for (const glm::vec2 k : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
                drawGlyphs(d * k, &ec);
        } else {
            drawGlyphs(d, &ec);
        }
    }
    // The text itself goes last, over its effects.
    drawGlyphs(glm::vec2(0.0f), nullptr);
}

void UiDrawer::DrawCaret(Text* text, const Walk& walk) {
    // Shown during the first half of each second: at 3.2 seconds it is drawn, at 3.7 it is not.
    if (std::fmod(mSeconds, 1.0f) >= 0.5f || !text->isActiveAndEnabled()) return;  // blinks twice a second
    RectTransform* rt = text->rectTransform();
    const engine::Rect r = rt->rect();
    TextRequest req = RequestFor(text, walk);
    // A space stands in for empty text. It would push the caret along by its own width, so caret.x
    // is set again from the alignment below.
    if (req.text.empty()) req.text = " ";
    glm::vec2 caret(0.0f);
    float height = req.fontSize;
    if (mText.HasFont()) {
        const TextLayout& layout = mText.Layout(req);
        caret = layout.caret;
        if (text->text().empty()) {
            const int column = static_cast<int>(req.alignment) % 3;
            caret.x = column == 0 ? 0 : column == 1 ? r.width * 0.5f : r.width;
        }
        // Without a font, or with a layout that has no line height, the font size serves as the
        // height.
        height = layout.lineHeight > 0 ? layout.lineHeight : height;
    }
    glm::vec4 color = ColorOf(text->color());
    color.a *= walk.alpha;
    mOut->SetTexture({TextureKind::White, 0});
    mOut->SetClip(walk.clipped, walk.clip);
    const glm::vec2 at = r.min() + caret;
    // The bar reaches from a fifth of the line height below the baseline to four fifths above it.
    // It is at least 1 unit wide and grows with the text, to 2 units at size 28.
    Quad(rt->WorldMatrix(), {at.x, at.y - height * 0.2f}, {at.x + std::max(1.0f, req.fontSize / 14.0f), at.y + height * 0.8f},
         {0, 0}, {1, 1}, PackColor(color), walk);
}

}  // namespace app::window
