#pragma once
// One station worker in the scene, bound to its saved entry.

#include <memory>

#include "engine/core/Component.h"
#include "game/station/RoleData.h"

namespace game {

class SpaceMan : public engine::Behaviour {
public:
    // The saved entry itself; set only by Init.
    std::shared_ptr<SpacemanInfo> Info;

    // Binds the worker to its entry and puts it at the entry's position.
    virtual void Init(std::shared_ptr<SpacemanInfo> info);
    // Goes on with the job paused at a door queue; the job runner fills it in.
    virtual void ResumeTask() {}
};

}  // namespace game
