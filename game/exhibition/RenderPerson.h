#pragma once
// The scene's rig of customer figures for the bargaining dialog: its first
// child is the rig's own, figure i (child i + 1) stands for customer kind i.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class RenderPerson : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> roleList;
    bool isInit = false;

    // Registers with the game manager, then hides until a figure is asked for.
    void Awake() override;
    void Init();
    // Shows the rig with figure `id` alone.
    void ShowRole(int32_t id);
};

}  // namespace game
