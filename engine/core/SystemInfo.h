#pragma once
// What the game may learn of the device. The device id is the setting
// "device_id", never a hardware id; without the setting it is "unknown".

#include <string>

namespace engine {

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
};

}  // namespace engine
