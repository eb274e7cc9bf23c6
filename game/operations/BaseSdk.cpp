/*
 * Supplies the adapters' defaults by forwarding to the game's own anti-addiction manager and the
 * engine's system information.
 */
#include "game/operations/BaseSdk.h"

#include "engine/core/SystemInfo.h"
#include "game/operations/AntiAddictionManager.h"

namespace game {

void BaseSdk::DoAntiAddiction(const std::string& /*args*/) { AntiAddictionManager::Instance()->Init(); }

std::string BaseSdk::GetDeviceID() { return engine::SystemInfo::deviceUniqueIdentifier(); }

}  // namespace game
