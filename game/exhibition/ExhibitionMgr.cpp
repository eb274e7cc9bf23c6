#include "game/exhibition/ExhibitionMgr.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionMgr);

void ExhibitionMgr::Init() {
    // The counters, the booths and the offline income come with the exhibition hall.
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
