/*
 * Rebuilds UI layouts. Setters and enable hooks queue a group or fitter through SetDirty, and the
 * late-phase system turns the queue into a small set of root rectangles and runs one pass for
 * each. A pass lists the active rectangles of the subtree, parents before children, then handles
 * width completely before height: groups total their children's sizes from the leaves up, then
 * fitters and groups set sizes and positions from the top down. LayoutPass holds the static state
 * shared by a pass, and its pass number tells the groups whether their cached children and sizes
 * are still current.
 */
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

// Constructors add to these lists and destructors remove from them. The list is a local static, so
// it exists by the time the first group is constructed.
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

// Controllers (groups and fitters) waiting for a rebuild.
std::vector<Behaviour*>& Queue() {
    // The mQueued flag keeps a component from being entered twice, and destructors take their own
    // entry out.
    static std::vector<Behaviour*> list;
    return list;
}
// Layout components that exist: none means no rectangle change needs a look.
int32_t& ControllerCount() {
    // Counts groups and fitters; a LayoutElement alone does not raise it.
    static int32_t n = 0;
    return n;
}

// Where content of `required` size starts in `available` room, between
// paddings of `padAlong` in all that begin with `padStart`.
float StartIn(float padStart, float padAlong, float required, float available, float alignment) {
    // With padStart 5, padAlong 20, required 100, available 200 and alignment 0.5, the start is 5
    // + (200 - 120) * 0.5 = 45. Content larger than the room gives a negative difference, so it
    // overhangs according to the alignment: with available 100 the start is -5.
    return padStart + (available - (required + padAlong)) * alignment;
}

