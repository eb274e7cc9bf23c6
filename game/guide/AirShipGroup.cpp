/*
 * Binds the child ship buildings to their table rows and prepares the LevelEnd on the parent
 * object, if there is one.
 */
#include "game/guide/AirShipGroup.h"

#include <functional>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/guide/LevelEnd.h"

namespace game {

ENGINE_REGISTER_CLASS(AirShipGroup);

void AirShipGroup::ReadXlsxData() {
    auto db = ConfigManager::Instance().GetDatabase<ShipBuildingConfigDatabase>();
    // Without the database an empty list is bound, so BindChildren is called in either case.
    BindChildren(db ? db->GetAllDataList() : std::vector<std::shared_ptr<BuildingConfigData>>{});
}

void AirShipGroup::Init() {
    engine::Log::Info("AirShipGroup:" + std::to_string(std::hash<const void*>{}(&buildings)));
    // LevelEnd is set up from here, and a group without a parent or without that component skips
    // it.
    if (engine::Transform* parent = transform()->parent())
        if (auto* end = parent->gameObject()->GetComponent<LevelEnd>()) end->Init();
    buildType = BuildType::BuildShip;
}

}  // namespace game
