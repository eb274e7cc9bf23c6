#pragma once
// Copies of object templates, made by the engine's direct clone (the copy's
// root is named "<name>(Clone)", references inside the tree point into the
// copy, lifecycle hooks run once the whole copy exists), with mesh parts
// taking their shared mesh and materials as they stand: floors copy many
// thousands of small parts.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace TileMap3D {

// A child of `parent` with the template's own local position and rotation;
// at the template's world pose when there is no parent.
engine::GameObject* CopyTemplate(engine::GameObject* original, engine::Transform* parent);
// A child of `parent` at a world position and rotation.
engine::GameObject* CopyTemplate(engine::GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                                 engine::Transform* parent);

// Brings an earlier copy of `original` back to the state CopyTemplate gives a
// new copy (name, layer, tag, local pose, mesh, materials) under a new
// identity, so handles to the old copy read as null. Only plain mesh copies
// qualify: one object with a transform, a mesh filter and a mesh renderer at
// most, like its template; false, with nothing changed, for anything else.
bool RefitCopy(engine::GameObject* copy, engine::GameObject* original);

}  // namespace TileMap3D
