// Pictures are named by the order they were asked for: every ask for a
// temporary takes a number too, so a picture's name does not depend on
// whether the pool had a free one.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {

int64_t Number(const RenderTexture& t) {
    const std::string prefix = "RenderTexture ";
    EXPECT_EQ(t.name.rfind(prefix, 0), 0u) << t.name;
    return std::stoll(t.name.substr(prefix.size()));
}

}  // namespace

TEST(RenderTextureNames, EveryAskForATemporaryTakesANumber) {
    RenderTexture first(8, 8);
    RenderTexture* a = RenderTexture::GetTemporary(8, 8);  // a new temporary
    RenderTexture::ReleaseTemporary(a);
    RenderTexture* b = RenderTexture::GetTemporary(8, 8);  // the same one again
    EXPECT_EQ(a, b);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture second(8, 8);
    EXPECT_EQ(Number(second), Number(first) + 3);
    EXPECT_EQ(a->name.rfind("TempBuffer ", 0), 0u) << a->name;
    EXPECT_EQ(a->width(), 8);
    RenderTexture* clamped = RenderTexture::GetTemporary(0, -3, -1);
    EXPECT_EQ(clamped->width(), 1);
    EXPECT_EQ(clamped->height(), 1);
    EXPECT_EQ(clamped->depth(), 0);
    RenderTexture::ReleaseTemporary(clamped);
    // Asked again by its clamped description, the same picture.
    RenderTexture* again = RenderTexture::GetTemporary(1, 1, 0);
    EXPECT_EQ(again, clamped);
    RenderTexture::ReleaseTemporary(again);
}
