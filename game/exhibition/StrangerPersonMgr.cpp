#include "game/exhibition/StrangerPersonMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigManager.h"

namespace game {

namespace {
engine::Transform* Strangers() {
    engine::GameObject* go = engine::GameObject::Find("TempCoustomer");
    return go ? go->transform() : nullptr;
}
}  // namespace

void StrangerPersonMgr::Init() {
    isInit = true;
    for (const auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos) {
        if (info.id != 8) continue;
        if (info.status > 1) {
            InitPerson();
            return;
        }
        break;
    }
    if (engine::Transform* group = Strangers())
        for (engine::Transform* child : group->Children()) child->gameObject()->SetActive(false);
}

void StrangerPersonMgr::InitPerson() {
    if (engine::Transform* group = Strangers())
        for (engine::Transform* child : group->Children()) child->gameObject()->SetActive(true);
    mStrangerDataList.clear();
    if (auto table = ConfigManager::Instance().GetDatabase<StrangerPersonConfigDatabase>())
        mStrangerDataList = table->GetAllDataArray();
}

}  // namespace game
