// A moved transform's origin in the world is made without the whole world
// matrix; it must match the matrix's answer bit for bit, zeros' signs too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct TransformPointFixture : ::testing::Test {
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

// Compares bytes because == would take 0 and -0 as equal, and a NaN as different from itself.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Local values of one transform. The quaternion lists w first, so {1, 0, 0, 0} is no rotation.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// The given poses and `count` more: rotations and coordinates drawn from a
// few that make zeros and cancellations, and random ones.
std::vector<Pose> WithRandomPoses(std::vector<Pose> poses, unsigned seed, int count) {
    // A fixed seed gives the same poses on each run of a build, so the pose index in a failure
    // message can be looked up again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> any(-50, 50);
    std::uniform_int_distribution<int> pick(0, 4);
    auto coordinate = [&] {
        // The random value is one of five choices, so about four coordinates in five are a signed
        // zero or a signed one.
        const float few[] = {0.0f, -0.0f, 1.0f, -1.0f, any(rng)};
        return few[pick(rng)];
    };
    for (int i = 0; i < count; ++i) {
        // Even poses keep this raw quaternion, which is mostly not of unit length and can be all
        // zeros; odd ones get a proper rotation made from three random angles in radians.
        glm::quat q(coordinate(), coordinate(), coordinate(), coordinate());
        if (i % 2) q = glm::normalize(glm::quat(glm::vec3(any(rng), any(rng), any(rng))));
        poses.push_back({{coordinate(), coordinate(), coordinate()}, q, {coordinate(), coordinate(), coordinate()}});
    }
    return poses;
}

// The origin through the world matrix, made first.
glm::vec3 ThroughMatrix(Transform* t) {
    (void)t->localToWorldMatrix();
    // The matrix was asked for just before, so the point can go through it. Without that call both
    // chains in the test below would take the same route and the comparison would prove nothing.
    return t->TransformPoint(glm::vec3(0.0f));
}

}  // namespace

TEST_F(TransformPointFixture, TheOriginMatchesTheWorldMatrixBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float z = -0.0f;
    // The hand-picked poses cover signed zeros, mirroring and flattening scales, quarter and half
    // turns, tiny and huge coordinates, and infinity or NaN in position, rotation and scale.
    const std::vector<Pose> poses = WithRandomPoses({
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{z, z, z}, {1, 0, 0, 0}, {1, 1, 1}},
        {{z, 3, z}, {1, z, 0, z}, {-1, 1, z}},
        {{1, z, -2}, glm::quat(glm::vec3(0, 1.5707964f, 0)), {-2, 3, 1}},
        {{1e-30f, -1e-30f, 5}, glm::quat(glm::vec3(3.1415927f, 0, 0)), {1, -1, 1}},
        {{-7, 8, 9}, {0.2f, -0.4f, 0.7f, 0.1f}, {0.5f, 0.5f, 0.5f}},
        {{1e13f, 1, 1}, {1, 0, 0, 0}, {1, 1, 1}},
        {{inf, 1, 1}, {1, 0, 0, 0}, {1, 1, 1}},
        {{nan, 1, 1}, {1, 0, 0, 0}, {1, 1, 1}},
        {{1, 1, 1}, {1, 0, 0, 0}, {inf, 1, 1}},
        {{1, 2, 3}, {nan, 0, 0, 0}, {1, 1, 1}},
    }, 7, 400);
    int fast = 0;
    for (size_t i = 0; i < poses.size(); ++i) {
        // Depth 0 is a lone transform, depth 2 one with a parent and a grandparent.
        for (int depth = 0; depth < 3; ++depth) {
            // The same chain twice: one asked through its matrix, one not.
            Transform* ends[2] = {nullptr, nullptr};
            for (auto& end : ends) {
                Transform* parent = nullptr;
                for (int d = 0; d <= depth; ++d) {
                    // The stride of 37 gives each level another pose and wraps at the end: with
                    // 411 poses, pose 400 gets children with poses 26 and 63.
                    const Pose& p = poses[(i + static_cast<size_t>(d) * 37) % poses.size()];
                    Transform* t = GameObject::Create("T")->transform();
                    if (parent) t->SetParent(parent, false);
                    // The local values are set after the parenting, so whatever SetParent does to
                    // them is overwritten and both chains hold the same numbers.
                    t->SetLocalPosition(p.position);
                    t->SetLocalRotation(p.rotation);
                    t->SetLocalScale(p.scale);
                    parent = t;
                }
                end = parent;
            }
            const glm::vec3 want = ThroughMatrix(ends[0]);
            // This chain has not been asked for its matrix, so the origin has to be worked out
            // without one ready.
            const glm::vec3 got = ends[1]->TransformPoint(glm::vec3(0.0f));
            // NaNs can differ in sign and payload, so once one turns up only the places of the
            // NaNs are compared, not the bits.
            const bool nans = glm::any(glm::isnan(want));
            EXPECT_TRUE(nans ? glm::all(glm::equal(glm::isnan(want), glm::isnan(got))) : SameBits(want, got))
                << "pose " << i << " depth " << depth << ": " << want.x << " " << want.y << " " << want.z << " / "
                << got.x << " " << got.y << " " << got.z;
            // Counts the ordinary answers, with no NaN and no zero in them. The check at the end
            // makes sure that a fair share of the 1233 comparisons are of this kind and not just
            // edge cases.
            if (!nans && want.x != 0 && want.y != 0 && want.z != 0) ++fast;
        }
        World::Get().Reset();
    }
    EXPECT_GT(fast, 100);
}

