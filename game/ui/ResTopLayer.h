#pragma once
// The wallet bar along the top of the station screen; the landing place of
// collected resources.

#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Transform;
}

namespace game {

class ResTopLayer : public BaseLayer {
public:
    // The icon that flying icons of that resource head for.
    engine::Transform* GetResFlyTarget(ResEnum resEnum) const;
};

}  // namespace game
