/*
 * Sets up the station's building groups, routes pointer presses to scene objects and answers
 * lookups across the groups. Awake finds the groups under this object and has each bind its
 * buildings; only then is isInit set and the role manager brought up. Update remembers the pressed
 * object between frames so that the release reaches the same one. The lookups read the lists bound
 * in Awake and return null or an empty list when nothing fits.
 */
#include "game/station/buildings/BuildManager.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/station/RoleManager.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/roles/SpacemanTask.h"
#include "game/station/ui/BuildPanelDlg.h"
#include "game/ui/UIEventKey.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildManager);

namespace {
// The class-wide values of the buildings start afresh with the game.
void RegisterBuildReset() {
    // The flag keeps repeated scene loads from adding the reset callback again. The callback
    // clears it, so the next Awake after a reset registers anew.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::Statics::OnReset([] {
        BuildGlobal::Reset();
        BuildManager::isInit = false;
        SpacemanTask::sId = 0;
        registered = false;
    });
}
}  // namespace

void BuildManager::Awake() {
    engine::Log::Info("BuildManager Awake");
    RegisterBuildReset();
    // The station scene's own: it goes with the scene, so the binding runs
    // again on every return to the station.
    isDestroy = true;
    MonoSingleton<BuildManager>::Awake();
    // The groups must be bound before isInit turns true, because other code may take the flag as
    // leave to look buildings up.
    InitGroups();
    isInit = true;
    // The workers follow the bound buildings (the manager creates them on its next frame).
    RoleManager::Instance();
    EventManager::Instance()->AddEvent(UIEventKey::ShowBuildPanel, &ShowBuildPanel);
}

void BuildManager::OnDestroy() {
    MonoSingleton<BuildManager>::OnDestroy();
    isInit = false;
    // Removes the handler added in Awake, using the same key and function. Otherwise each return
    // to the station would add it once more.
    EventManager::Instance()->DelEvent(UIEventKey::ShowBuildPanel, &ShowBuildPanel);
}

// A child that is missing, or lacks its group component, leaves a null reference. buildGroups
// still gets four entries in fixed order, so index 0 is the ship group and loops over the list
// must skip nulls.
void BuildManager::InitGroups() {
    auto group = [this](const char* name) -> engine::GameObject* {
        engine::Transform* t = transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    if (auto* go = group("Ship")) shipGroup = go->GetComponent<ShipGroup>();
    if (auto* go = group("Floor")) floorGroup = go->GetComponent<BuildFloorGroup>();
    if (auto* go = group("Energy")) energyGroup = go->GetComponent<BuildEnergyGroup>();
    if (auto* go = group("Crop")) cropGroup = go->GetComponent<BuildCropGroup>();
    buildGroups = {shipGroup, floorGroup, energyGroup, cropGroup};
    engine::Log::Info("BuildManager init");
    // Binding starts only after all four references are stored.
    for (const auto& g : buildGroups)
        if (g) g->InitLevel();
}

void BuildManager::Update() {
    using engine::Input;
    // The press and release go to every component of the object under the
    // pointer: a building, and what sits beside it (blueprint parts, the
    // ship's explore entry).
    if (Input::GetMouseButtonDown(0)) {
        // Forgets the previous target first, so a press on empty ground can't send a later release
        // to an object hit earlier.
        pressed = nullptr;
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::GameObject* hit = engine::Physics::PickSceneObject(cam->ScreenPointToRay(Input::mousePosition()));
            if (hit) {
                pressed = hit;
                hit->SendMessage("OnMouseDown");
            }
        }
    }
    // The release goes to the object that was pressed, even if the pointer has since moved off it.
    // An object destroyed in between makes the reference null and gets no message.
    if (Input::GetMouseButtonUp(0) && pressed) {
        engine::GameObject* go = pressed.get();
        // Cleared before the message goes out, so one press yields at most one release whatever
        // the handler does.
        pressed = nullptr;
        go->SendMessage("OnMouseUp");
    }
}

BaseBuilding* BuildManager::GetBuilding(BuildType buildType, int32_t id) const {
    BaseBuildGroup* g = nullptr;
    switch (buildType) {
        case BuildType::BuildShip: g = shipGroup.get(); break;
        case BuildType::BuildEnergy: g = energyGroup.get(); break;
        case BuildType::BuildCrop: g = cropGroup.get(); break;
        case BuildType::BuildFloor: g = floorGroup.get(); break;
        // Types without a group here, such as BuildProcess, have no building to return.
        default: return nullptr;
    }
    return g ? g->GetBuild(id) : nullptr;
}

