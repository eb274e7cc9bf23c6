/*
 * Creates the collector's material pile through the header dialog, keeps it anchored to the
 * collector's model and decides when it shows. Init may run again: a later run moves the existing
 * pile to the current anchor instead of making a second one. If the dialog is still loading, a
 * coroutine waits and then runs Init from the top. The per-frame methods hide or refresh the pile
 * and do nothing while there is none.
 */
#include "game/exhibition/CollectoToolMgr.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/ExhibitionDiamond.h"
#include "game/exploration/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectoToolMgr);

namespace {
// The anchor on the collector's model: "UiPoint" under the model, which is the
// second child of the holder that is the object's first child.
engine::Transform* PileAnchor(BaseArchitecture* collector) {
    engine::Transform* t = collector->transform();
    // Both counts are tested before GetChild is called. On null, here or from Find, Init anchors
    // to the collector itself.
    if (t->childCount() < 1 || t->GetChild(0)->childCount() < 2) return nullptr;
    return t->GetChild(0)->GetChild(1)->Find("UiPoint");
}
}  // namespace

void CollectoToolMgr::Init() {
    BaseArchitecture* collector = ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::MetalDivertor, 20);
    uiCamera = engine::Ref<engine::Camera>(engine::Camera::FindByName("UICamera"));
    if (!collector || !collector->architectureInfo || collector->architectureInfo->level < 1) return;
    engine::Transform* anchor = PileAnchor(collector);
    if (!anchor) anchor = collector->transform();
    if (ExhibitionDiamond* pile = mExhibitionDiamond.get()) {
        pile->RestInitPos(anchor, uiCamera.get());
        pile->SetVisible(true);
        return;
    }
    UIManager* ui = UIManager::Instance();
    auto* dlg = ui->GetLayer<ExhibitionHeaderDlg>();
    if (!dlg) {
        // The widgets live under the header dialog; the hall asks for it.
        ui->ShowLayer<ExhibitionHeaderDlg>();
        dlg = ui->GetLayer<ExhibitionHeaderDlg>();
        // mWaiting keeps it to one wait: a second Init during the load skips this branch and
        // leaves at the null pile below.
        if (!dlg && ui->GetStatus<ExhibitionHeaderDlg>() == UIManager::ResStatus::Loading && !mWaiting) {
            mWaiting = true;
            StartCoroutine(InitWhenHeadersLoaded());
            return;
        }
    }
    auto* pile = dlg ? dynamic_cast<ExhibitionDiamond*>(dlg->CreateItem(anchor, EExhibitionHeader::AddSpar)) : nullptr;
    if (!pile) return;
    mExhibitionDiamond = engine::Ref<ExhibitionDiamond>(pile);
    pile->InitUIData(0);
    pile->OnInit(int32_t{1});
}

// A failed load ends the wait too, since it also leaves the Loading status. mWaiting is cleared
// first so that the repeated Init can start a new wait.
engine::Routine CollectoToolMgr::InitWhenHeadersLoaded() {
    co_yield engine::WaitUntil([] {
        UIManager* ui = UIManager::Instance();
        return ui->GetLayer<ExhibitionHeaderDlg>() || ui->GetStatus<ExhibitionHeaderDlg>() != UIManager::ResStatus::Loading;
    });
    mWaiting = false;
    if (!LevelManager::Instance()->IsInLevelScene) Init();
}

// Hides only; the pile comes back through Init or ShowExhibitionDamiond.
void CollectoToolMgr::Update() {
    ExhibitionDiamond* pile = mExhibitionDiamond.get();
    if (pile && pile->isVisible && CollectionMgr::Instance()->isBuild()) pile->SetVisible(false);
}

void CollectoToolMgr::LateUpdate() {
    ExhibitionDiamond* pile = mExhibitionDiamond.get();
    if (!pile || !pile->gameObject()->activeInHierarchy()) return;
    if (LevelManager::Instance()->IsInLevelScene) return;
    pile->RefreshUI();
}

void CollectoToolMgr::Clear() {
    if (ExhibitionDiamond* pile = mExhibitionDiamond.get()) pile->SetVisible(false);
}

// Reads and zeroes in one step, so the caller must keep the result: with 12.5 on the pile, the
// first call returns 12.5 and the next 0.
float CollectoToolMgr::GetAllDamiond() {
    ExhibitionDiamond* pile = mExhibitionDiamond.get();
    if (!pile) return 0;
    const float n = pile->curCoin;
    pile->curCoin = 0;
    return n;
}

void CollectoToolMgr::ShowExhibitionDamiond() {
    if (ExhibitionDiamond* pile = mExhibitionDiamond.get()) pile->SetVisible(true);
}

}  // namespace game
