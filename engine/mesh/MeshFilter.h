#pragma once
// Holds the mesh an object shows. Stored field: "mesh", the mesh asset path.

#include <memory>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) {
        mMesh = std::move(m);
        mOwnCopy = false;
    }
    // This filter's own copy of its mesh, made on first use (an empty mesh
    // when there is none), so that changes do not reach other holders.
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> m) { SetSharedMesh(std::move(m)); }

    void VisitFields(Visitor& v) override;

private:
    std::shared_ptr<Mesh> mMesh;
    bool mOwnCopy = false;
};

}  // namespace engine
