/*
 * Runs the production cycle of the producing works and turns finished units into wallet resources.
 * While a work is complete and at level 1 or higher, Update drives HandUpdate, which fills the
 * cycle timer and counts units in the architecture's info until a collection passes them to
 * GainRes. Time away is settled by CheckProductArchitectureRate, which moves the running cycle on
 * and then adds the earnings up to the free capacity. recodeProductTime and machineProgress
 * describe the same cycle, one in seconds and one as a fraction, so they are reset together.
 */
#include "game/architecture/ProductArchitecture.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureHeaders.h"
#include "game/architecture/DisposeArchitecturePrefab.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserConst.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MetalProductArchitecture);
ENGINE_REGISTER_CLASS(TitaniumProductArchitecture);
ENGINE_REGISTER_CLASS(SteelProductArchitecture);

// The time must be above zero, which DataInit checks before it calls. A count of 3 in 7 s gives 60
// / 7 × 3 = 25.71, returned as 25.7.
float ProductionPerMinute(int32_t count, float time) {
    const float perMinute = 60.0f / time * static_cast<float>(count);
    return static_cast<float>(engine::Mathf::Round(static_cast<double>(perMinute), 1));
}

bool TechnologyReaches(int32_t level) { return UserData::Instance()->technologyLevel >= level; }

void RaiseCapacity(ResEnum res, int32_t delta) {
    UserCtrl* wallet = UserCtrl::Instance();
    switch (res) {
        case ResEnum::Spar: wallet->UpdateSparAccommodate(delta); break;
        case ResEnum::Steel: wallet->UpdateSteelAccommodate(delta); break;
        case ResEnum::Titanium: wallet->UpdateTitaniumAccommodate(delta); break;
        // Leaves before AddUnlockRes, so a resource not listed above is neither raised nor
        // unlocked.
        default: return;
    }
    UserData::Instance()->AddUnlockRes(res);
}

void BaseProductArchitecture::Update() {
    TimerTick();
    const ArchitectureInfo* info = architectureInfo.get();
    if (info && info->isComplete && info->level >= 1) HandUpdate();
    else HideProductHeader();
}

// The header is made on first need; later calls only show it again and refresh its fill. Without
// an info or below level 1 nothing is created.
void BaseProductArchitecture::CheckIsShow() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!info || info->level < 1) return;
    if (!productHeader.get())
        if (engine::GameObject* go = NewHeader("ProductHeader")) {
            auto* header = go->GetComponent<ProductHeader>();
            if (!header) header = go->AddComponent<ProductHeader>();
            productHeader = engine::Ref<ProductHeader>(header);
            header->Init(this);
        }
    if (ProductHeader* header = productHeader.get()) {
        header->gameObject()->SetActive(true);
        header->UpdateFillImg(info->machineProgress);
    }
}

void BaseProductArchitecture::ShowProductHeader() {
    if (ProductHeader* header = productHeader.get()) header->gameObject()->SetActive(true);
}

void BaseProductArchitecture::HideProductHeader() {
    if (ProductHeader* header = productHeader.get()) header->gameObject()->SetActive(false);
}

void BaseProductArchitecture::HandUpdate() {
    CheckIsShow();
    ArchitectureInfo* info = architectureInfo.get();
    const float dt = engine::Time::deltaTime();
    if (GuideManager::Instance()->CheckTrigger(GuideMainStep::BuildSteel, 8, true)) {
        // The guided first cycle takes 2 s and stops at one unit.
        if (info->machineProgressCount > 0) return;
        recodeProductTime += dt;
        info->machineProgress = recodeProductTime * 0.5f;
        if (info->machineProgress >= 1) {
            info->machineProgressCount += 1;
            EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::BuildSteel, 8);
            info->machineProgress = 0;
            recodeProductTime = 0;
        }
        return;
    }
    const auto type = static_cast<ResEnum>(GetProductType());
    UserCtrl* wallet = UserCtrl::Instance();
    // Units waiting here count against the free room: with a capacity of 100 and 90 held, the
    // cycle stands still once 10 units wait. The timer keeps its value, so the cycle goes on from
    // there when room appears.
    if (info->machineProgressCount >= wallet->GetResNumAccommodate(type) - wallet->GetResNum(type)) return;
    if (productTime <= 0) return;
    recodeProductTime += dt;
    info->machineProgress = recodeProductTime / productTime;
    // At most one unit is finished per frame, and time beyond the end of the cycle is dropped:
    // 5.02 s of a 5 s cycle starts the next one at 0.
    if (info->machineProgress >= 1) {
        info->machineProgressCount += 1;
        info->machineProgress = 0;
        recodeProductTime = 0;
    }
}

