#include "game/station/roles/RoleTeachMgr.h"

#include <glm/glm.hpp>

#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"

namespace game {

void RoleTeachMgr::UnlockTwoSpaceman() {
    RoleManager* rm = RoleManager::Instance();
    const auto& list = RoleData::Instance()->spacemanInfoList;
    for (size_t i = 0; i < list.size() && i < 2; ++i) {
        const int32_t id = static_cast<int32_t>(i);
        rm->UnlockSpaceman(id, id == 0 ? glm::vec3(-5, 9.5f, -4.5f) : glm::vec3(53, 10, 65));
        rm->UnlockSpacemanWork(id);
    }
}

}  // namespace game
