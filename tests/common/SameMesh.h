/*
 * Compares two meshes in a test and reports which stream, sub-mesh or bound differs, with the
 * first differing index for streams.
 */
#pragma once
// Two meshes alike to the bit: every stream, every sub-mesh, the bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace meshtest {

// Compares bytes with memcmp, not ==, so a NaN matches the same NaN while 0.0f and -0.0f differ.
// The size check comes first because the loop indexes `got` by the length of `want`.
template <class T>
::testing::AssertionResult SameBits(const char* what, const std::vector<T>& want, const std::vector<T>& got) {
    if (want.size() != got.size())
        return ::testing::AssertionFailure() << what << ": " << got.size() << " values, " << want.size() << " wanted";
    for (size_t i = 0; i < want.size(); ++i)
        if (std::memcmp(&want[i], &got[i], sizeof(T)) != 0)
            return ::testing::AssertionFailure() << what << " differ first at " << i;
    return ::testing::AssertionSuccess();
}

inline void ExpectSameMesh(const engine::Mesh& want, const engine::Mesh& got, const std::string& where = "") {
    SCOPED_TRACE(where);
    EXPECT_TRUE(SameBits("vertices", want.vertices, got.vertices));
    EXPECT_TRUE(SameBits("normals", want.normals, got.normals));
    EXPECT_TRUE(SameBits("uvs", want.uv, got.uv));
    EXPECT_TRUE(SameBits("colours", want.colors, got.colors));
    // Fatal, unlike the checks above: the loop asks both meshes for the same sub-mesh index, so
    // unequal counts must end the comparison here.
    ASSERT_EQ(want.subMeshCount(), got.subMeshCount());
    for (int32_t s = 0; s < want.subMeshCount(); ++s)
        EXPECT_EQ(want.GetTriangles(s), got.GetTriangles(s)) << "sub-mesh " << s;
    EXPECT_TRUE(SameBits("bounds", std::vector<engine::Bounds>{want.bounds()}, std::vector<engine::Bounds>{got.bounds()}));
}

}  // namespace meshtest