void BaseProductArchitecture::OnCollectBtn() {
    if (!architectureInfo) return;
    GainRes(architectureInfo->machineProgressCount);
    architectureInfo->machineProgressCount = 0;
    UserConst::isWaitCollect = false;
}

void BaseProductArchitecture::GainRes(int32_t resCount) {
    CheckIsShow();
    if (DisposeArchitecturePrefab* model = architecturePrefab.get()) model->PlayProductEffect();
    // A count of 0 stands for all units that wait. The waiting count is only read here, so callers
    // clear it themselves, and only after this call.
    if (resCount == 0 && architectureInfo) resCount = architectureInfo->machineProgressCount;
    if (resCount <= 0) return;
    const auto type = static_cast<ResEnum>(GetProductType());
    // Each landing part is credited as it lands; the wallet caps it at the capacity.
    CollectDlg::CollectHandler credit = [type](int32_t part, bool) { UserCtrl::Instance()->UpdateRes(type, part, false); };
    UIManager* ui = UIManager::Instance();
    CollectDlg* fly = ui->GetLayer<CollectDlg>();
    // Without the collect layer no parts can fly, so the whole amount is credited in one call. The
    // handler holds only the resource type and does not depend on this architecture still existing
    // when a part lands.
    if (!fly) {
        credit(resCount, true);
        return;
    }
    ResTopLayer* top = ui->GetLayer<ResTopLayer>();
    ProductHeader* header = productHeader.get();
    const glm::vec3 origin = header ? header->transform()->position() : transform()->position();
    fly->ShowCollect3D(type, origin, resCount, 10, credit, top ? top->GetResFlyTarget(type) : nullptr, false, 200);
}

void BaseProductArchitecture::AutoUpdate() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!info || productTime <= 0) return;
    recodeProductTime += engine::Time::deltaTime();
    info->machineProgress = recodeProductTime / productTime;
    // Called after the fraction is set, so the header shows this frame's fill; HandUpdate calls it
    // first and shows the fill of the frame before.
    CheckIsShow();
    if (info->machineProgress < 1) return;
    info->machineProgressCount += 1;
    info->machineProgress = 0;
    recodeProductTime = 0;
    GainRes(0);
    // Collected: the units leave the architecture, as a tap on the header takes them.
    info->machineProgressCount = 0;
}

void BaseProductArchitecture::CheckProductArchitectureRate() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!info || !info->isComplete || info->level < 1 || productTime <= 0) return;
    info->machineProgress = OutLineCompute(productTime, info->machineProgress);
    if (info->machineProgress >= 1) {
        info->machineProgress = 1;
        info->machineProgressCount += 1;
    }
    // The seconds are worked out from the fraction, so that HandUpdate goes on from the same
    // point: 0.4 of a 10 s cycle gives 4 s.
    recodeProductTime = info->machineProgress * productTime;
    OutLineEarnings();
}

// Needs an info and a productTime above zero, both checked by CheckProductArchitectureRate.
void BaseProductArchitecture::OutLineEarnings() {
    ArchitectureInfo* info = architectureInfo.get();
    const double credit = SecondsAway() / productTime * productCount;
    if (credit < 0) return;
    // Limited before the cast, because converting a double beyond the int32_t range is undefined.
    const auto c = static_cast<int32_t>(std::min(credit, 1e9));
    info->machineProgressCount += c;
    const auto type = static_cast<ResEnum>(GetProductType());
    const int32_t held = UserCtrl::Instance()->GetResNum(type);
    const int32_t cap = UserCtrl::Instance()->GetResNumAccommodate(type);
    // With 180 held, a capacity of 200 and 50 waiting, the sum of 230 is too much and 20 units
    // stay. A store at or over its capacity leaves 0, not a negative count.
    if (info->machineProgressCount + held < cap) info->machineProgressCount = std::max(info->machineProgressCount, 0);
    else info->machineProgressCount = std::max(cap - held, 0);
}

}  // namespace game
