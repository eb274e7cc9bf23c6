#include "game/hangar/Turret.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER(Turret) {
    r.Method("OnSetConstructInfo", &Turret::OnSetConstructInfo);
    r.Method("OnLevelUp", &Turret::OnLevelUp);
}

}  // namespace game
