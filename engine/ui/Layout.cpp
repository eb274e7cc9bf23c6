#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(LayoutElement);
ENGINE_REGISTER_CLASS(LayoutGroup);
ENGINE_REGISTER_CLASS(HorizontalOrVerticalLayoutGroup);
ENGINE_REGISTER_CLASS(HorizontalLayoutGroup);
ENGINE_REGISTER_CLASS(VerticalLayoutGroup);
ENGINE_REGISTER_CLASS(GridLayoutGroup);
ENGINE_REGISTER_CLASS(ContentSizeFitter);

namespace {

std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> list;
    return list;
}
std::vector<ContentSizeFitter*>& Fitters() {
    static std::vector<ContentSizeFitter*> list;
    return list;
}

// Screen-space canvases follow the screen, then layouts settle, before the frame is shown.
[[maybe_unused]] const int32_t kLateLayout = World::Get().AddSystem(SystemPhase::Late, [] {
    Canvas::UpdateRootCanvases();
    LayoutRebuilder::RebuildDirty();
});

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof(T));
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

template <class T>
T* EnabledOn(const Component* c) {
    T* t = c->gameObject()->GetComponent<T>();
    return t && t->isActiveAndEnabled() ? t : nullptr;
}

const LayoutElement* ElementOf(const RectTransform* rt) { return EnabledOn<LayoutElement>(rt); }
const LayoutGroup* GroupOf(const RectTransform* rt) { return EnabledOn<LayoutGroup>(rt); }

// A child's inputs to its parent's layout.
void HashChild(Hasher& h, const RectTransform* c) {
    h.Add(c);
    h.Add(c->gameObject()->activeInHierarchy());
    h.Add(c->sizeDelta());
    h.Add(c->pivot());
    if (auto* e = c->gameObject()->GetComponent<LayoutElement>()) {
        h.Add(e->isActiveAndEnabled());
        h.Add(e->ignoreLayout());
        for (int a = 0; a < 2; ++a) {
            h.Add(e->Min(a));
            h.Add(e->Preferred(a));
            h.Add(e->Flexible(a));
        }
    }
    if (auto* t = c->gameObject()->GetComponent<Text>()) {
        h.Add(t->text());
        h.Add(t->fontSize());
        h.Add(t->lineSpacing());
    }
    if (auto* i = c->gameObject()->GetComponent<Image>()) h.Add(i->sprite());
}

// Mathf-style clamp: the lower bound wins when the bounds cross.
float ClampLow(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

void Collect(RectTransform* rt, std::vector<RectTransform*>& out) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    out.push_back(rt);
    for (Transform* c : rt->Children())
        if (auto* r = dynamic_cast<RectTransform*>(c)) Collect(r, out);
}

void Rebuild(RectTransform* root) {
    std::vector<RectTransform*> nodes;
    Collect(root, nodes);
    std::vector<LayoutGroup*> groups(nodes.size(), nullptr);
    std::vector<ContentSizeFitter*> fitters(nodes.size(), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        groups[i] = EnabledOn<LayoutGroup>(nodes[i]);
        fitters[i] = EnabledOn<ContentSizeFitter>(nodes[i]);
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes from the leaves up, then placement from the top down.
        for (size_t i = nodes.size(); i-- > 0;)
            if (groups[i]) groups[i]->CalculateLayoutInput(axis);
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (fitters[i]) fitters[i]->SetLayout(axis);
            if (groups[i]) groups[i]->SetLayout(axis);
        }
    }
}

RectTransform* LayoutRoot(RectTransform* rt) {
    RectTransform* root = rt;
    for (RectTransform* p = rt->parentRect(); p && GroupOf(p); p = p->parentRect()) root = p;
    return root;
}

}  // namespace

// LayoutElement

void LayoutElement::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("ignoreLayout", mIgnoreLayout);
    v("minWidth", mMin.x);
    v("minHeight", mMin.y);
    v("preferredWidth", mPreferred.x);
    v("preferredHeight", mPreferred.y);
    v("flexibleWidth", mFlexible.x);
    v("flexibleHeight", mFlexible.y);
}

// LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    if (auto* e = ElementOf(rt); e && e->Min(axis) >= 0) return e->Min(axis);
    if (auto* g = GroupOf(rt)) return g->GetTotalMinSize(axis);
    return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    float min = GetMinSize(rt, axis);
    float pref = 0;
    if (auto* e = ElementOf(rt); e && e->Preferred(axis) >= 0) {
        pref = e->Preferred(axis);
    } else if (auto* g = GroupOf(rt)) {
        pref = g->GetTotalPreferredSize(axis);
    } else if (auto* t = EnabledOn<Text>(rt)) {
        pref = axis == 0 ? t->preferredWidth() : t->preferredHeight();
    } else if (auto* i = EnabledOn<Image>(rt)) {
        if (i->type() == ImageType::Simple || i->type() == ImageType::Filled)
            if (auto size = i->spriteSize()) pref = (*size)[axis];
    }
    return std::max(min, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    if (auto* e = ElementOf(rt); e && e->Flexible(axis) >= 0) return e->Flexible(axis);
    if (auto* g = GroupOf(rt)) return std::max(0.0f, g->GetTotalFlexibleSize(axis));
    return 0;
}

// LayoutGroup

LayoutGroup::LayoutGroup() { Groups().push_back(this); }
LayoutGroup::~LayoutGroup() { std::erase(Groups(), this); }
const std::vector<LayoutGroup*>& LayoutGroup::All() { return Groups(); }

