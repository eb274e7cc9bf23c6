#pragma once
// The icon shown for a resource in the offer lists.

#include <memory>
#include <string>

#include "game/core/NormalSingleton.h"

namespace engine {
class SpriteAsset;
}

namespace game {

class ResImageControl : public NormalSingleton<ResImageControl> {
public:
    // The ten wallet resources' paths; the goods row's icon from 1100 up;
    // the empty text for any other id and for goods without a row.
    std::string GetResSpritePath(int32_t resEnum);
    // The picture at that path in the built-in resources, or null.
    std::shared_ptr<engine::SpriteAsset> GetResSprite(int32_t resEnum);

private:
    friend class NormalSingleton<ResImageControl>;
    ResImageControl() = default;
};

}  // namespace game
