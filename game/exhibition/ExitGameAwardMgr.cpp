#include "game/exhibition/ExitGameAwardMgr.h"

#include "game/core/UserCtrl.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionMgr.h"

namespace game {

void ExitGameAwardMgr::AddExitGameAward() {
    int32_t coin = static_cast<int32_t>(ExhibitionMgr::Instance()->GetAllExhibitiCoin());
    int32_t spar = static_cast<int32_t>(CollectoToolMgr::Instance()->GetAllDamiond());
    if (coin > 0) UserCtrl::Instance()->UpdateRes(ResEnum::Coin, coin);
    if (spar > 0) UserCtrl::Instance()->UpdateRes(ResEnum::Spar, spar);
}

}  // namespace game
