#pragma once
// A floating number over a scene object (damage, healing): it pops, rises,
// fades and returns itself to the pool "BloodText".

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class BloodText : public engine::Behaviour {
public:
    static constexpr const char* PoolName = "BloodText";

    struct TextParams {
        int32_t num = 0;
        engine::Color color{1, 1, 1, 1};
        int32_t size = 30;
        glm::vec3 worldPos{0, 0, 0};
    };

    // Taken once for all numbers: the container and the UI camera.
    static inline engine::Ref<engine::RectTransform> sContainer;
    static inline engine::Ref<engine::Camera> sUiCamera;

    void Init();
    void Show(const TextParams& param);
};

}  // namespace game
