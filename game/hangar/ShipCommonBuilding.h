#pragma once
// The station ship as a building: its level (0 to 49) is the exploring
// ship's, an upgrade is paid, built by a spaceman and finished by a tap on
// the completion header, after which the model may change stage and the
// level-up dialog opens. Beside it: the ship-building parts and the blueprint
// pieces that vanish as ship-type buildings are completed.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/Callback.h"
#include "game/station/buildings/BaseBuilding.h"

namespace engine {
class Animator;
}

namespace game {

class ShipCommonBuilding : public BaseBuilding {
public:
    static constexpr const char* ModelFolder = "Prefabs/Scene/Ship/";
    static constexpr const char* LevelUp3Pool = "Level_up3";
    static constexpr int32_t kTopLevel = 49;

    std::shared_ptr<ShipConfigDatabase> dataBase;
    engine::Ref<engine::Animator> animator;

    // "Prefabs/Scene/Ship/<kind>_<level / 10>.prefab".
    static std::string ModelPath(const char* kind, int32_t level);

    void Init() override;
    void LoadDataBase();
    // The ship row of this building for `level`, or null.
    std::shared_ptr<ShipConfigData> GetShipConfigData(int32_t level);

    void CreateBuildObj() override;
    // A tap on the ship itself opens nothing: the explore entry sits beside it.
    void OnByClick() override {}
    void OnBuildStart(Record info) override;
    void ShowCompleteBtn() override;
    engine::Routine MagnifyBuildAfter() override;
    void SendTask(Row info) override;
    void UiSendTask(Row info) { SendTask(std::move(info)); }
    bool LevelAchieved() override;
    int32_t GetExp() override;
    void OnCancelBuild() override;
    void OnSetConstructInfo();

    // The world experience of the level just reached.
    void AddExp();
    void CreatBuildBefore(int32_t level, Action callBack);
    void CreateBuildAfter(int32_t level);
    // The ship's tap area follows the current finished model.
    void ResetCollider();

protected:
    void OnCompleteTap() override;

private:
    engine::Routine CompleteWhenModelsExist();
    engine::Routine ShowAfterWhenLoaded();
    // Counts model requests, so a late answer for an older one is dropped.
    int32_t beforeSerial = 0;
    int32_t afterSerial = 0;
};

// A part of the ship built in a level's end scene.
class ShipBuilding : public BaseBuilding {
public:
    void SendTask(Row info) override;
    void OnShowNextBuildPart(Row info) override;
};

class BlueShipPart;

// The blueprint pieces: one per direct child that has a "BuildBefore".
class BlueShipPartMgr : public engine::Behaviour {
public:
    std::vector<engine::Ref<BlueShipPart>> shipPartList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBuildComplete(BaseBuilding::Row row);

private:
    void HidePart(int32_t index);
};

class BlueShipPart : public engine::Behaviour {
public:
    glm::vec3 lastMousePos{0, 0, 0};

    void Awake() override;
    void OnMouseDown();
    void OnMouseUp();
    void Hide();
};

}  // namespace game
