#pragma once
// A box tree four wide, flattened from one of Bullet's binary trees (a
// mesh's triangle tree, the broadphase's), for rays: a node holds the boxes
// of up to four children side by side, so a ray tests them in one go and
// walks half as many levels. When only the leaves' boxes change (bodies
// moved), the boxes are taken again in one pass over the nodes instead of a
// new flattening. Physics-internal.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct alignas(16) WideNode {
    // The children's boxes: [0] their lows, [1] their highs, by axis, then by child.
    float planes[2][3][4];
    // A child: a node's index, or ~id of a leaf.
    int32_t child[4];
    int32_t count = 0;
};

class WideTree {
public:
    // Flattens a binary tree. `Tree` answers for a handle h: Leaf(h) (with
    // Id(h), a leaf's id, at least 0), Child(h, 0 or 1) on a branch, and
    // Box(h, lo, hi). The roots are the children of the top node (one or
    // two, or none for an empty tree).
    template <class Tree, class Handle>
    void Build(const Tree& tree, const Handle* roots, int rootCount);

    bool Empty() const { return mNodes.empty(); }

    // Takes the leaves' boxes again, `box(id, lo, hi)`, and every node's
    // from its children, keeping the tree's shape: the boxes are what a
    // build of the same shape would give. Answers how many leaves' boxes
    // changed.
    template <class LeafBox>
    size_t Refit(LeafBox box);
    // The same for one leaf whose box alone changed: it and the boxes of
    // the nodes above it, to the same bits as Refit. Answers whether its
    // box changed.
    bool RefitLeaf(int32_t id, const glm::vec3& lo, const glm::vec3& hi);

    // Walks the leaves whose boxes the ray (o + t d, d of any length) meets
    // within reach, the nearer box first: `leaf(id, reach)` answers how far
    // the walk still has to go, and boxes beyond it are left out.
    template <class Leaf>
    void Walk(const glm::vec3& o, const glm::vec3& d, float reach, Leaf&& leaf) const;
#if defined(__SSE2__)
    // The same with the ray's origin and direction as lanes x, y, z, 0.
    template <class Leaf>
    void Walk(__m128 o, __m128 d, float reach, Leaf&& leaf) const;
#endif

private:
    template <class Tree, class Handle>
    int32_t Add(const Tree& tree, Handle* slots, int count, int depth);

    struct Item {
        int32_t child;
        float entry;
    };
#if defined(__SSE2__)
    // The box test of a ray running down the axes in `Downs` (a bit per
    // axis): which side of a box such a ray meets first is known when
    // compiled.
    template <int Downs>
    struct BoxTest;
#endif
    // The walk from the top node, with `test(node, reach, entry)` telling
    // which of the node's boxes the ray meets (a bit each) and where it
    // enters them.
    template <class Test, class Leaf>
    void Descend(const Test& test, float reach, Leaf& leaf, Item* stack) const;

    // The box of a node's child taken again from the child node's boxes.
    void TakeBox(WideNode& n, int lane) const;

    std::vector<WideNode> mNodes;
    // Where each node (its parent's) and each leaf sits: node * 4 + lane,
    // -1 for the top node.
    std::vector<int32_t> mParent, mLeafAt;
    int mDepth = 0;
};

template <class Tree, class Handle>
void WideTree::Build(const Tree& tree, const Handle* roots, int rootCount) {
    mNodes.clear();
    mParent.clear();
    mLeafAt.clear();
    mDepth = 0;
    if (rootCount <= 0) return;
    Handle slots[4];
    std::copy(roots, roots + rootCount, slots);
    Add(tree, slots, rootCount, 1);
}

