#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Pool {
    std::vector<std::unique_ptr<RenderTexture>> all;
    int32_t inUse = 0;
    int64_t taken = 0;
};
Pool& ThePool() {
    static Pool p;
    return p;
}

// The number in the next picture's name.
std::atomic<int64_t> sNumbered{0};
}  // namespace

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
    : RenderTexture(width, height, depth, format, Unnumbered{}) {
    // A name of its own, so that a material that takes it as a texture names this one.
    name = "RenderTexture " + std::to_string(++sNumbered);
}

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format, Unnumbered)
    : Texture(std::max(1, width), std::max(1, height)), mDepth(std::max(0, depth)), mFormat(format) {}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format) {
    Pool& p = ThePool();
    // Each ask takes a number, as when it made a picture to compare with:
    // the names of the pictures made later stay as they were.
    ++sNumbered;
    const int32_t w = std::max(1, width), h = std::max(1, height), d = std::max(0, depth);
    RenderTexture* found = nullptr;
    for (auto& t : p.all) {
        if (!t->mInUse && t->mWidth == w && t->mHeight == h && t->mDepth == d && t->mFormat == format) {
            found = t.get();
            break;
        }
    }
    if (!found) {
        p.all.push_back(std::unique_ptr<RenderTexture>(new RenderTexture(w, h, d, format, Unnumbered{})));
        found = p.all.back().get();
        found->mTemporary = true;
        found->name = "TempBuffer " + std::to_string(p.all.size()) + " " + std::to_string(found->mWidth) + "x" +
                      std::to_string(found->mHeight);
    }
    found->mInUse = true;
    found->filterMode = FilterMode::Bilinear;
    ++p.inUse;
    ++p.taken;
    return found;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    if (!texture->mTemporary || !texture->mInUse) {
        Log::Warn("ReleaseTemporary: \"" + texture->name + "\" is not a temporary in use");
        return;
    }
    texture->mInUse = false;
    --ThePool().inUse;
}

int32_t RenderTexture::temporariesInUse() { return ThePool().inUse; }
int64_t RenderTexture::temporariesTaken() { return ThePool().taken; }

}  // namespace engine
