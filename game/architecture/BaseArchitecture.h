#pragma once
// The base of the structures of the technology and living districts. So far
// what the main screen reads of it: the saved entry and the display name.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/architecture/ArchitectureData.h"

namespace game {

class BaseArchitecture : public engine::Behaviour {
public:
    std::shared_ptr<ArchitectureInfo> architectureInfo;
    std::string architectureName;
};

}  // namespace game
