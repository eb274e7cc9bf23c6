#pragma once
// Ready-made scene objects of a basic shape: a mesh, a renderer with the
// default material, and a collider that fits.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Mesh.h"

namespace engine {

enum class PrimitiveType : uint8_t { Cube };

class Primitives {
public:
    // A new object named after the shape ("Cube": a unit box at the origin).
    static GameObject* CreatePrimitive(PrimitiveType type);
    // The shared mesh of the shape (registered as "Primitives/Cube").
    static std::shared_ptr<Mesh> CubeMesh();
    // The material new primitives share.
    static std::shared_ptr<Material> DefaultMaterial();
};

}  // namespace engine
