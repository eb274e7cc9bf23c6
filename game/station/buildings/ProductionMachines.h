#pragma once
// The machines that produce spar on a timer: the mine field (one cycle per
// start, which nothing starts) and the accumulator (back-to-back cycles,
// collected within the free metal capacity, raising that capacity with every
// level, repairing itself).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/station/buildings/LevelMachine.h"

namespace engine {
class Transform;
}

namespace game {

class Electric;
enum class GuideMainStep : int32_t;

class MineFieldMachine : public LevelMachine<MineFieldConfigDatabase> {
public:
    float timer = 0;
    float totalTime = -1;
    bool isInit = false;

    void MachineInit() override;
    void AddExp(engine::Transform* pos, int32_t exp) override;
    void StartWork();
    void Update() override;
};

class AccumulatorMachine : public LevelMachine<AccumulatorConfigDatabase> {
public:
    float timer = 0;
    float totalTime = -1;
    bool isInit = false;
    float repairTime = 0;

    void Awake() override;
    void OnDestroy() override;
    void MachineInit() override;
    void RepairTask() override;
    void OnBuildStart(Record info) override;
    void SendTask(Row info) override;
    void FinishAtOnce() override;
    void OnCancelBuild() override;
    void UpdateMachineProgress(float levelSecond) override;
    void AddCount() override;

    void AutoWork();
    void OnClickCollect();
    void AutoClickStateHeader();
    void Statistics();
    void Statistics(bool isCollect);
    void Update() override;
    void OnGuideSubStepOver(GuideMainStep mainStep, int32_t stepIndex);

    // The tower component on the same object, looked up once.
    Electric* GetElectric();

protected:
    // A build, upgrade or repair finished: a full batch waits at once.
    void OnCompleteTap() override;

private:
    void SelfRepair(float dt);
    // The collect header over the building, its tip the amount waiting.
    void ShowCollectBtn(int32_t tip);
    void ShowFillTweens(bool play);
    engine::Ref<Electric> electric;
};

}  // namespace game
