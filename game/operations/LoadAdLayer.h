#pragma once
// The spinner that covers the screen while a request waits for the host. It
// turns its circle clockwise at a fixed speed; only the host bridge shows
// and hides it (an answer that comes while its template loads cancels the
// show).

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
}

namespace game {

class LoadAdLayer : public BaseLayer {
public:
    // The child "CircleImg".
    engine::Ref<engine::Image> circleImg;
    // Degrees per second.
    float rotateSpeed = 200;

    void InitProperty() override;
    void Update() override;
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
