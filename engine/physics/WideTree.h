#pragma once
// A box tree four wide, flattened from one of Bullet's binary trees (a
// mesh's triangle tree, the broadphase's), for rays: a node holds the boxes
// of up to four children side by side, so a ray tests them in one go and
// walks half as many levels. Physics-internal.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct alignas(16) WideNode {
    float lo[3][4], hi[3][4];  // by axis, then by child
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

    // Walks the leaves whose boxes the ray (o + t d, d of any length) meets
    // within reach, the nearer box first: `leaf(id, reach)` answers how far
    // the walk still has to go, and boxes beyond it are left out.
    template <class Leaf>
    void Walk(const glm::vec3& o, const glm::vec3& d, float reach, Leaf leaf) const;

private:
    template <class Tree, class Handle>
    int32_t Add(const Tree& tree, Handle* slots, int count, int depth);

    std::vector<WideNode> mNodes;
    int mDepth = 0;
};

template <class Tree, class Handle>
void WideTree::Build(const Tree& tree, const Handle* roots, int rootCount) {
    mNodes.clear();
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
    WideNode node;
    node.count = count;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 lo(0.0f), hi(0.0f);
        if (i < count) tree.Box(slots[i], lo, hi);
        for (int k = 0; k < 3; ++k) {
            node.lo[k][i] = lo[k];
            node.hi[k][i] = hi[k];
        }
        node.child[i] = 0;
    }
    for (int i = 0; i < count; ++i) {
        if (tree.Leaf(slots[i])) {
            node.child[i] = ~static_cast<int32_t>(tree.Id(slots[i]));
        } else {
            Handle two[4] = {tree.Child(slots[i], 0), tree.Child(slots[i], 1)};
            node.child[i] = Add(tree, two, 2, depth + 1);
        }
    }
    mNodes[static_cast<size_t>(at)] = node;
    return at;
}

template <class Leaf>
void WideTree::Walk(const glm::vec3& o, const glm::vec3& d, float reach, Leaf leaf) const {
    if (mNodes.empty()) return;
    float inv[3], off[3];
    for (int k = 0; k < 3; ++k) {
        inv[k] = d[k] != 0 ? 1.0f / d[k] : std::copysign(1e30f, d[k]);
        off[k] = -o[k] * inv[k];
    }
    struct Item {
        int32_t child;
        float entry;
    };
    // Opening a node leaves three items more at most: three per level. A
    // tree deeper than the fixed stack allows (a lopsided broadphase) spills.
    Item fixed[128];
    std::vector<Item> spill;
    Item* stack = fixed;
    if (3 * mDepth + 1 > 128) {
        spill.resize(static_cast<size_t>(3 * mDepth + 1));
        stack = spill.data();
    }
    int top = 0;
    stack[top++] = {0, 0.0f};
#if defined(__SSE2__)
    const __m128 s0 = _mm_set1_ps(inv[0]), s1 = _mm_set1_ps(inv[1]), s2 = _mm_set1_ps(inv[2]);
    const __m128 f0 = _mm_set1_ps(off[0]), f1 = _mm_set1_ps(off[1]), f2 = _mm_set1_ps(off[2]);
#endif
    while (top > 0) {
        Item item = stack[--top];
        if (item.entry > reach) continue;
        if (item.child < 0) {
            reach = std::min(reach, leaf(~item.child, reach));
            continue;
        }
        const WideNode& n = mNodes[static_cast<size_t>(item.child)];
        alignas(16) float entry[4];
        unsigned in = 0;
#if defined(__SSE2__)
        __m128 a = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.lo[0]), s0), f0);
        __m128 b = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.hi[0]), s0), f0);
        __m128 near = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(a, b));
        __m128 far = _mm_min_ps(_mm_set1_ps(reach), _mm_max_ps(a, b));
        a = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.lo[1]), s1), f1);
        b = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.hi[1]), s1), f1);
        near = _mm_max_ps(near, _mm_min_ps(a, b));
        far = _mm_min_ps(far, _mm_max_ps(a, b));
        a = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.lo[2]), s2), f2);
        b = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.hi[2]), s2), f2);
        near = _mm_max_ps(near, _mm_min_ps(a, b));
        far = _mm_min_ps(far, _mm_max_ps(a, b));
        _mm_store_ps(entry, near);
        in = static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(near, far)));
#else
        for (int i = 0; i < 4; ++i) {
            float a = 0, b = reach;
            for (int k = 0; k < 3; ++k) {
                float t1 = n.lo[k][i] * inv[k] + off[k], t2 = n.hi[k][i] * inv[k] + off[k];
                a = std::max(a, std::min(t1, t2));
                b = std::min(b, std::max(t1, t2));
            }
            entry[i] = a;
            in |= (a <= b ? 1u : 0u) << i;
        }
#endif
        in &= (1u << n.count) - 1;
        // Push the children met with the nearest on top: it is walked first,
        // and its hits cut the others short.
        const int base = top;
        for (; in != 0; in &= in - 1) {
            const int i = __builtin_ctz(in);
            stack[top++] = {n.child[i], entry[i]};
        }
        if (top - base > 1) {
            int nearest = top - 1;
            for (int j = base; j < top - 1; ++j) nearest = stack[j].entry < stack[nearest].entry ? j : nearest;
            std::swap(stack[nearest], stack[top - 1]);
        }
    }
}

}  // namespace engine
