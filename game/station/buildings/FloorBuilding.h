#pragma once
// The floors a machine stands on, and the big farm areas that are repaired
// like machines and then open a building part and a floor.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/station/buildings/EnergyBuild.h"

namespace engine {
class GameObject;
}

namespace game {

class BigFarmQueueBuild;

class FloorBuilding : public BaseBuilding {
public:
    // A tutorial step on the floor starts once the story and the splash are gone.
    void Start() override;
    void CreateBuildObj() override;
    void ShowPyramid() override;
    void OnByClick() override;
    void ShowCompleteBtn() override;
    void SendTask(Row info) override;
    void OnBuildLevelUp(Record info) override;
};

class BigFarm : public EnergyBuild {
public:
    // The building part and the floor the area opens (scene links).
    engine::Ref<engine::GameObject> unLockPart;
    engine::Ref<engine::GameObject> unLockFloor;

    void MachineInit() override;
    BaseQueueBuild* GetQueueBuild() override;
    // An area is repaired once and never upgraded: no level-up marker.
    bool LevelAchieved() override { return false; }

    void CreatePart();
    void ActivePart();
    void BackToStep();
    engine::Routine WaitShowCrop();

    void VisitFields(engine::Visitor& v) override;

protected:
    // A finished repair opens the area's part and floor.
    void OnCompleteTap() override;
};

}  // namespace game
