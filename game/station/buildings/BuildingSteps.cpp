/*
 * Shared helpers for buildings: delayed starts, metal rewards, production time and progress
 * reports. The two waiting helpers poll a condition through MonoUtility and check their target
 * again before acting, since it may be destroyed meanwhile.
 */
#include "game/station/buildings/BuildingSteps.h"

#include "engine/core/Transform.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/SplashLayer.h"
#include "game/guide/BaseGuideStep.h"
#include "game/guide/StoryDlg.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/UIManager.h"

namespace game {

void WaitForModels(BaseBuilding* building, std::function<void()> then) {
    engine::Ref<BaseBuilding> self(building);
    MonoUtility::WaitUtil(
        building, [self] { return !self || (self->buildBefore && self->buildAfter); },
        Action([self, then] {
            if (self && then) then();
        }));
}

void FlyMetal(engine::Transform* from, int32_t amount, int32_t icons, std::function<void(int32_t)> onPart,
              ResEnum icon) {
    // With nothing to credit, onPart isn't called either.
    if (amount <= 0) return;
    engine::Ref<engine::Transform> anchor(from);
    CollectDlg::CollectHandler credit = [anchor, onPart](int32_t part, bool isLast) {
        GameMgr::Instance()->UpdateMetal(part, isLast, anchor.get(), false);
        if (onPart) onPart(part);
    };
    CollectDlg* dlg = UIManager::Instance()->GetLayer<CollectDlg>();
    // Without a layer or a starting point the whole amount is credited as one last part, so the
    // reward isn't lost with the animation.
    if (!dlg || !from) {
        credit(amount, true);
        return;
    }
    dlg->ShowCollect3D(icon, from->position(), amount, icons, credit, nullptr, false, 200);
}

void CreditLevelSeconds(ConstructInfo& info, float productionTime, float levelSecond) {
    if (levelSecond <= 0 || info.machineState != MachineState::Working) return;
    // For a production of 100 seconds at progress 0.4, 60 seconds are left. Spending 30 raises
    // progress to 0.7, while 60 or more finishes it and drops any surplus.
    if (levelSecond < productionTime * (1 - info.machineProgress)) {
        info.machineProgress += levelSecond / productionTime;
    } else {
        info.machineProgress = 1;
        info.machineState = MachineState::Free;
    }
}

void ReportBuildCount(const std::vector<BaseBuilding*>& buildings, int32_t level, const std::string& noun) {
    int32_t count = 0;
    for (BaseBuilding* b : buildings) {
        const int32_t l = b->GetConstructInfo()->level;
        // With buildings at levels -1, 0, 1 and 2, the count is 3 for level 0, 2 for level 1 and 1
        // for level 2. The texts name the level one higher than the stored value.
        if ((level == 0 && l >= 0) || (level == 1 && l > 0) || (level == 2 && l == 2)) ++count;
    }
    std::string text;
    if (level == 0) text = "建造第" + std::to_string(count) + "个" + noun;
    else if (level == 1) text = "第" + std::to_string(count) + "个" + noun + "升至2级";
    else if (level == 2) text = "第" + std::to_string(count) + "个" + noun + "升至3级";
    // Any other level leaves the text empty, and nothing is reported.
    if (!text.empty()) GameMgr::Instance()->DoUserBehaviourStatistics(text);
}

bool StoryOrSplashShown() {
    UIManager* ui = UIManager::Instance();
    return ui->IsShowLayer<StoryDlg>() || ui->IsShowLayer<SplashLayer>();
}

void StartGuideStepWhenFree(engine::Behaviour* owner, BaseGuideStep* step) {
    if (!step) return;
    engine::Ref<BaseGuideStep> guide(step);
    MonoUtility::WaitUtil(
        owner,
        [guide] { return !guide || !StoryOrSplashShown(); },
        [guide] {
            if (guide) guide->StartByItself();
        });
}

}  // namespace game