// Mathf-style clamp: the lower bound wins when the bounds cross.
float ClampLow(float v, float lo, float hi) {
    // The lower bound is tested first: v 50 with lo 80 and hi 60 gives 80. std::clamp is undefined
    // for such crossed bounds, which occur when a minimum exceeds the room.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

// The layout components of each rectangle of a rebuild, looked up once:
// a pass numbers its rectangles, and lookups inside the pass read them from
// the table. Outside a pass they are looked up on the spot.
struct LayoutPass {
    // Borrowed pointers; null means the rectangle has no such component, or has one that is
    // disabled, inactive or being destroyed.
    struct Parts {
        const LayoutElement* element = nullptr;
        LayoutGroup* group = nullptr;
        ContentSizeFitter* fitter = nullptr;
        const Text* text = nullptr;
        const Image* image = nullptr;
    };
    struct Node {
        RectTransform* rect;
        Parts parts;
    };

    template <class T>
    static void Enqueue(T* c) {
        // mDirty and mQueued are separate because a pass can settle a component that still waits
        // in the queue. Setting mDirty before the early return makes such a waiting entry count
        // again.
        c->mDirty = true;
        if (c->mQueued) return;
        c->mQueued = true;
        Queue().push_back(c);
    }
    template <class T>
    static void Dequeue(T* c) {
        if (c->mQueued) std::erase(Queue(), static_cast<Behaviour*>(c));
    }
    // Takes a controller off the queue; true when it still needs a rebuild.
    static bool Dequeued(Behaviour* b) {
        // mQueued is cleared whatever the answer, so that a later SetDirty can queue the component
        // again.
        if (auto* g = detail::ComponentAs<LayoutGroup>(b)) {
            g->mQueued = false;
            return g->mDirty;
        }
        if (auto* f = detail::ComponentAs<ContentSizeFitter>(b)) {
            f->mQueued = false;
            return f->mDirty;
        }
        return false;
    }

    // Rebuild raises this before use, so passes start at 1 and the groups can store 0 for results
    // found outside a pass.
    static inline uint32_t sPass = 0;
    // Rectangles remember their row by index (mLayoutSlot), not by pointer, because the vector may
    // reallocate while Collect fills it.
    static inline std::vector<Node> sNodes;
    // The rows of sNodes with a group or a fitter, in the same order: the steps walk only these.
    static inline std::vector<uint32_t> sControllers;
    static inline bool sRunning = false;

    // As isActiveAndEnabled of a component of an object active in the hierarchy.
    template <class T>
    static T* IfEnabled(T* c) {
        // Leaves out the active-in-hierarchy test, which Find makes once for the whole object.
        return c && c->enabled() && !c->IsDestroying() ? c : nullptr;
    }

    // Which of the five kinds a class is, and where each sits in its
    // objects, asked once per class: one lookup per component.
    struct ClassParts {
        // Bit i of kinds says that the class is of kind i, and offset[i] is the distance in bytes
        // from the Component to that part of the object. Offset 0 is a valid answer, so the bit
        // has to be tested first.
        uint8_t kinds = 0;
        int32_t offset[5] = {0, 0, 0, 0, 0};
    };
    struct ClassPartsQuestion {};
    template <class T>
    static void Learn(Component* c, ClassParts& out, int bit) {
        if (T* t = dynamic_cast<T*>(c)) {
            out.kinds |= static_cast<uint8_t>(1 << bit);
            out.offset[bit] = static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c));
        }
    }
    static ClassParts PartsOfClass(Component* c) {
        return detail::PerClass<ClassPartsQuestion, ClassParts>(&typeid(*c), [c] {
            ClassParts out;
            // These bit numbers must match the ones Find passes to Take; a mismatch would
            // reinterpret the object as the wrong type.
            Learn<LayoutElement>(c, out, 0);
            Learn<LayoutGroup>(c, out, 1);
            Learn<ContentSizeFitter>(c, out, 2);
            Learn<Text>(c, out, 3);
            Learn<Image>(c, out, 4);
            return out;
        });
    }
    template <class T>
    static void Take(Component* c, const ClassParts& k, int bit, T*& slot) {
        // The first component of a kind keeps the slot, so with duplicates the component order
        // decides.
        if ((k.kinds & (1 << bit)) && !slot) slot = reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset[bit]);
    }

    // As GetComponent<T> of each kind, kept only when active and enabled. The
    // components are looked up again only after a component came, went or
    // began its destruction somewhere (each bumps the state version).
    static Parts Find(const RectTransform* rt) {
        RectTransform::LayoutFound& f = rt->mLayoutFound;
        // The cached set is stored before any enabled test. Switching a component on or off
        // therefore needs no new scan, as the return below checks it on each call.
        if (rt->mLayoutState != Object::StateVersion()) {
            f = {};
            for (const auto& holder : rt->gameObject()->Components()) {
                Component* c = holder.get();
                if (c == rt || c->IsDestroying()) continue;
                const ClassParts k = PartsOfClass(c);
                if (!k.kinds) continue;
                Take(c, k, 0, f.element);
                Take(c, k, 1, f.group);
                Take(c, k, 2, f.fitter);
                Take(c, k, 3, f.text);
                Take(c, k, 4, f.image);
            }
            rt->mLayoutState = Object::StateVersion();
        }
        if (!rt->gameObject()->activeInHierarchy()) return {};
        return {IfEnabled(f.element), IfEnabled(f.group), IfEnabled(f.fitter), IfEnabled(f.text), IfEnabled(f.image)};
    }

    // Read at once: the next look-up outside a pass reuses the answer's room.
    static const Parts& Of(const RectTransform* rt) {
        // Both tests are needed: a rectangle outside the subtree being rebuilt has no row in the
        // current table, and its slot may be left from an earlier pass.
        if (sRunning && rt->mLayoutPass == sPass) return sNodes[rt->mLayoutSlot].parts;
        static Parts found;
        found = Find(rt);
        return found;
    }

    // Appends a rectangle before its children, which gives the order both steps depend on:
    // backwards visits children first, forwards visits parents first. An inactive rectangle ends
    // its branch.
    static void Collect(RectTransform* rt) {
        if (!rt->gameObject()->activeInHierarchy()) return;
        rt->mLayoutPass = sPass;
        rt->mLayoutSlot = static_cast<uint32_t>(sNodes.size());
        // Find is used here because the row that Of would read does not exist yet. The reference n
        // must not be used after the recursion below, which can reallocate sNodes.
        const Node& n = sNodes.emplace_back(Node{rt, Find(rt)});
        if (n.parts.group || n.parts.fitter) sControllers.push_back(rt->mLayoutSlot);
        for (Transform* c : rt->Children())
            if (auto* r = detail::ComponentAs<RectTransform>(c)) Collect(r);
    }

    static void Rebuild(RectTransform* root) {
        // A pass started from inside another (a hook that forces a rebuild) runs on its own table.
        std::vector<Node> outer;
        std::vector<uint32_t> outerControllers;
        const bool nested = sRunning;
        if (nested) {
            // Swapping sets the outer tables aside without copying, and they are swapped back at
            // the end.
            outer.swap(sNodes);
            outerControllers.swap(sControllers);
        }
        ++sPass;
        sNodes.clear();
        sControllers.clear();
        sRunning = true;
        Collect(root);
        auto parts = [](size_t i) -> const Parts& { return sNodes[sControllers[i]].parts; };
        // Width is placed before any height is measured, because heights can depend on it: a grid
        // with the Flexible constraint derives its row count from its own width.
        for (int axis = 0; axis < 2; ++axis) {
            // Sizes from the leaves up, then placement from the top down.
            for (size_t i = sControllers.size(); i-- > 0;)
                if (auto* g = parts(i).group) g->CalculateLayoutInput(axis);
            for (size_t i = 0; i < sControllers.size(); ++i) {
                // The fitter goes before the group on the same rectangle, so that the group places
                // its children in the size just fitted. Parents come earlier in the list, so a
                // child already has the size its parent gave it.
                if (auto* f = parts(i).fitter) f->SetLayout(axis);
                if (auto* g = parts(i).group) g->SetLayout(axis);
            }
        }
        // What the pass itself moved is laid out already.
        for (size_t i = 0; i < sControllers.size(); ++i) {
            // Moving rectangles during the pass may have marked these controllers again. Clearing
            // mDirty leaves their queue entries in place, and RebuildDirty drops those when
            // Dequeued returns false.
            if (auto* g = parts(i).group) g->mDirty = false;
            if (auto* f = parts(i).fitter) f->mDirty = false;
        }
        sRunning = nested;
        if (nested) {
            outer.swap(sNodes);
            outerControllers.swap(sControllers);
            // The nested pass may have overwritten the slots of rectangles that the outer table
            // also lists. A fresh number matches no stored pass, so the rest of the outer pass
            // looks components up directly and the groups refill their caches, instead of indexing
            // the restored table with foreign slots.
            ++sPass;
        }
    }

    static RectTransform* Root(RectTransform* rt) {
        // Climbs while the parent has an active, enabled group, since a size change below can
        // alter each group above. The first parent without one ends the climb, even if it has a
        // fitter. For a row inside a column inside a plain panel, the root is the column.
        RectTransform* root = rt;
        for (RectTransform* p = rt->parentRect(); p && Find(p).group; p = p->parentRect()) root = p;
        return root;
    }
};

