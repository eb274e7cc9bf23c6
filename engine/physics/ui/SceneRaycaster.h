#pragma once
// Hands the UI event system the physics pick for pointer rays, so that taps
// that miss the UI reach scene objects through their colliders.

namespace engine {

// Call once at start-up, after the event system's statics exist (any time in main()).
void InstallPhysicsSceneRaycaster();

}  // namespace engine
