#include "game/guide/ExhibitionHallStep.h"

#include <memory>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/App.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionDlg.h"
#include "game/exhibition/ExhibitionHeaders.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionHallStep);

namespace {

constexpr GuideMainStep kHall = GuideMainStep::ExhibitionHall;

// The first booth counter, the camera's fallback when the template names none.
engine::Transform* FirstBooth() {
    for (BaseArchitecture* a :
         ArchitectureManager::Instance()->GetAllArchitectureData(static_cast<int32_t>(ArchitectureType::ExhibitionHallCounter)))
        if (a) return a->transform();
    return nullptr;
}

// The suit and the record of its handing out stored at once: an automatic
// store of the warehouse followed by a crash would otherwise keep the suit
// with the guide still before it, and hand it out again.
void StoreHandedOut() {
    engine::SaveStore::Batch both;
    GuideManager::Instance()->AutoSaveData();
    if (App::HasInstance()) App::Instance()->AutoSaveData();
    both.Commit();
}

}  // namespace

bool ExhibitionHallStep::CheckTrigger() {
    if (stepIndex != ResumeStep()) return false;
    // The records count: flags stored by an earlier quit that closed the
    // guide unfinished (its suit or its lesson still to come) are dropped.
    GuideManager* guide = GuideManager::Instance();
    guide->canStartExhibitionGuide = false;
    guide->isStartedExhibitionHallGuide = false;
    return true;
}

int32_t ExhibitionHallStep::ResumeStep() {
    GuideManager* guide = GuideManager::Instance();
    if (guide->IsCompleteMainGuide(kHall) || guide->GetMinStepStatus(kHall, 1) == GuideStepData::GuideStepStatus::None)
        return -1;
    int32_t step = 1;
    while (step < 7 && guide->IsCompleteGuide(kHall, step)) ++step;
    // The exhibition dialog is closed after a relaunch.
    if (step == 4 || step == 5) return 3;
    // The pile's sub-step is not in the overlay.
    if (step == 7) return 6;
    return step;
}

void ExhibitionHallStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    GuideManager* guide = GuideManager::Instance();
    if (!IsMine(main, step) || guide->isStartedExhibitionHallGuide) return;
    // The pile's sub-step acts only on a pile that shows.
    if (step == 7 && !gameObject()->activeInHierarchy()) return;
    StepData().status = GuideStepData::GuideStepStatus::Start;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    switch (step) {
        case 1: {
            BanCamera(true);
            ResetFinger(dlg);
            CameraThen(Target() ? Target() : FirstBooth(),
                       Action([] { TalkThenTapOver(Overlay(), 1000, -300, kHall, 1); }));
            break;
        }
        case 2:
            TalkThenTapOver(dlg, 1001, -300, kHall, 2);
            break;
        case 3: {
            // After a relaunch the camera is not over the booth yet.
            dlg->SetBanClick();
            engine::Ref<ExhibitionHallStep> self(this);
            CameraThen(Target() ? Target() : FirstBooth(), Action([self] {
                if (!self || !GuideManager::Instance()->CheckTriggerOver(kHall, 3, false)) return;
                self->PointWhenThere(2, 1002, -300,
                                     [self] { return !self ? nullptr : self->Target() ? self->Target() : AddButton(); });
            }));
            break;
        }
        case 4: {
            // The exhibition dialog may still be loading when the "+" ends sub-step 3.
            engine::Ref<ExhibitionHallStep> self(this);
            PointWhenThere(2, 1003, 300, [self] { return self ? self->Target() : nullptr; });
            break;
        }
        case 5: {
            engine::Transform* at = Target() ? Target() : FreeGoodsButton();
            if (!at) {
                // Nothing to show (the warehouse had no room for the free goods).
                engine::Log::Warn("ExhibitionHallStep: no goods to show in the exhibition list");
                EndEarly();
                return;
            }
            PointAt(dlg, 2, at);
            dlg->SetTalkTip(1004, -500, 0.1f, false);
            break;
        }
        case 6:
            // The pile pointed at next must be in view, after a relaunch too.
            dlg->SetBanClick();
            CameraThen(FirstBooth(), Action([] {
                GuideDlg* overlay = Overlay();
                if (!overlay || !GuideManager::Instance()->CheckTriggerOver(kHall, 6, false)) return;
                overlay->ClearAll();
                overlay->SetTalkTip(1005, -450, 0.1f, false);
                SeeThroughTap(overlay, Action([] {
                    if (!GuideManager::Instance()->CheckTriggerOver(kHall, 6, false)) return;
                    engine::Log::Info("开始第七步");
                    RaiseOver(kHall, 6);
                }));
            }));
            break;
        case 7:
            if (auto* coin = GetComponent<ExhibitionCoin>()) coin->GuideTempRefrishiUI(1);
            PointAt(dlg, 2, Target() ? Target() : transform());
            dlg->SetTalkTip(1006, -400, 0.1f, false);
            break;
        default: break;
    }
}

void ExhibitionHallStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    GuideManager* guide = GuideManager::Instance();
    engine::Log::Info(std::string("GuideManager.Instance.isStartedExhibitionHallGuide") +
                      (guide->isStartedExhibitionHallGuide ? "True" : "False"));
    // Checked before the base hook: once the guide has run its records stay as they are.
    if (guide->isStartedExhibitionHallGuide) return;
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    if (dlg) dlg->ClearAll();
    switch (step) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6: RaiseStart(kHall, step + 1); break;
        case 2: {
            engine::Transform* from = Target() ? Target() : FirstBooth();
            AddShipClose(from);
            StoreHandedOut();
            StartCoroutine(ShowNextStep());
            break;
        }
        case 7:
            UIManager::Instance()->HideLayer<GuideDlg>();
            BanCamera(false);
            guide->canStartExhibitionGuide = true;
            guide->isStartedExhibitionHallGuide = true;
            break;
        default: break;
    }
}

void ExhibitionHallStep::AddShipClose(engine::Transform* trans) {
    auto record = std::make_shared<MakingGoodsInfo>();
    record->resEnum = FreeGoodsId;
    WarehouseMgr* store = WarehouseMgr::Instance();
    auto row = store->GetGoodsConfigById(FreeGoodsId);
    const int32_t size = row ? row->size : 1;
    if (store->GetRemainCapacity() < size) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("仓库容量不足！"));
        return;
    }
    MakeManager::Instance()->GetMadeGoods(record, trans ? trans->position() : glm::vec3(0));
}

engine::Routine ExhibitionHallStep::ShowNextStep() {
    co_yield nullptr;
    RaiseStart(kHall, 3);
}

engine::Transform* ExhibitionHallStep::AddButton() {
    for (ExhibitionAddBtn* add : engine::World::Get().FindObjectsOfType<ExhibitionAddBtn>())
        if (add->gameObject()->activeInHierarchy()) return add->transform();
    return nullptr;
}

engine::Transform* ExhibitionHallStep::FreeGoodsButton() {
    auto* dlg = UIManager::Instance()->GetLayer<ExhibitionDlg>();
    engine::Transform* list = dlg ? dlg->contentTr.get() : nullptr;
    if (!list) return nullptr;
    engine::Transform* firstShow = nullptr;
    for (int32_t i = 0; i < list->childCount(); ++i) {
        engine::Transform* row = list->GetChild(i);
        auto* item = row->gameObject()->GetComponent<ExhibitionGoodsItem>();
        if (!item || !row->gameObject()->activeInHierarchy()) continue;
        engine::Transform* button = row->Find("btnChange");
        if (!button) continue;
        if (item->goodsId == FreeGoodsId) return button;
        engine::Text* caption = item->labChange.get();
        if (!firstShow && caption && caption->text() == "展示") firstShow = button;
    }
    return firstShow;
}

void ExhibitionHallStep::EndEarly() {
    GuideManager* guide = GuideManager::Instance();
    guide->canStartExhibitionGuide = true;
    guide->CompleteAllSubStep(kHall);
    guide->isStartedExhibitionHallGuide = true;
    if (GuideDlg* dlg = Overlay()) dlg->ClearAll();
    UIManager::Instance()->HideLayer<GuideDlg>();
    BanCamera(false);
}

}  // namespace game
