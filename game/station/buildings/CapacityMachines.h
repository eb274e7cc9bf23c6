#pragma once
// The machines whose level matters for something other than production: the
// granary (food capacity), the bunker (levels only), the rest room (sleep)
// and the technology building (the station's technology level).

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/station/buildings/LevelMachine.h"

namespace engine {
class Animator;
}

namespace game {

enum class GuideMainStep : int32_t;

class GranaryMachine : public LevelMachine<GranaryConfigDatabase> {
public:
    void AddExp(engine::Transform* pos, int32_t exp) override;
    void AddCount() override;
    void AddCrop() {}
};

class BunkerMachine : public LevelMachine<BunkerConfigDatabase> {
public:
    void AddExp(engine::Transform* pos, int32_t exp) override;
};

class RestRoomMachine : public LevelMachine<RestRoomConfigDatabase> {
public:
    void ShowPyramid() override;
    void AddExp(engine::Transform* pos, int32_t exp) override;
    BaseQueueBuild* GetQueueBuild() override;

    // Waits for the animator, then plays "work".
    void StartWork();
    void OpenDoor();
    void CloseDoor();
    engine::Animator* GetAnimator();
    // Seconds of one sleep at the current level (0 unbuilt).
    float GetTotalSleepTime();
    // Sends the living worker nearest to the room to sleep at once, its
    // stamina spent; the first listed of equals.
    void ClearSpacemanStamina();
};

class TechnologyMachine : public LevelMachine<TechnologyConfigDatabase> {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnByClick() override;
    void CheckIsTechnology() override;
    engine::Routine MagnifyBuildAfter() override;
    // Gated by the civilisation level instead of the technology level.
    bool LevelAchieved() override;

    void OnEnterGame();
    void OnGuideSubStepOver(GuideMainStep mainStep, int32_t stepIndex);

protected:
    // Its own completion: no work state, info dialog or capacity step.
    void OnCompleteTap() override;
};

}  // namespace game
