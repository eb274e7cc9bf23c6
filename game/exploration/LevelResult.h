#pragma once
// The end of a level run: the outcome and the targets with the run's values,
// the stored best win, the run's report, the rewards (a win's credited and
// stored as it is shown, once more for an ad; the whole for an ad after a
// loss) and the way back to the station or into the level again. Each
// showing pays at most one exit.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GoodsInfo.h"
#include "game/exploration/LevelTypes.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class LevelResContent;
class LevelTargetUI;

class LevelResult : public BaseLayer {
public:
    engine::Ref<engine::RectTransform> bg;
    engine::Ref<LevelTargetUI> levelTargetUI;
    engine::Ref<engine::GameObject> winTitle, loseTitle;
    engine::Ref<engine::GameObject> rewardGo;
    engine::Ref<LevelResContent> resContent;
    engine::Ref<engine::Button> backBt, againBt, doubleBt, completeBt;
    engine::Ref<engine::GameObject> winEffect;
    bool mIsWin = false;
    std::vector<GoodsInfo> goodsInfoArr;
    int32_t newStarCount = 0;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;

    // A win is stored when none is, or when it meets more targets than the
    // stored one; a loss never.
    void CheckSaveResult(const LevelTarget& target, const LevelTarget& result);
    static void ReplaceLevelResultInAppData(const LevelIdx& levelIdx, const LevelTarget& result);
    void UpdateWinLose();
    static void DoStatistics(bool isWin, const std::string& statisticsType);
    // Credits a reward now (goods into the warehouse) and stores every record.
    static void CreditReward(const std::vector<GoodsInfo>& goodsInfos);
    // An exit of the showing: what it shows (credited before) flies once back
    // at the station; one daily-task step.
    static void Exit(const std::vector<GoodsInfo>& shown);
    static void LoadNewLevel(const LevelIdx& levelIdx);
    static void ShowLoadLayer();

    void OnBackBtClick();
    void OnAgainBtClick();
    void OnDoubleRewardBtClick();
    void OnCompleteBtClick();

private:
    // Double rewards after a win, the whole rewards after a loss, once the ad pays.
    void PlayRewardAd(bool isWin, const std::string& adId);
    // Whether this showing is still the current one and no exit was taken.
    bool CanLeave(int32_t showing) const { return showing == mShowing && !mLeft; }
    int32_t mShowing = 0;
    bool mLeft = true;
};

}  // namespace game
