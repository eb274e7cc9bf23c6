#include "game/station/buildings/BuildingSteps.h"

#include "engine/core/Transform.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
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
    if (amount <= 0) return;
    engine::Ref<engine::Transform> anchor(from);
    CollectDlg::CollectHandler credit = [anchor, onPart](int32_t part, bool isLast) {
        GameMgr::Instance()->UpdateMetal(part, isLast, anchor.get(), false);
        if (onPart) onPart(part);
    };
    CollectDlg* dlg = UIManager::Instance()->GetLayer<CollectDlg>();
    if (!dlg || !from) {
        credit(amount, true);
        return;
    }
    dlg->ShowCollect3D(icon, from->position(), amount, icons, credit, nullptr, false, 200);
}

}  // namespace game
