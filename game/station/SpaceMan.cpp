#include "game/station/SpaceMan.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER_CLASS(SpaceMan);

void SpaceMan::Init(std::shared_ptr<SpacemanInfo> info) {
    Info = std::move(info);
    if (Info) transform()->SetPosition(Info->worldPos);
}

}  // namespace game