namespace {
const LayoutElement* ElementOf(const RectTransform* rt) { return LayoutPass::Of(rt).element; }
}  // namespace

// LayoutElement

void LayoutElement::MarkLayout() { LayoutRebuilder::MarkLayoutForRebuild(detail::ComponentAs<RectTransform>(transform())); }

void LayoutElement::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("ignoreLayout", mIgnoreLayout);
    v("minWidth", mMin.x);
    v("minHeight", mMin.y);
    v("preferredWidth", mPreferred.x);
    v("preferredHeight", mPreferred.y);
    v("flexibleWidth", mFlexible.x);
    v("flexibleHeight", mFlexible.y);
    // Reading writes the fields directly and bypasses Set, so the layout is marked here.
    if (v.Reading()) MarkLayout();
}

// LayoutUtility

namespace {
float MinSize(const LayoutPass::Parts& p, int axis) {
    // A value of 0 or more on the element wins over the group, so 0 is a real minimum and negative
    // values mean unset. Text and images contribute no minimum.
    if (p.element && p.element->Min(axis) >= 0) return p.element->Min(axis);
    if (p.group) return p.group->GetTotalMinSize(axis);
    return 0;
}

float PreferredSize(const LayoutPass::Parts& p, int axis) {
    // The first source that applies decides and the later ones are not consulted: element, group,
    // text, image. The result is raised to the minimum, so a text 50 wide with an element minimum
    // of 80 prefers 80.
    float min = MinSize(p, axis);
    float pref = 0;
    if (p.element && p.element->Preferred(axis) >= 0) {
        pref = p.element->Preferred(axis);
    } else if (p.group) {
        pref = p.group->GetTotalPreferredSize(axis);
    } else if (p.text) {
        pref = axis == 0 ? p.text->preferredWidth() : p.text->preferredHeight();
    } else if (p.image) {
        // Other image types, and images without a sprite size, leave the preference at 0.
        if (p.image->type() == ImageType::Simple || p.image->type() == ImageType::Filled)
            if (auto size = p.image->spriteSize()) pref = (*size)[axis];
    }
    return std::max(min, pref);
}

float FlexibleSize(const LayoutPass::Parts& p, int axis) {
    if (p.element && p.element->Flexible(axis) >= 0) return p.element->Flexible(axis);
    // A grid reports -1 as its flexible total; the max turns that into 0, so it takes no share of
    // the surplus.
    if (p.group) return std::max(0.0f, p.group->GetTotalFlexibleSize(axis));
    return 0;
}
}  // namespace

