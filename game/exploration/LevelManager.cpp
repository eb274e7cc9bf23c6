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
    // The customers go with the station; their orders stay open.
    if (OrderManager::HasInstance()) OrderManager::Instance()->ClearImmediately();
    if (ExhibitionMgr::HasInstance()) ExhibitionMgr::Instance()->Clear();
    WarehouseMgr::Instance()->Clear();
    // The station scene goes with the level load; its architectures with it.
    if (ArchitectureManager::HasInstance())
        if (engine::GameObject* root = ArchitectureManager::Instance()->architectureParent.get())
            engine::Object::Destroy(root);
    if (UnlockDistrictManager::HasInstance())
        if (engine::GameObject* covers = UnlockDistrictManager::Instance()->unlockDistrict.get())
            engine::Object::Destroy(covers);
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

LevelIdx LevelManager::ConvertLevelIdx(const std::string& text) {
    LevelIdx idx;
    int32_t* parts[] = {&idx.bigIdx, &idx.smallIdx, &idx.branchIdx};
    size_t start = 0;
    for (int32_t* part : parts) {
        const size_t end = text.find('_', start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        try {
            size_t used = 0;
            const int32_t value = std::stoi(piece, &used);
            if (used != piece.size()) throw std::invalid_argument(piece);
            *part = value;
        } catch (const std::exception&) {
            engine::Log::Error("level index \"" + text + "\": \"" + piece + "\" is not a number");
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return idx;
}

const LevelTarget* LevelManager::GetLevelResult(const LevelIdx& idx) const {
    for (const auto& entry : AppData::Instance()->levelResultDict)
        if (entry.key.SameAs(idx)) return &entry.value;
    return nullptr;
}

}  // namespace game