template <class Tree, class Handle>
int32_t WideTree::Add(const Tree& tree, Handle* slots, int count, int depth) {
    mDepth = std::max(mDepth, depth);
    // Open the largest branches among the children until there are four.
    auto area = [&](const Handle& h) {
        glm::vec3 lo, hi;
        tree.Box(h, lo, hi);
        glm::vec3 e = hi - lo;
        return e.x * e.y + e.y * e.z + e.z * e.x;
    };
    while (count < 4) {
        int best = -1;
        float bestArea = -1;
        for (int i = 0; i < count; ++i) {
            if (tree.Leaf(slots[i])) continue;
            float a = area(slots[i]);
            if (a > bestArea) {
                bestArea = a;
                best = i;
            }
        }
        if (best < 0) break;
        Handle h = slots[best];
        slots[best] = tree.Child(h, 0);
        slots[count++] = tree.Child(h, 1);
    }
    auto at = static_cast<int32_t>(mNodes.size());
    mNodes.emplace_back();
    mParent.push_back(-1);
    WideNode node;
    node.count = count;
    for (int i = 0; i < 4; ++i) {
        // A lane without a child has a box no ray meets.
        glm::vec3 lo(HUGE_VALF), hi(-HUGE_VALF);
        if (i < count) tree.Box(slots[i], lo, hi);
        for (int k = 0; k < 3; ++k) {
            node.planes[0][k][i] = lo[k];
            node.planes[1][k][i] = hi[k];
        }
        node.child[i] = 0;
    }
    for (int i = 0; i < count; ++i) {
        if (tree.Leaf(slots[i])) {
            const auto id = static_cast<int32_t>(tree.Id(slots[i]));
            node.child[i] = ~id;
            if (mLeafAt.size() <= static_cast<size_t>(id)) mLeafAt.resize(static_cast<size_t>(id) + 1, -1);
            mLeafAt[static_cast<size_t>(id)] = at * 4 + i;
        } else {
            Handle two[4] = {tree.Child(slots[i], 0), tree.Child(slots[i], 1)};
            node.child[i] = Add(tree, two, 2, depth + 1);
            mParent[static_cast<size_t>(node.child[i])] = at * 4 + i;
        }
    }
    mNodes[static_cast<size_t>(at)] = node;
    return at;
}

template <class LeafBox>
size_t WideTree::Refit(LeafBox box) {
    size_t changed = 0;
    // Children come after their parents: walked backwards, a node's
    // children are done before it.
    for (size_t at = mNodes.size(); at-- > 0;) {
        WideNode& n = mNodes[at];
        for (int i = 0; i < n.count; ++i) {
            if (n.child[i] < 0) {
                glm::vec3 lo, hi;
                box(~n.child[i], lo, hi);
                bool same = true;
                for (int k = 0; k < 3; ++k) {
                    same = same && n.planes[0][k][i] == lo[k] && n.planes[1][k][i] == hi[k];
                    n.planes[0][k][i] = lo[k];
                    n.planes[1][k][i] = hi[k];
                }
                changed += same ? 0 : 1;
            } else {
                TakeBox(n, i);
            }
        }
    }
    return changed;
}

inline void WideTree::TakeBox(WideNode& n, int lane) const {
    const WideNode& c = mNodes[static_cast<size_t>(n.child[lane])];
    for (int k = 0; k < 3; ++k) {
        float lo = c.planes[0][k][0], hi = c.planes[1][k][0];
        for (int j = 1; j < c.count; ++j) {
            lo = std::min(lo, c.planes[0][k][j]);
            hi = std::max(hi, c.planes[1][k][j]);
        }
        n.planes[0][k][lane] = lo;
        n.planes[1][k][lane] = hi;
    }
}

inline bool WideTree::RefitLeaf(int32_t id, const glm::vec3& lo, const glm::vec3& hi) {
    int32_t where = mLeafAt[static_cast<size_t>(id)];
    WideNode& leafNode = mNodes[static_cast<size_t>(where >> 2)];
    const int lane = where & 3;
    bool same = true;
    for (int k = 0; k < 3; ++k) {
        same = same && leafNode.planes[0][k][lane] == lo[k] && leafNode.planes[1][k][lane] == hi[k];
        leafNode.planes[0][k][lane] = lo[k];
        leafNode.planes[1][k][lane] = hi[k];
    }
    // The nodes above, each from its child as Refit takes it.
    for (where = mParent[static_cast<size_t>(where >> 2)]; where >= 0; where = mParent[static_cast<size_t>(where >> 2)])
        TakeBox(mNodes[static_cast<size_t>(where >> 2)], where & 3);
    return !same;
}

