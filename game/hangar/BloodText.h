#pragma once
// A floating damage number over the war overlay: it pops, rises, fades and
// returns itself to the pool "BloodText".

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class BloodText : public engine::Behaviour {
public:
    static constexpr const char* PoolName = "BloodText";
    // The rise of a number, in UI units.
    static constexpr int32_t sUpDistance = 50;

    struct TextParams {
        int32_t num = 0;
        engine::Color color{1, 1, 1, 1};
        int32_t size = 30;
        glm::vec3 worldPos{0, 0, 0};
    };

    engine::Ref<engine::Text> text;
    // Taken once for all numbers: the war overlay's rectangle and the UI camera.
    static inline engine::Ref<engine::RectTransform> sContainer;
    static inline engine::Ref<engine::Camera> sUICamera;

    // Numbers go over the war overlay: without it there is nowhere to show one.
    static bool CanShow();

    void Init();
    void Show(const TextParams& param);
};

}  // namespace game