std::vector<BaseBuilding*> BuildManager::GetAllBaseBuild() const {
    std::vector<BaseBuilding*> out;
    for (const auto& g : buildGroups) {
        if (!g) continue;
        for (const auto& b : g->buildings)
            if (b) out.push_back(b.get());
    }
    return out;
}

// Picks energy buildings by a piece of their object name, so renaming scene objects or table rows
// changes the result. Level -1 is left out, while level 0 already counts.
std::vector<BaseBuilding*> BuildManager::EnergyNamed(const char* part, bool needRecord) const {
    std::vector<BaseBuilding*> out;
    if (!energyGroup) return out;
    for (const auto& ref : energyGroup->buildings) {
        BaseBuilding* b = ref.get();
        if (!b || b->gameObject()->name().find(part) == std::string::npos) continue;
        if (needRecord && !b->constructInfo) continue;
        if (b->constructInfo->level == -1) continue;
        out.push_back(b);
    }
    return out;
}

std::vector<BaseBuilding*> BuildManager::GetRestRoom() const { return EnergyNamed("taikongcang", false); }
std::vector<BaseBuilding*> BuildManager::GetTurretList() const { return EnergyNamed("paota", true); }
std::vector<BaseBuilding*> BuildManager::GetElectricBuildList() const { return EnergyNamed("xudianchi", true); }

std::vector<BaseBuilding*> BuildManager::GetCropList() const {
    std::vector<BaseBuilding*> out;
    if (!cropGroup) return out;
    for (const auto& ref : cropGroup->buildings)
        if (BaseBuilding* b = ref.get(); b && b->constructInfo && b->constructInfo->level != -1) out.push_back(b);
    return out;
}

// Unlike the lists above, this applies no level test, so the building is returned even at level
// -1.
BaseBuilding* BuildManager::GetGranary() const {
    if (!energyGroup) return nullptr;
    for (const auto& ref : energyGroup->buildings)
        if (BaseBuilding* b = ref.get(); b && b->gameObject()->name().find("liangcang") != std::string::npos) return b;
    return nullptr;
}

BaseBuilding* BuildManager::GetFloorByEnergy(int32_t id) const {
    auto db = ConfigManager::Instance().GetDatabase<FloorBuildingConfigDatabase>();
    if (!db) return nullptr;
    // Searches in reverse, from an unlocked id to the floor that unlocks it. If floor row 7 has
    // the unlock list {3, 4}, asking for 4 finds that row and returns floor building 7.
    auto row = db->GetConfigData([id](const BuildingConfigData& r) {
        return std::find(r.unlock.begin(), r.unlock.end(), id) != r.unlock.end();
    });
    return row ? GetBuilding(BuildType::BuildFloor, row->id) : nullptr;
}

// Group order decides, not distance: a free place at the ship is taken before one on a floor, in
// energy or in crops.
engine::Transform* BuildManager::GetFreeTrans() const {
    for (const auto& g : buildGroups)
        if (g)
            if (engine::Transform* t = g->GetFreeTrans()) return t;
    return nullptr;
}

// Each group offers only its first free place, so at most four candidates are compared. If the
// floor group's is 6 units away and the energy group's is 10, the floor's wins, even when a later
// energy building stands closer.
engine::Transform* BuildManager::GetNearFreeTrans(const glm::vec3& currPosition) const {
    std::vector<engine::Transform*> found;
    for (const auto& g : buildGroups)
        if (g)
            if (engine::Transform* t = g->GetFreeTrans()) found.push_back(t);
    if (found.empty()) return buildGroups.empty() || !buildGroups[0] ? nullptr : buildGroups[0]->GetFreeTrans();
    engine::Transform* best = found[0];
    auto dist2 = [&](engine::Transform* t) {
        const glm::vec3 d = t->position() - currPosition;
        // Squared distance ranks places the same as true distance and saves the square root.
        return glm::dot(d, d);
    };
    for (auto* t : found)
        if (dist2(t) < dist2(best)) best = t;
    return best;
}

bool BuildManager::IsProductBuild(const BuildingConfigData& data) {
    const auto t = static_cast<MachineType>(data.machineType);
    return t == MachineType::MineField || t == MachineType::Accumulator || t == MachineType::Crop ||
           t == MachineType::Graziery;
}

}  // namespace game