#if defined(__SSE2__)
template <int Downs>
struct WideTree::BoxTest {
    // Where each axis' near and far planes sit in a node, in floats.
    static constexpr int kNear[3] = {(Downs & 1) * 12, ((Downs >> 1) & 1) * 12 + 4, ((Downs >> 2) & 1) * 12 + 8};
    static constexpr int kFar[3] = {12 - kNear[0], 20 - kNear[1], 28 - kNear[2]};
    __m128 s0, s1, s2, f0, f1, f2;

    BoxTest(__m128 inv, __m128 off)
        : s0(_mm_shuffle_ps(inv, inv, 0x00)), s1(_mm_shuffle_ps(inv, inv, 0x55)), s2(_mm_shuffle_ps(inv, inv, 0xaa)),
          f0(_mm_shuffle_ps(off, off, 0x00)), f1(_mm_shuffle_ps(off, off, 0x55)), f2(_mm_shuffle_ps(off, off, 0xaa)) {}

    // The ray's parameters where it crosses the near and the far side of
    // each box, on each axis: entry the latest near one, exit the earliest
    // far one.
    unsigned operator()(const WideNode& n, float reach, float* entry) const {
        const float* planes = &n.planes[0][0][0];
        __m128 near = _mm_max_ps(_mm_setzero_ps(), _mm_add_ps(_mm_mul_ps(_mm_load_ps(planes + kNear[0]), s0), f0));
        __m128 far = _mm_min_ps(_mm_set1_ps(reach), _mm_add_ps(_mm_mul_ps(_mm_load_ps(planes + kFar[0]), s0), f0));
        near = _mm_max_ps(near, _mm_add_ps(_mm_mul_ps(_mm_load_ps(planes + kNear[1]), s1), f1));
        far = _mm_min_ps(far, _mm_add_ps(_mm_mul_ps(_mm_load_ps(planes + kFar[1]), s1), f1));
        near = _mm_max_ps(near, _mm_add_ps(_mm_mul_ps(_mm_load_ps(planes + kNear[2]), s2), f2));
        far = _mm_min_ps(far, _mm_add_ps(_mm_mul_ps(_mm_load_ps(planes + kFar[2]), s2), f2));
        _mm_store_ps(entry, near);
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(near, far)));
    }
};
#endif

#if defined(__SSE2__)
template <class Leaf>
void WideTree::Walk(const glm::vec3& o, const glm::vec3& d, float reach, Leaf&& leaf) const {
    Walk(_mm_set_ps(0.0f, o.z, o.y, o.x), _mm_set_ps(0.0f, d.z, d.y, d.x), reach, leaf);
}

