/*
 * Reads the device id from the settings, treating an empty text as unset.
 */
#include "engine/core/SystemInfo.h"

#include "engine/core/Settings.h"

namespace engine {

std::string SystemInfo::deviceUniqueIdentifier() {
    const std::string id = Settings::Get("device_id");
    return id.empty() ? "unknown" : id;
}

}  // namespace engine
