#pragma once
// The two speaking role models of the plot talks. A plot row shows its
// speaker's model (while the holder is active); a guide talk row clears both
// and shows its own; the tutorial overlay's clearing hides them all.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/TaskRows.h"

namespace engine {
class GameObject;
}

namespace game {

class PlotStep : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> role_1, role_2;

    void Awake() override;
    void OnDestroy() override;
    void ShowRole(const PlotConfigData& data);
    void ShowTalkRole(const GuideTalkConfigData& data);
    void CloseAllRole();

private:
    static void Play(engine::GameObject* model, const std::string& ani);
};

}  // namespace game
