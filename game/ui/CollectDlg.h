#pragma once
// The collect fly effect: a gained amount flies to its place in the top bar
// in up to ten parts, each handed to the caller as it lands; with no HUD
// layer shown the whole amount is handed over at once.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace game {

class CollectDlg : public BaseLayer {
public:
    // Receives each landing part; isLast is true for exactly the final one.
    using CollectHandler = std::function<void(int32_t part, bool isLast)>;

    // The default destination, the child "Target".
    engine::Ref<engine::Transform> flyTarget;

    void InitProperty() override;
    // From a UI element's world position.
    void ShowCollect2D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t collectCount,
                       CollectHandler onCollect, engine::Transform* target = nullptr, bool showTop = false,
                       int32_t radius = 200);
    // From a world position of the scene.
    void ShowCollect3D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t collectCount,
                       CollectHandler onCollect, engine::Transform* target = nullptr, bool showTop = false,
                       int32_t radius = 200);
    void CollectObj(ResEnum type, const glm::vec3& localPos, int32_t goodsCount, int32_t collectCount,
                    CollectHandler onCollect, engine::Transform* target, bool showTop, int32_t radius);

    // Whether any HUD layer that shows flights is visible.
    static bool IsAnyHudShown();

private:
    struct Flight {
        int32_t goodsCount = 0;
        int32_t collectCount = 0;
        int32_t stepGoodsCount = 0;
        int32_t nowGoodsCount = 0;
        int32_t index = 0;
        CollectHandler onCollect;
    };
    static engine::Routine FlyOne(std::shared_ptr<Flight> flight);
    static void Arrive(Flight& flight);
};

}  // namespace game
