#include "game/exhibition/ExhibitionMgr.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/exploration/LevelManager.h"
#include "game/guide/GuideManager.h"
#include "game/operations/FirstGiftControl.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionMgr);

void ExhibitionMgr::Init() {
    // The counters and the booths come with the exhibition hall.
    if (!IsInt) {
        IsInt = true;
        ShowOffLine(AppData::Instance()->outLineTime);
    }
    EventManager::Instance()->DelEvent("ExhibitionOffLine", this, &ExhibitionMgr::ShowOffLine);
    EventManager::Instance()->AddEvent("ExhibitionOffLine", this, &ExhibitionMgr::ShowOffLine, EventOrderEnum::First);
}

void ExhibitionMgr::OnDestroy() {
    MonoSingleton<ExhibitionMgr>::OnDestroy();
    if (EventManager::HasInstance())
        EventManager::Instance()->DelEvent("ExhibitionOffLine", this, &ExhibitionMgr::ShowOffLine);
}

void ExhibitionMgr::ShowOffLine(DateTime time) {
    if (!GuideManager::Instance()->isAllComplete || LevelManager::Instance()->IsInLevelScene) return;
    if (time.Ticks() == 0) return;
    const double t = (TimeManager::Instance()->CurNetTime() - time).TotalSeconds();
    if (t <= OFFLINE_MIN_TIME) FirstGiftControl::Instance()->PassivityShow();
}

bool ExhibitionMgr::CheckSignShow() const {
    if (!boothInfos) return false;
    for (const auto& booth : *boothInfos)
        if (booth && booth->id > 0) return true;
    return false;
}

float ExhibitionMgr::GetAllExhibitiCoin() {
    // The piles live on the booth counters; none are set up yet.
    return 0.0f;
}

}  // namespace game
