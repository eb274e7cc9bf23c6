/*
 * Runs a trip's two callbacks behind the loading dialog, waiting for the dialog if it is still
 * being loaded.
 */
#include "game/exploration/LevelLoadCover.h"

#include "engine/core/Routine.h"
#include "game/core/CoroutineManager.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Polls once per frame while the dialog is loading. If that ends without a layer, both callbacks
// run here, in order.
engine::Routine LoadWhenCoverArrives(float loadTime, Action start, Action end) {
    UIManager* ui = UIManager::Instance();
    while (!ui->GetLayer<LoadDlg>() && ui->GetStatus<LoadDlg>() == UIManager::ResStatus::Loading) co_yield nullptr;
    if (LoadDlg* cover = ui->GetLayer<LoadDlg>()) {
        cover->Load(loadTime, std::move(start), std::move(end));
        co_return;
    }
    if (start) start();
    if (end) end();
}

}  // namespace

void LevelLoadCover::Load(float loadTime, Action start, Action end) {
    UIManager* ui = UIManager::Instance();
    if (LoadDlg* cover = ui->GetLayer<LoadDlg>()) {
        cover->Load(loadTime, std::move(start), std::move(end));
        return;
    }
    // Starts the dialog's loading first, so the routine finds a Loading status to wait on.
    ui->ShowLayer<LoadDlg>();
    CoroutineManager::Instance()->ExecuteOnce(LoadWhenCoverArrives(loadTime, std::move(start), std::move(end)));
}

}  // namespace game
