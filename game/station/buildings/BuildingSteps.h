#pragma once
// Steps several buildings share.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/ResEnum.h"

namespace engine {
class Behaviour;
class Transform;
}  // namespace engine

namespace game {

class BaseBuilding;
class BaseGuideStep;
struct ConstructInfo;

// Runs `then` once both models of `building` exist; nothing when the
// building is destroyed first.
void WaitForModels(BaseBuilding* building, std::function<void()> then);

// Flies `amount` spar from `from` to the top bar in `icons` icons (drawn as
// `icon`), crediting each arriving part to the metal store; without the fly
// layer, all at once.
void FlyMetal(engine::Transform* from, int32_t amount, int32_t icons, std::function<void(int32_t)> onPart = nullptr,
              ResEnum icon = ResEnum::Spar);

// Credits seconds spent in a level to a running production of that length:
// it ripens (Free, progress 1) when they cover what was left.
void CreditLevelSeconds(ConstructInfo& info, float productionTime, float levelSecond);

// The once-per-text build report of a building that reached `level` (0, 1
// or 2) among `buildings`: "建造第N个<noun>", "第N个<noun>升至2级" or
// "第N个<noun>升至3级", N counting those built, past level 0 or at level 2.
void ReportBuildCount(const std::vector<BaseBuilding*>& buildings, int32_t level, const std::string& noun);

// True while the story dialog or the splash layer is shown.
bool StoryOrSplashShown();

// A building's tutorial sub-step, once neither the story nor the splash is
// shown: its main step starts first when it is the step's first sub-step.
void StartGuideStepWhenFree(engine::Behaviour* owner, BaseGuideStep* step);

}  // namespace game
