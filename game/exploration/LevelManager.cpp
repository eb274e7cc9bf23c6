#include "game/exploration/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/economy/OrderManager.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/StrangerPersonMgr.h"

namespace game {

void LevelManager::LoadGuideLevelScene() { engine::Log::Error("LevelManager: the level scene \"Level\" is not built yet"); }

void LevelManager::ClearGameScene() {
    AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime();
    if (ExhibitionMgr::HasInstance()) ExhibitionMgr::Instance()->Clear();
    WarehouseMgr::Instance()->Clear();
    // The station scene goes with the level load; its architectures with it.
    if (ArchitectureManager::HasInstance())
        if (engine::GameObject* root = ArchitectureManager::Instance()->architectureParent.get())
            engine::Object::Destroy(root);
    IsInLevelScene = true;
    if (OrderManager::HasInstance()) OrderManager::Instance()->IsStartAddOrder = false;
}

void LevelManager::OnGameSceneLoaded() {
    IsInLevelScene = false;
    ArchitectureManager::Instance()->Init();
    OrderManager::Instance()->ShowAllOrdersInScene();
    WarehouseMgr::Instance()->Init();
    ExhibitionMgr::Instance()->Init();
    CollectoToolMgr::Instance()->Init();
    BatteryAttactMgr::Instance()->Init();
    CollectionMgr::Instance()->Init();
    StrangerPersonMgr::Instance()->Init();
    UnlockDistrictManager::Instance()->Init();
    OrderManager::Instance()->IsStartAddOrder = true;
}

}  // namespace game