// Going through LayoutPass::Of lets these calls read the pass table when made during a rebuild and
// look up the components otherwise.
float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) { return MinSize(LayoutPass::Of(rt), axis); }
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) { return PreferredSize(LayoutPass::Of(rt), axis); }
float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) { return FlexibleSize(LayoutPass::Of(rt), axis); }

// LayoutGroup

LayoutGroup::LayoutGroup() {
    Groups().push_back(this);
    ++ControllerCount();
}
LayoutGroup::~LayoutGroup() {
    std::erase(Groups(), this);
    // Without this the queue would keep a pointer to a destroyed group.
    LayoutPass::Dequeue(this);
    --ControllerCount();
}
void LayoutGroup::SetDirty() { LayoutPass::Enqueue(this); }
const std::vector<LayoutGroup*>& LayoutGroup::All() { return Groups(); }

void LayoutGroup::OnAttached() {
    // Placing children needs a rectangle of its own, so an object attached without a RectTransform
    // gets one.
    if (!detail::ComponentAs<RectTransform>(transform())) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::OnDisable() {
    // A disabled group no longer offers its sizes, so the group on the parent has to lay out
    // again. This group's own children are not touched.
    if (auto* rt = Own())
        if (auto* p = rt->parentRect())
            if (auto* g = p->gameObject()->GetComponent<LayoutGroup>()) g->SetDirty();
}

RectTransform* LayoutGroup::Own() const { return detail::ComponentAs<RectTransform>(transform()); }

const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
    std::vector<RectTransform*>& out = mRectChildren;
    // Children do not change during a layout pass: one look per pass.
    if (LayoutPass::sRunning && mChildrenPass == LayoutPass::sPass) return out;
    // Storing 0 outside a pass makes the next pass fill the list again rather than trust it.
    mChildrenPass = LayoutPass::sRunning ? LayoutPass::sPass : 0;
    out.clear();
    for (Transform* c : transform()->Children()) {
        auto* rt = detail::ComponentAs<RectTransform>(c);
        if (!rt || rt->gameObject()->IsDestroying() || !rt->gameObject()->activeInHierarchy()) continue;
        // ElementOf returns enabled elements only, so disabling a LayoutElement also cancels its
        // ignoreLayout.
        if (auto* e = ElementOf(rt); e && e->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The anchor value is read as row * 3 + column, and each part becomes 0, 0.5 or 1. Value 5
    // gives column 2 and row 1: 1.0 horizontally and 0.5 vertically.
    int a = static_cast<int>(mChildAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* own = Own();
    // The required space must come without padding, because StartIn adds the padding itself.
    // Without a RectTransform the available size counts as 0.
    return StartOffset(axis, requiredSpaceWithoutPadding, own ? own->rect().size()[axis] : 0.0f);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
    return StartIn(static_cast<float>(axis == 0 ? mPadding.left : mPadding.top),
                   static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical()), requiredSpaceWithoutPadding,
                   available, GetAlignmentOnAxis(axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, const float* size) {
    // The setters do nothing for the value they hold; asking first spares the
    // calls for the children that stay as they are.
    const glm::vec2 corner(0, 1);
    // Both anchors go to the parent's top-left corner, so that sizeDelta can serve as the child's
    // size and positions count from that corner.
    if (child->anchorMin() != corner) child->SetAnchorMin(corner);
    if (child->anchorMax() != corner) child->SetAnchorMax(corner);
    glm::vec2 sd = child->sizeDelta();
    // A null size moves the child but keeps its size.
    if (size) {
        sd[axis] = *size;
        if (sd != child->sizeDelta()) child->SetSizeDelta(sd);
    }
    glm::vec2 ap = child->anchoredPosition();
    // pos is the distance from the left or top edge, while anchoredPosition places the pivot and y
    // grows upwards. For pos 10 and pivot 0.5, a width of 100 gives x = 60 and a height of 40
    // gives y = -10 - 20 = -30.
    ap[axis] = axis == 0 ? pos + sd[axis] * child->pivot()[axis] : -pos - sd[axis] * (1.0f - child->pivot()[axis]);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    mTotalMin[axis] = totalMin;
    mTotalPreferred[axis] = totalPreferred;
    mTotalFlexible[axis] = totalFlexible;
}

void LayoutGroup::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("padding", mPadding);
    v("childAlignment", mChildAlignment);
    if (v.Reading()) SetDirty();
}

// Horizontal and vertical

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(const RectTransform* child,
                                                                                      int axis) const {
    ChildSizes s;
    // A child whose size the group does not control counts with its present size as both minimum
    // and preference, so it cannot shrink below it.
    if (!mControl[axis]) {
        s.min = s.preferred = child->sizeDelta()[axis];
        s.flexible = 0;
    } else {
        const LayoutPass::Parts& p = LayoutPass::Of(child);
        s.min = MinSize(p, axis);
        s.preferred = PreferredSize(p, axis);
        s.flexible = FlexibleSize(p, axis);
    }
    // Force-expand raises the flexible share to at least 1 and leaves larger shares alone. For an
    // uncontrolled child this widens its cell, not the child.
    if (mForceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the arrangement: width in a vertical group, height in a
    // horizontal one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    // Inside a pass the placement step of this axis reads the sizes found here.
    const bool keep = LayoutPass::sRunning;
    // Outside a pass nothing is kept: the vector is emptied and the pass number is 0, so
    // SetChildrenAlongAxis measures again.
    mChildSizes.resize(keep ? children.size() : 0);
    mSizesPass = keep ? LayoutPass::sPass : 0;
    mSizesAxis = axis;
    ChildSizes* kept = keep ? mChildSizes.data() : nullptr;
    for (size_t i = 0; i < children.size(); ++i) {
        const ChildSizes s = SizesOf(children[i], axis);
        if (kept) kept[i] = s;
        const float min = s.min, pref = s.preferred, flex = s.flexible;
        // Across the arrangement the largest child decides; along it the children add up. With
        // padding 10, spacing 5 and minimums 20 and 30, the total is 40 across and 10 + 25 + 35 -
        // 5 = 65 along.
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
        // The loop added a gap after each child, and the last has none. With no children no gap
        // was added, hence the empty test.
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
    const auto& rects = RectChildren();
    const size_t count = rects.size();
    // The sizes the input step of this axis found in this pass, else looked up now.
    const bool kept = LayoutPass::sRunning && mSizesPass == LayoutPass::sPass && mSizesAxis == axis &&
                      mChildSizes.size() == count;
    // Reversed arrangement walks the children from the last.
    auto at = [&](size_t i) { return mReverse ? count - 1 - i : i; };
    // Sizes are stored in RectChildren order, so rects and sizes must both be indexed by the k
    // from at(), also when the arrangement is reversed.
    const ChildSizes* sizes = kept ? mChildSizes.data() : nullptr;
    auto sizesOf = [&](size_t k) { return sizes ? sizes[k] : SizesOf(rects[k], axis); };
    if (alongOtherAxis) {
        float inner = size - padding;
        const float padStart = static_cast<float>(axis == 0 ? mPadding.left : mPadding.top);
        for (size_t i = 0; i < count; ++i) {
            const size_t k = at(i);
            RectTransform* c = rects[k];
            const ChildSizes s = sizesOf(k);
            const float min = s.min, pref = s.preferred, flex = s.flexible;
            // A flexible child fills the inner room, others stop at their preference, and neither
            // goes below its minimum. With inner 180, minimum 50 and preference 120, the result is
            // 120 without flexibility and 180 with it; a minimum of 200 gives 200 and overflows.
            float required = ClampLow(inner, min, flex > 0 ? size : pref);
            float start = StartIn(padStart, padding, required, size, alignment);
            if (mControl[axis]) {
                SetChildAlongAxis(c, axis, start, &required);
            } else {
                // The child keeps its size and is aligned within its cell: a 60 wide child in a
                // cell of 100 at alignment 0.5 shifts by 20.
                float offsetInCell = (required - c->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell, nullptr);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? mPadding.left : mPadding.top);
    // These totals come from the CalculateLayoutInput step for the same axis, which has to run
    // first.
    float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis);
    float totalFlexible = GetTotalFlexibleSize(axis);
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // Room left over either shifts the whole block by the alignment, when no child is
        // flexible, or is divided by flexible share. Size 300 with preferred total 200 and
        // flexible total 2 gives a multiplier of 50, so a child with share 1 grows by 50.
        if (totalFlexible == 0) pos = StartOffset(axis, totalPreferred - padding, size);
        else if (totalFlexible > 0) flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // Between the two totals each child gets the same fraction of its own range. Size 150 with
    // totals 100 and 200 gives 0.5, so a child with minimum 20 and preference 60 becomes 40. Below
    // the minimum total the factor is 0 and the children overflow. The test avoids dividing by
    // zero.
    if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        const size_t k = at(i);
        RectTransform* c = rects[k];
        const ChildSizes s = sizesOf(k);
        const float min = s.min, pref = s.preferred, flex = s.flexible;
        float childSize = min + (pref - min) * minMaxLerp + flex * flexibleMultiplier;
        if (mControl[axis]) {
            SetChildAlongAxis(c, axis, pos, &childSize);
        } else {
            float offsetInCell = (childSize - c->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(c, axis, pos + offsetInCell, nullptr);
        }
        // Advances by the cell size, even when an uncontrolled child is larger or smaller than its
        // cell.
        pos += childSize + mSpacing;
    }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(Visitor& v) {
    // The base call marks the group dirty before the fields below are read. That only queues it,
    // so the later rebuild sees the new values.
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
            // The small subtraction keeps a rounding error in the quotient from adding a column: 6
            // children in 3 rows give 2 columns, and 7 give 3.
            minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(n) / cc - 0.001f));
        } else {
            // Without a fixed count one column is the least, and a roughly square grid is
            // preferred: 10 children give ceil(3.16) = 4 columns.
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        float pad = static_cast<float>(mPadding.horizontal());
        // Each column adds a cell and a gap, less one gap at the end: padding 10, cell 100, gap 5
        // and 3 columns make 10 + 315 - 5 = 320.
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
        // Uses the width settled by the horizontal step of this pass. Adding one gap to the room
        // makes the last column need none: width 320 with padding 10, cell 100 and gap 5 gives 315
        // / 105 = 3 columns, so 7 children need 3 rows.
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
    const auto& children = RectChildren();
    // The horizontal step only sets anchors and cell size. Both coordinates are set in the
    // vertical step, since the arrangement may depend on both dimensions of the group.
    if (axis == 0) {
        for (RectTransform* c : children) {
            c->SetAnchorMin(glm::vec2(0, 1));
            c->SetAnchorMax(glm::vec2(0, 1));
            c->SetSizeDelta(mCellSize);
        }
        return;
    }
    RectTransform* own = Own();
    // With no children the clamps below would have an upper bound of 0 under a lower bound of 1.
    if (!own || children.empty()) return;
    const int n = static_cast<int>(children.size());
    glm::vec2 size = own->rect().size();
    int cellCountX = 1, cellCountY = 1;
    if (mConstraint == GridConstraint::FixedColumnCount) {
        cellCountX = mConstraintCount;
        // Division rounded up: 7 children in 3 columns take 2 full rows and a third for the
        // remainder.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (mConstraint == GridConstraint::FixedRowCount) {
        cellCountY = mConstraintCount;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        auto count = [](float space, float pad, float cell, float gap) {
            // Cells that take no room would make the division meaningless; a huge count stands for
            // no limit and is clamped to the number of children below.
            if (cell + gap <= 0) return 1 << 30;
            return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = count(size.x, static_cast<float>(mPadding.horizontal()), mCellSize.x, mSpacing.x);
        cellCountY = count(size.y, static_cast<float>(mPadding.vertical()), mCellSize.y, mSpacing.y);
    }
    // The corner value is read as row * 2 + column: an odd value fills from the right, and 2 or
    // more fills from the bottom.
    int cornerX = static_cast<int>(mStartCorner) % 2, cornerY = static_cast<int>(mStartCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (mStartAxis == GridAxis::Horizontal) {
        perMainAxis = cellCountX;
        // The clamps keep unused columns and rows out of the block, so that alignment moves the
        // occupied cells: 2 children with room for 5 columns count as 2 columns.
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
        // With 3 cells along the main axis, child 5 lands at x 2, y 1 when filling rows first, and
        // at x 1, y 2 when filling columns first.
        if (mStartAxis == GridAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index within the occupied block: of 3 columns, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (mCellSize.x + mSpacing.x) * static_cast<float>(x),
                          &mCellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (mCellSize.y + mSpacing.y) * static_cast<float>(y),
                          &mCellSize.y);
    }
}

void GridLayoutGroup::VisitFields(Visitor& v) {
    LayoutGroup::VisitFields(v);
    v("cellSize", mCellSize);
    v("spacing", mSpacing);
    v("startCorner", mStartCorner);
    v("startAxis", mStartAxis);
    v("constraint", mConstraint);
    v("constraintCount", mConstraintCount);
    if (v.Reading()) {
        // Reading bypasses SetConstraintCount, so its lower bound of 1 is applied again here; the
        // count is used as a divisor.
        mConstraintCount = mConstraintCount < 1 ? 1 : mConstraintCount;
        SetDirty();
    }
}

// ContentSizeFitter

ContentSizeFitter::ContentSizeFitter() {
    Fitters().push_back(this);
    ++ControllerCount();
}
ContentSizeFitter::~ContentSizeFitter() {
    std::erase(Fitters(), this);
    LayoutPass::Dequeue(this);
    --ControllerCount();
}
void ContentSizeFitter::SetDirty() { LayoutPass::Enqueue(this); }
const std::vector<ContentSizeFitter*>& ContentSizeFitter::All() { return Fitters(); }

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = mFit[axis];
    auto* rt = detail::ComponentAs<RectTransform>(transform());
    if (fit == FitMode::Unconstrained || !rt) return;
    // On a rectangle that also has a group, this is the group's total for the axis, already
    // computed from the children in the same pass.
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("horizontalFit", mFit[0]);
    v("verticalFit", mFit[1]);
    if (v.Reading()) SetDirty();
}

// LayoutRebuilder

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    // Runs whether or not anything is dirty. An inactive root yields an empty table, so nothing is
    // laid out.
    if (root) LayoutPass::Rebuild(root);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || ControllerCount() == 0) return;
    // Marks just the nearest controllers; RebuildDirty finds the groups further up through Root.
    if (auto* g = rect->gameObject()->GetComponent<LayoutGroup>()) g->SetDirty();
    if (auto* f = rect->gameObject()->GetComponent<ContentSizeFitter>()) f->SetDirty();
    if (auto* p = rect->parentRect())
        if (auto* g = p->gameObject()->GetComponent<LayoutGroup>()) g->SetDirty();
}

void LayoutRebuilder::RebuildDirty() {
    if (Queue().empty()) return;
    static std::vector<Behaviour*> taken;
    static std::vector<RectTransform*> roots;
    taken.clear();
    // Emptying the queue first lets marks made during the rebuilds collect for the next call.
    taken.swap(Queue());
    roots.clear();
    for (Behaviour* b : taken) {
        // Dequeued must be asked first, for each entry, because it clears mQueued. If a disabled
        // component were skipped before that, its flag would stay set and Enqueue would not queue
        // it again.
        if (!LayoutPass::Dequeued(b) || !b->isActiveAndEnabled()) continue;
        auto* rt = detail::ComponentAs<RectTransform>(b->transform());
        if (!rt) continue;
        RectTransform* root = LayoutPass::Root(rt);
        // Several dirty controllers under one root lead to a single rebuild.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // A root inside another root's subtree is rebuilt with it.
    std::erase_if(roots, [](RectTransform* r) {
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