template <class Leaf>
__attribute__((always_inline)) inline void WideTree::Walk(__m128 o, __m128 dv, float reach, Leaf&& leaf) const {
#else
template <class Leaf>
void WideTree::Walk(const glm::vec3& o, const glm::vec3& d, float reach, Leaf&& leaf) const {
#endif
    if (mNodes.empty()) return;
    // Opening a node leaves three items more at most: three per level. A
    // tree deeper than the fixed stack allows (a lopsided broadphase) spills.
    Item fixed[128];
    std::unique_ptr<Item[]> spill;
    Item* stack = fixed;
    if (3 * mDepth + 1 > 128) [[unlikely]] {
        spill.reset(new Item[static_cast<size_t>(3 * mDepth + 1)]);
        stack = spill.get();
    }
    // Per axis, the ray's parameter at a plane is plane * inv + off, and the
    // side of a box it meets first is the lows when it runs up the axis, the
    // highs when it runs down. An axis the ray does not move along takes a
    // huge inverse of the direction's sign.
#if defined(__SSE2__)
    const __m128 signs = _mm_set1_ps(-0.0f);
    const __m128 still = _mm_cmpeq_ps(dv, _mm_setzero_ps());
    const __m128 inv = _mm_or_ps(_mm_and_ps(still, _mm_or_ps(_mm_and_ps(dv, signs), _mm_set1_ps(1e30f))),
                                 _mm_andnot_ps(still, _mm_div_ps(_mm_set1_ps(1.0f), dv)));
    const __m128 off = _mm_mul_ps(_mm_xor_ps(o, signs), inv);
    switch (_mm_movemask_ps(inv) & 7) {
        case 0: Descend(BoxTest<0>(inv, off), reach, leaf, stack); break;
        case 1: Descend(BoxTest<1>(inv, off), reach, leaf, stack); break;
        case 2: Descend(BoxTest<2>(inv, off), reach, leaf, stack); break;
        case 3: Descend(BoxTest<3>(inv, off), reach, leaf, stack); break;
        case 4: Descend(BoxTest<4>(inv, off), reach, leaf, stack); break;
        case 5: Descend(BoxTest<5>(inv, off), reach, leaf, stack); break;
        case 6: Descend(BoxTest<6>(inv, off), reach, leaf, stack); break;
        default: Descend(BoxTest<7>(inv, off), reach, leaf, stack); break;
    }
#else
    float inv[3], off[3];
    int nearSide[3];
    for (int k = 0; k < 3; ++k) {
        inv[k] = d[k] != 0 ? 1.0f / d[k] : std::copysign(1e30f, d[k]);
        off[k] = -o[k] * inv[k];
        nearSide[k] = std::signbit(inv[k]) ? 1 : 0;
    }
    auto test = [&](const WideNode& n, float reach, float* entry) {
        unsigned in = 0;
        for (int i = 0; i < 4; ++i) {
            float a = 0, b = reach;
            for (int k = 0; k < 3; ++k) {
                a = std::max(a, n.planes[nearSide[k]][k][i] * inv[k] + off[k]);
                b = std::min(b, n.planes[1 - nearSide[k]][k][i] * inv[k] + off[k]);
            }
            entry[i] = a;
            in |= (a <= b ? 1u : 0u) << i;
        }
        return in;
    };
    Descend(test, reach, leaf, stack);
#endif
}

template <class Test, class Leaf>
void WideTree::Descend(const Test& test, float reach, Leaf& leaf, Item* stack) const {
    int top = 0;
    // The node or leaf walked now: a node's nearest child met is walked
    // straight after it, the others wait on the stack.
    int32_t at = 0;
    for (;;) {
        if (at < 0) {
            reach = std::min(reach, leaf(~at, reach));
        } else {
            const WideNode& n = mNodes[static_cast<size_t>(at)];
            alignas(16) float entry[4];
            unsigned in = test(n, reach, entry);
            if (in != 0) {
                if ((in & (in - 1)) == 0) {
                    at = n.child[__builtin_ctz(in)];
                    continue;
                }
                if (const unsigned rest = in & (in - 1); (rest & (rest - 1)) == 0) {
                    // Two: walk the nearer (the second on a tie), the other waits.
                    const int i = __builtin_ctz(in), j = 31 - __builtin_clz(in);
                    const bool first = entry[i] < entry[j];
                    stack[top++] = first ? Item{n.child[j], entry[j]} : Item{n.child[i], entry[i]};
                    at = first ? n.child[i] : n.child[j];
                    continue;
                }
                // Push the children met with the nearest on top, and walk it.
                const int base = top;
                for (; in != 0; in &= in - 1) {
                    const int i = __builtin_ctz(in);
                    stack[top++] = {n.child[i], entry[i]};
                }
                int nearest = top - 1;
                for (int j = base; j < top - 1; ++j) nearest = stack[j].entry < stack[nearest].entry ? j : nearest;
                std::swap(stack[nearest], stack[top - 1]);
                at = stack[--top].child;
                continue;
            }
        }
        // The next waiting item the walk still reaches; a hit since it was
        // pushed may have put it out of reach.
        for (;;) {
            if (top == 0) return;
            const Item& item = stack[--top];
            if (!(item.entry > reach)) {
                at = item.child;
                break;
            }
        }
    }
}

}  // namespace engine
