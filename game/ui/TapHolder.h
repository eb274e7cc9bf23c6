#pragma once
// A ring effect at every press of the screen, on the UI root.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class PrefabAsset;
class RectTransform;
}  // namespace engine

namespace game {

class TapHolder : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/Tap";
    static constexpr const char* PoolKey = "Tap";

    std::shared_ptr<engine::PrefabAsset> tapTemplate;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Camera> uiCamera;

    void Awake() override;
    void Update() override;
    void CreatTapEffect();
    void LoadTap();
};

}  // namespace game
