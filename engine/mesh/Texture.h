#pragma once
// What a material may name as a texture: an asset or a render picture.
// Materials keep textures by name.

#include <cstdint>
#include <string>

namespace engine {

class Texture {
public:
    Texture(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}
    virtual ~Texture() = default;
    std::string name;
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }

protected:
    int32_t mWidth, mHeight;
};

}  // namespace engine