void LayoutGroup::OnAttached() {
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::OnDisable() {
    if (auto* rt = Own())
        if (auto* p = rt->parentRect())
            if (auto* g = p->gameObject()->GetComponent<LayoutGroup>()) g->SetDirty();
}

RectTransform* LayoutGroup::Own() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->Children()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (!rt || rt->gameObject()->IsDestroying() || !rt->gameObject()->activeInHierarchy()) continue;
        if (auto* e = ElementOf(rt); e && e->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(mChildAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    float available = Own() ? Own()->rect().size()[axis] : 0.0f;
    return static_cast<float>(axis == 0 ? mPadding.left : mPadding.top) + (available - required) * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, const float* size) {
    child->SetAnchorMin(glm::vec2(0, 1));
    child->SetAnchorMax(glm::vec2(0, 1));
    glm::vec2 sd = child->sizeDelta();
    if (size) {
        sd[axis] = *size;
        child->SetSizeDelta(sd);
    }
    glm::vec2 ap = child->anchoredPosition();
    ap[axis] = axis == 0 ? pos + sd[axis] * child->pivot()[axis] : -pos - sd[axis] * (1.0f - child->pivot()[axis]);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    mTotalMin[axis] = totalMin;
    mTotalPreferred[axis] = totalPreferred;
    mTotalFlexible[axis] = totalFlexible;
}

uint64_t LayoutGroup::Signature() const {
    Hasher h;
    h.Add(mPadding);
    h.Add(mChildAlignment);
    if (auto* rt = Own()) h.Add(rt->rect().size());
    for (Transform* c : transform()->Children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) HashChild(h, rt);
    return h.h;
}

void LayoutGroup::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("padding", mPadding);
    v("childAlignment", mChildAlignment);
    if (v.Reading()) mDirty = true;
}

// Horizontal and vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    if (!mControl[axis]) {
        min = preferred = child->sizeDelta()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (mForceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = RectChildren();
    for (RectTransform* c : children) {
        float min, pref, flex;
        GetChildSizes(c, axis, min, pref, flex);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(pref + padding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += min + mSpacing;
            totalPreferred += pref + mSpacing;
            totalFlexible += flex;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= mSpacing;
        totalPreferred -= mSpacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* own = Own();
    if (!own) return;
    float size = own->rect().size()[axis];
    float padding = static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = RectChildren();
    if (mReverse) std::reverse(children.begin(), children.end());
    if (alongOtherAxis) {
        float inner = size - padding;
        for (RectTransform* c : children) {
            float min, pref, flex;
            GetChildSizes(c, axis, min, pref, flex);
            float required = ClampLow(inner, min, flex > 0 ? size : pref);
            float start = GetStartOffset(axis, required);
            if (mControl[axis]) {
                SetChildAlongAxis(c, axis, start, &required);
            } else {
                float offsetInCell = (required - c->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell, nullptr);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? mPadding.left : mPadding.top);
    float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis);
    float totalFlexible = GetTotalFlexibleSize(axis);
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0) pos = GetStartOffset(axis, totalPreferred - padding);
        else if (totalFlexible > 0) flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        float min, pref, flex;
        GetChildSizes(c, axis, min, pref, flex);
        float childSize = min + (pref - min) * minMaxLerp + flex * flexibleMultiplier;
        if (mControl[axis]) {
            SetChildAlongAxis(c, axis, pos, &childSize);
        } else {
            float offsetInCell = (childSize - c->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(c, axis, pos + offsetInCell, nullptr);
        }
        pos += childSize + mSpacing;
    }
}

uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
    Hasher h;
    h.Add(LayoutGroup::Signature());
    h.Add(mSpacing);
    h.Add(mForceExpand);
    h.Add(mControl);
    h.Add(mReverse);
    return h.h;
}

void HorizontalOrVerticalLayoutGroup::VisitFields(Visitor& v) {
    LayoutGroup::VisitFields(v);
    v("spacing", mSpacing);
    v("childForceExpandWidth", mForceExpand[0]);
    v("childForceExpandHeight", mForceExpand[1]);
    v("childControlWidth", mControl[0]);
    v("childControlHeight", mControl[1]);
    v("reverseArrangement", mReverse);
}

// Grid

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int n = static_cast<int>(RectChildren().size());
    const float cc = static_cast<float>(mConstraintCount);
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (mConstraint == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = mConstraintCount;
        } else if (mConstraint == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(n) / cc - 0.001f));
        } else {
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        float pad = static_cast<float>(mPadding.horizontal());
        SetLayoutInputForAxis(pad + (mCellSize.x + mSpacing.x) * static_cast<float>(minColumns) - mSpacing.x,
                              pad + (mCellSize.x + mSpacing.x) * static_cast<float>(preferredColumns) - mSpacing.x, -1,
                              0);
        return;
    }
    int minRows;
    if (mConstraint == GridConstraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / cc - 0.001f));
    } else if (mConstraint == GridConstraint::FixedRowCount) {
        minRows = mConstraintCount;
    } else {
        float width = Own() ? Own()->rect().size().x : 0.0f;
        int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - static_cast<float>(mPadding.horizontal()) + mSpacing.x + 0.001f) /
                                           (mCellSize.x + mSpacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cellCountX)));
    }
    float space = static_cast<float>(mPadding.vertical()) + (mCellSize.y + mSpacing.y) * static_cast<float>(minRows) - mSpacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
    if (axis == 0) {
        for (RectTransform* c : children) {
            c->SetAnchorMin(glm::vec2(0, 1));
            c->SetAnchorMax(glm::vec2(0, 1));
            c->SetSizeDelta(mCellSize);
        }
        return;
    }
    RectTransform* own = Own();
    if (!own || children.empty()) return;
    const int n = static_cast<int>(children.size());
    glm::vec2 size = own->rect().size();
    int cellCountX = 1, cellCountY = 1;
    if (mConstraint == GridConstraint::FixedColumnCount) {
        cellCountX = mConstraintCount;
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (mConstraint == GridConstraint::FixedRowCount) {
        cellCountY = mConstraintCount;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        auto count = [](float space, float pad, float cell, float gap) {
            if (cell + gap <= 0) return 1 << 30;
            return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = count(size.x, static_cast<float>(mPadding.horizontal()), mCellSize.x, mSpacing.x);
        cellCountY = count(size.y, static_cast<float>(mPadding.vertical()), mCellSize.y, mSpacing.y);
    }
    int cornerX = static_cast<int>(mStartCorner) % 2, cornerY = static_cast<int>(mStartCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (mStartAxis == GridAxis::Horizontal) {
        perMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(perMainAxis))));
    } else {
        perMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(perMainAxis))));
    }
    glm::vec2 required(static_cast<float>(actualX) * mCellSize.x + static_cast<float>(actualX - 1) * mSpacing.x,
                       static_cast<float>(actualY) * mCellSize.y + static_cast<float>(actualY - 1) * mSpacing.y);
    glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (mStartAxis == GridAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (mCellSize.x + mSpacing.x) * static_cast<float>(x),
                          &mCellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (mCellSize.y + mSpacing.y) * static_cast<float>(y),
                          &mCellSize.y);
    }
}

