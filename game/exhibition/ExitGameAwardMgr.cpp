/*
 * Moves what the booths and the collector hold into the wallet, skipping amounts below one.
 */
#include "game/exhibition/ExitGameAwardMgr.h"

#include "game/core/UserCtrl.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionMgr.h"

namespace game {

void ExitGameAwardMgr::AddExitGameAward() {
    UserCtrl* wallet = UserCtrl::Instance();
    // This call empties the piles, so its result must be credited here.
    const auto coin = static_cast<int32_t>(ExhibitionMgr::Instance()->GetAllExhibitiCoin());
    if (coin > 0) wallet->UpdateCoin(coin);
    const auto material = static_cast<int32_t>(CollectoToolMgr::Instance()->GetAllDamiond());
    if (material > 0) wallet->UpdateRes(ResEnum::ConverterMaterial, material, false);
}

}  // namespace game
