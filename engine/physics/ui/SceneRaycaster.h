#pragma once
// Hands the UI event system the physics pick for pointer rays, so that taps
// that miss the UI reach scene objects through their colliders. A program
// that links engine_physics_ui has it installed at start-up; calling this
// again puts it back after something replaced it.

namespace engine {

void InstallPhysicsSceneRaycaster();

}  // namespace engine
