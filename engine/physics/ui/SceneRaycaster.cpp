#include "engine/physics/ui/SceneRaycaster.h"

#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void InstallPhysicsSceneRaycaster() { EventSystem::SetSceneRaycaster(&Physics::PickSceneObject); }

namespace {
// The event system keeps its hook in a function-local static: safe to set here.
const bool kInstalled = (InstallPhysicsSceneRaycaster(), true);
}  // namespace

}  // namespace engine
