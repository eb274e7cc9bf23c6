#pragma once
// A box tree eight wide, flattened from a binary tree (a mesh's triangle
// tree, the broadphase's), for rays: a node holds the boxes of up to eight
// children side by side, so a ray tests them in one go (on AVX where the
// CPU has it, else as two SSE halves: the same bits) and walks a third as
// many levels. When only the leaves' boxes change (bodies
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

#include "engine/physics/Lanes8.h"

namespace engine {

struct alignas(32) WideNode {
    // The children's boxes: [0] their lows, [1] their highs, by axis, then
    // by child. A lane without a child has a box no ray meets (lows +inf,
    // highs -inf).
    float planes[2][3][8];
    // A child: a node's index, or ~id of a leaf; 0 (the top node, no one's
    // child) where there is none. The children fill the first lanes.
    int32_t child[8];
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

    // Whether the walks test boxes on AVX; on by itself where the CPU has
    // it. Tests switch it off to hold the SSE walk to the same bits.
    static bool UsesAvx() { return sUseAvx; }
    static void UseAvx(bool on) { sUseAvx = on && kCpuHasAvx; }
    static bool CpuHasAvx() { return kCpuHasAvx; }

    // For the walks (WideWalk.inc): the nodes, the top node first, the
    // levels below it, and the items a walk's stack may hold at most.
    const WideNode* Nodes() const { return mNodes.data(); }
    int Depth() const { return mDepth; }
    size_t StackNeed() const { return mStackNeed; }
    struct Item {
        int32_t child;
        float entry;
    };
    static constexpr size_t kFixedStack = 128;
    static size_t StackFor(int depth) { return 7 * static_cast<size_t>(depth) + 1; }

private:
    static bool AskCpu() {
#if defined(__SSE2__)
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx");
#else
        return false;
#endif
    }
    inline static const bool kCpuHasAvx = AskCpu();
    inline static bool sUseAvx = kCpuHasAvx;

    template <class Tree, class Handle>
    int32_t Add(const Tree& tree, Handle* slots, int count, int depth);

    // The box of a node's child taken again from the child node's boxes.
    void TakeBox(WideNode& n, int lane) const;

    std::vector<WideNode> mNodes;
    // Where each node (its parent's) and each leaf sits: node * 8 + lane,
    // -1 for the top node.
    std::vector<int32_t> mParent, mLeafAt;
    int mDepth = 0;
    size_t mStackNeed = 0;
};

template <class Tree, class Handle>
void WideTree::Build(const Tree& tree, const Handle* roots, int rootCount) {
    mNodes.clear();
    mParent.clear();
    mLeafAt.clear();
    mDepth = 0;
    mStackNeed = 0;
    if (rootCount <= 0) return;
    Handle slots[8];
    std::copy(roots, roots + rootCount, slots);
    Add(tree, slots, rootCount, 1);
    mStackNeed = StackFor(mDepth);
}

template <class Tree, class Handle>
int32_t WideTree::Add(const Tree& tree, Handle* slots, int count, int depth) {
    mDepth = std::max(mDepth, depth);
    // Open the largest branches among the children until there are eight.
    auto area = [&](const Handle& h) {
        glm::vec3 lo, hi;
        tree.Box(h, lo, hi);
        glm::vec3 e = hi - lo;
        return e.x * e.y + e.y * e.z + e.z * e.x;
    };
    while (count < 8) {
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
    for (int i = 0; i < 8; ++i) {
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
            mLeafAt[static_cast<size_t>(id)] = at * 8 + i;
        } else {
            Handle two[8] = {tree.Child(slots[i], 0), tree.Child(slots[i], 1)};
            node.child[i] = Add(tree, two, 2, depth + 1);
            mParent[static_cast<size_t>(node.child[i])] = at * 8 + i;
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
        for (int i = 0; i < 8 && n.child[i] != 0; ++i) {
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
    // Lanes without a child change neither the lows nor the highs.
    const WideNode& c = mNodes[static_cast<size_t>(n.child[lane])];
    for (int k = 0; k < 3; ++k) {
        float lo = c.planes[0][k][0], hi = c.planes[1][k][0];
        for (int j = 1; j < 8; ++j) {
            lo = std::min(lo, c.planes[0][k][j]);
            hi = std::max(hi, c.planes[1][k][j]);
        }
        n.planes[0][k][lane] = lo;
        n.planes[1][k][lane] = hi;
    }
}

inline bool WideTree::RefitLeaf(int32_t id, const glm::vec3& lo, const glm::vec3& hi) {
    int32_t where = mLeafAt[static_cast<size_t>(id)];
    WideNode& leafNode = mNodes[static_cast<size_t>(where >> 3)];
    const int lane = where & 7;
    bool same = true;
    for (int k = 0; k < 3; ++k) {
        same = same && leafNode.planes[0][k][lane] == lo[k] && leafNode.planes[1][k][lane] == hi[k];
        leafNode.planes[0][k][lane] = lo[k];
        leafNode.planes[1][k][lane] = hi[k];
    }
    // The nodes above, each from its child as Refit takes it.
    for (where = mParent[static_cast<size_t>(where >> 3)]; where >= 0; where = mParent[static_cast<size_t>(where >> 3)])
        TakeBox(mNodes[static_cast<size_t>(where >> 3)], where & 7);
    return !same;
}

// The walk, once for each build of the lanes.
#define ENGINE_LANES_FILE "engine/physics/WideWalk.inc"
#include "engine/physics/EachLaneBuild.inc"

template <class Leaf>
void WideTree::Walk(const glm::vec3& o, const glm::vec3& d, float reach, Leaf&& leaf) const {
#if defined(__SSE2__)
    const __m128 ov = _mm_set_ps(0.0f, o.z, o.y, o.x), dv = _mm_set_ps(0.0f, d.z, d.y, d.x);
    if (UsesAvx())
        rays_avx::WalkOut(*this, ov, dv, reach, leaf);
    else
        rays_sse::WalkOut(*this, ov, dv, reach, leaf);
#else
    rays_plain::Walk(*this, &o.x, &d.x, reach, leaf);
#endif
}

}  // namespace engine
