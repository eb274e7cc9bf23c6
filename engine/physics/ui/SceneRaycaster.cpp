#include "engine/physics/ui/SceneRaycaster.h"

#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void InstallPhysicsSceneRaycaster() { EventSystem::SetSceneRaycaster(&Physics::PickSceneObject); }

}  // namespace engine
