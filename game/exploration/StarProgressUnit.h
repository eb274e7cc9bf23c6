#pragma once
// One scan segment around a star: the ship's beam fills the segment it meets
// first, and the star is scanned once all its segments are full. And a
// six-step fill bar that pops per step, which nothing in a level drives.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class BaseStar;

class StarProgressUnit : public engine::Behaviour {
public:
    // The full look, set in the star's template.
    engine::Ref<engine::GameObject> fillGo;
    // Seconds of scanning this segment needs at scan speed 1.
    float totalTime = 0;
    float curTime = 0;
    bool isExploreSuccess = false;
    engine::Ref<BaseStar> baseStar;

    void Init(BaseStar* star);
    // Called on each physics step the beam's line meets this segment first.
    void Exploring(float exploreSpeed);
    void ClearProgress();
    void OnStarExploredSuccess();

    void VisitFields(engine::Visitor& v) override;

private:
    void OnExplored();
    engine::GameObject* EmptyLook() const;
};

class StarProgress : public engine::Behaviour {
public:
    std::array<engine::Ref<engine::GameObject>, 6> fillGoArr;
    std::array<engine::Ref<engine::GameObject>, 6> unFillGoArr;
    int32_t fillIdx = 0;

    void Init();
    void SetGoArr();
    void HideAllFillGo();
    // Advances one step at most per call.
    void UpdateProgress(float progress);
};

}  // namespace game
