#pragma once
// A render picture: a size, a depth-buffer width and a format. No pixels are
// kept; what matters is who gets and releases which picture. Temporaries come
// from one pool: GetTemporary hands out a free one of the same description or
// makes one, ReleaseTemporary gives it back. A picture stays at its address
// for the whole run, so a pointer to a released temporary is never dangling
// (it may be handed out again, as on the device).

#include <cstdint>
#include <string>

#include "engine/mesh/Texture.h"

namespace engine {

enum class RenderTextureFormat : uint8_t { Default, ARGB32, ARGBHalf, Depth, R8 };
enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };

class RenderTexture : public Texture {
public:
    RenderTexture(int32_t width, int32_t height, int32_t depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int32_t depth() const { return mDepth; }  // bits of the depth buffer; 0: none
    RenderTextureFormat format() const { return mFormat; }
    FilterMode filterMode = FilterMode::Bilinear;

    bool isTemporary() const { return mTemporary; }
    // A temporary handed out and not released yet.
    bool inUse() const { return mInUse; }

    // Sizes below 1 are taken as 1.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Logs and does nothing for a picture that is not a temporary in use.
    static void ReleaseTemporary(RenderTexture* texture);
    // Temporaries handed out and not released.
    static int32_t temporariesInUse();
    // Temporaries handed out since the start of the run (a reused one counts again).
    static int64_t temporariesTaken();

private:
    struct Unnumbered {};
    // A picture without a name of its own yet (the pool names its temporaries).
    RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format, Unnumbered);
    int32_t mDepth;
    RenderTextureFormat mFormat;
    bool mTemporary = false;
    bool mInUse = false;
};

}  // namespace engine
