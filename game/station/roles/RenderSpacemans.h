#pragma once
// The 3D preview rig of the spaceman figures, shared by the spaceman list and
// the reward dialog. It registers itself with the game manager when created.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RenderSpacemans : public engine::Behaviour {
public:
    // Children before this index are the rig's own objects.
    static constexpr int32_t kFirstFigure = 3;

    std::vector<engine::Ref<engine::Transform>> roleList;
    std::vector<engine::Ref<engine::Animator>> animatorList;
    engine::Ref<engine::GameObject> bgSprite;
    bool isInit = false;

    void Awake() override;
    void Init();
    // Shows figure `id` alone, playing its appearance.
    void ShowRole(int32_t id, bool isShowBg);
    void HideSelf();
};

}  // namespace game
