#pragma once
// Mesh and material assets by path, loaded once and shared.
//
// A path names a file: first as given (absolute, or relative to the working
// folder), then as a built-in resource ("Meshes/cube" finds
// <install>/Resources/Meshes/cube.json). Stored fields keep these paths.
// Meshes and materials made at run time have no path; inside one run they are
// written as "runtime:N" so that copying an object (which goes through its
// data) shares them, as an engine copy does.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/mesh/Material.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class MeshAssets {
public:
    using Resolver = std::function<std::optional<std::filesystem::path>(const std::string& path)>;
    // Replaces the file lookup (an empty function restores the default) and
    // returns the one it replaces.
    static Resolver SetFileResolver(Resolver resolver);

    // None, with an error line naming the path or file and the fault.
    static std::shared_ptr<Mesh> LoadMesh(const std::string& path);
    static std::shared_ptr<Material> LoadMaterial(const std::string& path);

    // Registers an asset made in memory under a path (tools and tests).
    static void AddMesh(const std::string& path, std::shared_ptr<Mesh> mesh);
    static void AddMaterial(const std::string& path, std::shared_ptr<Material> material);

    // The text a stored field keeps for this asset: its path, or a run-time key.
    static std::string KeyOf(const std::shared_ptr<Mesh>& mesh);
    static std::string KeyOf(const std::shared_ptr<Material>& material);
    // Resolves a stored text ("" is none). Throws FieldError when it names nothing.
    static std::shared_ptr<Mesh> MeshFromKey(const std::string& key);
    static std::shared_ptr<Material> MaterialFromKey(const std::string& key);

    // A stored mesh field under `key`; true when reading set `mesh`.
    // A bad key is an error of that field and leaves `mesh` as it was.
    static bool VisitMesh(Visitor& v, const char* key, std::shared_ptr<Mesh>& mesh);

    // Forgets every cached asset.
    static void Clear();
};

}  // namespace engine
