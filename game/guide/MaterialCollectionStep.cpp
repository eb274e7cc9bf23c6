#include "game/guide/MaterialCollectionStep.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/TechnologyUpperPreviewDlg.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/MonoUtility.h"
#include "game/core/UserData.h"
#include "game/exhibition/CollectionAirship.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/ExhibitionDiamond.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MaterialCollectionStep);

namespace {

constexpr GuideMainStep kMaterial = GuideMainStep::MaterialCollection;

}  // namespace

void MaterialCollectionStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step) || GuideManager::Instance()->isStartedMaterialCollectionGuide) return;
    if (step == 5 && !gameObject()->activeInHierarchy()) return;
    StepData().status = GuideStepData::GuideStepStatus::Start;
    // A completion button set up while the station loads (the steps listen
    // first when the login answers late) may stand off screen: the main
    // screen's first show moves the camera to it and starts the sub-step.
    if ((step == 3 || step == 11) && !UIManager::Instance()->GetLayer<MainLayer>()) return;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg || step > 11) return;
    engine::Ref<MaterialCollectionStep> self(this);
    auto pointWhenThere = [this, self](float scale, int32_t talkId, float posY) {
        PointWhenThere(scale, talkId, posY, [self] { return self ? self->StepTarget() : nullptr; });
    };
    switch (step) {
        case 0: {
            // This step's object is where the camera looks; in the overlay it
            // stands for district 4's cover. The cover, not its header: the
            // header is placed in screen pixels, which the camera cannot aim at.
            UnlockDistrictObj* cover = UnlockDistrictManager::Instance()->Cover(MineDistrict);
            CameraThen(cover ? cover->transform() : transform(), Action([self] {
                GuideDlg* overlay = Overlay();
                if (!self || !overlay) return;
                UnlockDistrictManager::Instance()->UnlockOneDistrict(MineDistrict);
                engine::Transform* header = self->Target() ? self->Target() : DistrictUnlockButton(MineDistrict);
                PointAt(overlay, 2, header);
                overlay->SetTalkTip(1015, -300, 0.1f, false);
            }));
            break;
        }
        case 1:
            ResetFinger(dlg);
            pointWhenThere(2, 1007, 300);
            break;
        case 2: PointAtGuidedBuild(step, 1008, 300); break;
        case 3: pointWhenThere(2, 1009, -300); break;
        case 4:
            CameraThen(StepTarget(), Action([] { TalkThenTapOver(Overlay(), 1010, -300, kMaterial, 4); }));
            break;
        case 5: {
            engine::GameObject* look = engine::GameObject::Find(PileCameraObject);
            if (!look) engine::Log::Warn(std::string("MaterialCollectionStep: no scene object \"") + PileCameraObject + "\"");
            CameraThen(look ? look->transform() : nullptr, Action([self] {
                GuideDlg* overlay = Overlay();
                if (!self || !overlay) return;
                if (auto* pile = self->GetComponent<ExhibitionDiamond>()) pile->GuideTempRefrishiUI(1);
                PointAt(overlay, 2, self->Target() ? self->Target() : self->transform());
                overlay->SetTalkTip(1011, -300, 0.1f, false);
            }));
            break;
        }
        case 6: pointWhenThere(1, 1012, -600); break;
        case 7:
        case 8:
        case 11: pointWhenThere(2, -1, 0); break;
        case 9:
            TalkThenTapOver(dlg, 1013, -600, kMaterial, 9);
            break;
        case 10:
            OpenBuildPanel();
            PointAtGuidedBuild(step, 1014, 300);
            break;
        default: break;
    }
}

void MaterialCollectionStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    // Checked after the base hook: the records follow the events even once the guide has run.
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    GuideManager* guide = GuideManager::Instance();
    if (guide->isStartedMaterialCollectionGuide || !IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    if (step > 11) return;
    if (dlg) dlg->ClearAll();
    switch (step) {
        case 1:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9: RaiseStart(kMaterial, step + 1); break;
        case 2:
        case 3:
        case 10:
            if (dlg) dlg->SetBanClick();
            break;
        case 11:
            BanCamera(false);
            CollectionMgr::Instance()->NewGuideShowAlien();
            guide->isStartedMaterialCollectionGuide = true;
            break;
        default: break;
    }
}

engine::Transform* MaterialCollectionStep::CompleteButton(ArchitectureType type) {
    engine::Transform* first = nullptr;
    for (BaseArchitecture* a : ArchitectureManager::Instance()->GetAllArchitectureData(static_cast<int32_t>(type))) {
        engine::Transform* anchor = a ? a->headerPos.get() : nullptr;
        engine::Transform* button = anchor ? anchor->Find("CompleteBtn") : nullptr;
        if (!button) continue;
        if (button->gameObject()->activeInHierarchy()) return button;
        if (!first) first = button;
    }
    return first;
}