uint64_t GridLayoutGroup::Signature() const {
    Hasher h;
    h.Add(LayoutGroup::Signature());
    h.Add(mCellSize);
    h.Add(mSpacing);
    h.Add(mStartCorner);
    h.Add(mStartAxis);
    h.Add(mConstraint);
    h.Add(mConstraintCount);
    return h.h;
}

void GridLayoutGroup::VisitFields(Visitor& v) {
    LayoutGroup::VisitFields(v);
    v("cellSize", mCellSize);
    v("spacing", mSpacing);
    v("startCorner", mStartCorner);
    v("startAxis", mStartAxis);
    v("constraint", mConstraint);
    v("constraintCount", mConstraintCount);
    if (v.Reading()) SetConstraintCount(mConstraintCount);
}

// ContentSizeFitter

ContentSizeFitter::ContentSizeFitter() { Fitters().push_back(this); }
ContentSizeFitter::~ContentSizeFitter() { std::erase(Fitters(), this); }
const std::vector<ContentSizeFitter*>& ContentSizeFitter::All() { return Fitters(); }

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = mFit[axis];
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (fit == FitMode::Unconstrained || !rt) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

uint64_t ContentSizeFitter::Signature() const {
    Hasher h;
    h.Add(mFit);
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
        HashChild(h, rt);
        if (auto* p = rt->parentRect()) h.Add(p->rect().size());
    }
    return h.h;
}

void ContentSizeFitter::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("horizontalFit", mFit[0]);
    v("verticalFit", mFit[1]);
    if (v.Reading()) mDirty = true;
}

// LayoutRebuilder

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    Rebuild(root);
    for (LayoutGroup* g : Groups())
        if (g->IsAlive() && g->isActiveAndEnabled() && g->transform()->IsChildOf(root)) {
            g->mSignature = g->Signature();
            g->mDirty = false;
        }
    for (ContentSizeFitter* f : Fitters())
        if (f->IsAlive() && f->isActiveAndEnabled() && f->transform()->IsChildOf(root)) {
            f->mSignature = f->Signature();
            f->mDirty = false;
        }
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    if (auto* g = rect->gameObject()->GetComponent<LayoutGroup>()) g->SetDirty();
    if (auto* f = rect->gameObject()->GetComponent<ContentSizeFitter>()) f->mDirty = true;
    if (auto* p = rect->parentRect())
        if (auto* g = p->gameObject()->GetComponent<LayoutGroup>()) g->SetDirty();
}

void LayoutRebuilder::RebuildDirty() {
    std::vector<RectTransform*> roots;
    auto add = [&roots](const Component* c) {
        auto* rt = dynamic_cast<RectTransform*>(c->transform());
        if (!rt) return;
        RectTransform* root = LayoutRoot(rt);
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    };
    for (LayoutGroup* g : Groups())
        if (g->IsAlive() && g->isActiveAndEnabled() && (g->mDirty || g->Signature() != g->mSignature)) add(g);
    for (ContentSizeFitter* f : Fitters())
        if (f->IsAlive() && f->isActiveAndEnabled() && (f->mDirty || f->Signature() != f->mSignature)) add(f);
    if (roots.empty()) return;
    // A root inside another root's subtree is rebuilt with it.
    std::erase_if(roots, [&roots](RectTransform* r) {
        for (RectTransform* o : roots)
            if (o != r && r->IsChildOf(o)) return true;
        return false;
    });
    for (RectTransform* r : roots) {
        Ref<RectTransform> keep(r);
        if (keep) ForceRebuildLayoutImmediate(r);
    }
}

}  // namespace engine