// The world matrix is glm's translate * rotate * scale under the parent's,
// made with the very same float operations: every bit, zeros' signs too
// (of two NaNs meeting, which one carries on is left to the compiler).
TEST_F(TransformPointFixture, TheWorldMatrixIsGlmsProductBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float z = -0.0f;
    const std::vector<Pose> poses = WithRandomPoses({
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{z, z, z}, {1, z, z, z}, {z, 1, z}},
        {{1, z, -2}, glm::quat(glm::vec3(0, 1.5707964f, 0)), {-2, 3, 1}},
        {{-7, 8, 9}, {0.2f, -0.4f, 0.7f, 0.1f}, {0.5f, 0.5f, 0.5f}},
        {{1e30f, -1e-30f, 5}, glm::quat(glm::vec3(3.1415927f, 0, 0)), {1e20f, -1, 1}},
        {{inf, 1, 1}, {1, 0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {nan, 0, 0, 0}, {1, 1, 1}},
    }, 11, 300);
    auto local = [](const Pose& p) {
        // Grouped as (translate * rotate) * scale. Float products are not associative, so another
        // grouping could change the last bits.
        return glm::translate(glm::mat4(1.0f), p.position) * glm::toMat4(p.rotation) * glm::scale(glm::mat4(1.0f), p.scale);
    };
    for (size_t i = 0; i < poses.size(); ++i) {
        Transform* parent = nullptr;
        glm::mat4 want(1.0f);
        for (int d = 0; d < 3; ++d) {
            const Pose& p = poses[(i + static_cast<size_t>(d) * 41) % poses.size()];
            Transform* t = GameObject::Create("T")->transform();
            if (parent) t->SetParent(parent, false);
            t->SetLocalPosition(p.position);
            t->SetLocalRotation(p.rotation);
            t->SetLocalScale(p.scale);
            // The root takes its local matrix as it is. Multiplying by the identity first would
            // not be neutral: the sums add 0 to -0 and give 0, and infinity times 0 gives NaN.
            want = parent ? want * local(p) : local(p);
            parent = t;
            // Asked at each level before the next child is attached, so a wrong parent matrix
            // shows up at its own depth.
            const glm::mat4 got = t->localToWorldMatrix();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) {
                    // glm stores columns first, so the first index is the column.
                    const float a = want[c][r], b = got[c][r];
                    EXPECT_TRUE(std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0)
                        << "pose " << i << " depth " << d << " [" << c << "][" << r << "]: " << a << " / " << b;
                }
        }
        World::Get().Reset();
    }
}

TEST_F(TransformPointFixture, TheOriginFollowsEveryMoveOfTheTransformAndItsParents) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid")->transform();
    Transform* leaf = GameObject::Create("Leaf")->transform();
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    leaf->SetLocalPosition({1, 2, 3});
    auto expectAsMatrix = [&](const char* what) {
        // The point is asked for before the matrix. The other way round, the matrix call could
        // bring the transform up to date and hide a stale origin.
        const glm::vec3 got = leaf->TransformPoint(glm::vec3(0.0f));
        const glm::vec3 want = glm::vec3(leaf->localToWorldMatrix()[3]);
        EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
    };
    expectAsMatrix("first");
    leaf->SetLocalPosition({-4, 1, 2});
    expectAsMatrix("leaf moved");
    // The leaf itself is not touched here or below; the change has to reach it from its parent,
    // and later from two levels up.
    mid->SetLocalRotation(glm::quat(glm::vec3(0, 1, 0)));
    expectAsMatrix("parent turned");
    root->SetLocalScale({2, 3, 4});
    expectAsMatrix("root scaled");
    // The leaf's height can be followed by hand: local y is 1, the turn about y keeps it, the
    // root's scale makes it 3 and the root's position brings it to -7.
    root->SetLocalPosition({10, -10, 5});
    expectAsMatrix("root moved");
}