engine::Transform* MaterialCollectionStep::StepTarget() const {
    if (engine::Transform* t = Target()) return t;
    switch (stepIndex) {
        case 3: return CompleteButton(ArchitectureType::MetalDivertor);
        case 11: return CompleteButton(ArchitectureType::Turret);
        case 4: {
            CollectionAirship* ship = CollectionMgr::Instance()->airShop.get();
            return ship ? ship->transform() : nullptr;
        }
        default: return nullptr;
    }
}

void MaterialCollectionStep::OpenBuildPanel() {
    UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(ArchitectureType::Turret);
}

void MaterialCollectionStep::OpenBuildMetalDivertorPanel() {
    UIManager::Instance()->HideLayer<MainLayer>([] {
        engine::Log::Info("打开修建晶石收集器界面222");
        UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(ArchitectureType::MetalDivertor);
    });
}

engine::Routine MaterialCollectionStep::StrtFirstStep(Action action) {
    co_yield engine::WaitForSeconds(1);
    if (action) action();
}

ArchitectureType MaterialCollectionStep::GuidedBuildType(int32_t step) {
    return step == 10 ? ArchitectureType::Turret : ArchitectureType::MetalDivertor;
}

void MaterialCollectionStep::PointAtGuidedBuild(int32_t step, int32_t talkId, float posY) {
    engine::Ref<MaterialCollectionStep> self(this);
    PointWhenThere(
        2, talkId, posY, [self] { return self ? self->StepTarget() : nullptr; },
        [step] {
            BaseArchitecture* build =
                ArchitectureManager::Instance()->GetBuildArchitectureData(static_cast<int32_t>(GuidedBuildType(step)));
            if (!build) return false;
            // A locked district leaves the build button disabled: no mask over it.
            return StepAsideWhileShort(
                build->NextCost(), kMaterial, step, false, [step] { OfferBuildAgain(step); }, [step] {
                    return ArchitectureBuildLayer::IsDistrictOpen(ArchitectureManager::Instance()->GetBuildArchitectureData(
                        static_cast<int32_t>(GuidedBuildType(step))));
                });
        });
}

void MaterialCollectionStep::StepAsideUntilBuildsEnd(int32_t step) {
    StepAside();
    OfferAgainWhen(kMaterial, step, false, [] { return !ArchitectureData::Instance()->IsBuilding(); },
                   [step] { OfferBuildAgain(step); });
}

void MaterialCollectionStep::OfferBuildAgain(int32_t step) {
    auto reopen = [step] {
        // Sub-step 10 opens the dialog on the turret itself.
        if (step == 10) return RaiseStart(kMaterial, step);
        UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(ArchitectureType::MetalDivertor);
        MonoUtility::WaitUtil(
            CoroutineManager::Instance(), [] { return UIManager::Instance()->IsShowLayer<ArchitectureBuildLayer>(); },
            [step] { RaiseStart(kMaterial, step); });
    };
    UIManager* ui = UIManager::Instance();
    // Not loaded yet in this run (after a restart), there is nothing to hide.
    if (ui->GetLayer<ArchitectureBuildLayer>()) ui->HideLayer<ArchitectureBuildLayer>(reopen);
    else reopen();
}

void MaterialCollectionStep::OfferAfterRestart() {
    GuideManager* guide = GuideManager::Instance();
    // Running, the guide shows its overlay; aside, it offers itself.
    if (UIManager::Instance()->IsShowLayer<GuideDlg>()) return;
    // Level 5's preview allows the guide as it closes; a quit while it was
    // open left the guide never allowed, and the preview does not come again.
    if (!guide->IsMaterialGuideBegun() && UserData::Instance()->technologyLevel == 5 &&
        !guide->IsCompleteMainGuide(kMaterial) && !UIManager::Instance()->IsShowLayer<TechnologyUpperPreviewDlg>())
        return TechnologyUpperPreviewDlg::AllowMaterialGuide();
    if (guide->isStartedMaterialCollectionGuide || !guide->IsMaterialGuideBegun()) return;
    for (int32_t step = 0; step <= 11; ++step) {
        if (!guide->CheckTrigger(kMaterial, step, false)) continue;
        if (IsWaitingAside(kMaterial, step)) return;
        switch (step) {
            // A completion button set up while the station loaded is
            // pointed at once the camera is over it; one still to come
            // starts its sub-step itself, as the airship's next trip does.
            case 3:
            case 11: {
                engine::Transform* button =
                    CompleteButton(step == 3 ? ArchitectureType::MetalDivertor : ArchitectureType::Turret);
                if (!button || !button->gameObject()->activeInHierarchy()) return;
                return CameraThen(button, Action([step] { GuideStepStart(kMaterial, step, false); }));
            }
            case 4: return;
            case 2: return OfferBuildAgain(step);
            // The converter's button leads into the dialog's sub-steps again.
            case 7:
            case 8: return RaiseStart(kMaterial, 6);
            default: return RaiseStart(kMaterial, step);
        }
    }
}

}  // namespace game
