#pragma once
// The HUD over a running level: the star targets with live progress, a
// banner when one is met, the little map, the star arrows, the map stars,
// the magnesium and paper-chip counters and a close button that leaves the
// level. The level controller feeds the targets, the ship's damage the hull
// target and the wallet the counters.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ResEnum.h"
#include "game/exploration/LevelTypes.h"
#include "game/ui/BaseLayer.h"

namespace game {

class LevelWarLayer;
class LevelWarTips;
class LittleMap;

// One target of the HUD under "LevelTarget": 220 x 41 while open, 250 x 41
// with the tick once met.
class SingleLevelTargetUI : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> selfRectTransform;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> targetText;
    engine::Ref<engine::GameObject> tick;
    bool isComplete = false;
    bool isShowCompleteTip = false;
    engine::Ref<LevelWarLayer> levelWarLayer;

    const SingleLevelTarget& singleLevelTarget() const { return mTarget; }
    bool HasTarget() const { return mHasTarget; }

    void Init();
    void SetSingleLevelTarget(SingleLevelTarget tempTarget);
    // No target: hidden, and passed over by the updates.
    void ClearTarget();
    void UpdateIcon();
    void UpdateTarget(float value);
    void UpdateComplete(float value);
    void CheckTimeTarget(int32_t time);

    static std::string IconPath(LevelTargetEnum kind);

private:
    void SetMet(bool met);
    SingleLevelTarget mTarget;
    bool mHasTarget = false;
};

class LevelWarLayer : public BaseLayer {
public:
    engine::Ref<engine::Transform> levelTargetTransform;
    engine::Ref<engine::Transform> targetTip;
    engine::Ref<engine::Text> targetTipText;
    engine::Ref<game::LittleMap> LittleMap;
    engine::Ref<engine::Text> startText;
    engine::Ref<LevelWarTips> levelWarTips;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::Text> magnesiumText;
    engine::Ref<engine::Text> paperChipText;
    LevelIdx levelIdx;
    LevelTarget levelTarget;
    bool hasLevelTarget = false;
    std::vector<engine::Ref<SingleLevelTargetUI>> singleLevelTargetUiArr;
    bool isTargetTipShow = false;
    bool isShow = false;
    std::vector<LevelTargetEnum> completeLevelTargetList;
    // The hull share last shown; the run's result keeps it.
    float hpRate = 1;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void OnDestroy() override;

    void UpdateBlood();
    void UpdateTargetUI(LevelTargetEnum levelTargetEnum, float value);
    void CheckTimeTargetComplete(int32_t time);
    void ShowTargetTip(const std::string& tip);
    void AddCompleteTargetEnum(LevelTargetEnum kind);
    void ReduceCompleteTargetEnum(LevelTargetEnum kind);
    engine::Transform* GetResFlyTarget(ResEnum resEnum);
    float GetRemainHpRate() const { return hpRate; }
    void UpdateStartText(bool isShowText);
    void UpdateStarText();
    void UpdateMagnesium(int32_t magnesium);
    void UpdatePaperChip(int32_t num);
    void OnCloseBtClick();
    void SetSingleLevelTargetList();
    static SingleLevelTarget SetSingleTarget(LevelTargetEnum targetEnum, float value) { return {targetEnum, value}; }
    // The little map marks the exit wormhole.
    void ShowWormhole(engine::Transform* wormhole);

private:
    engine::Routine TargetTipRoutine(std::string tip);
    engine::RoutineHandle mTipRoutine;
    bool mBound = false;
};

}  // namespace game
