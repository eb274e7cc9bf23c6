#pragma once
// Meshes as data, and the Wavefront OBJ writer.
//
// A mesh file is JSON:
//   {"name": "cube",
//    "vertices": [[x, y, z], ...],
//    "normals": [[x, y, z], ...],        (optional, one per vertex)
//    "uv": [[u, v], ...],                (optional, one per vertex)
//    "colors": [[r, g, b, a], ...],      (optional, one per vertex; "#RRGGBB" too)
//    "subMeshes": [[i0, i1, i2, ...], ...]}
// "triangles": [...] may stand in for a single sub-mesh. Indices count from 0.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/mesh/Mesh.h"

namespace engine {

namespace MeshIO {

Json ToJson(const Mesh& mesh);
// Throws FieldError naming the key and entry on bad data.
std::shared_ptr<Mesh> FromJson(const Json& j);
// Reads a mesh file; none, with `error` naming the file and the fault.
std::shared_ptr<Mesh> LoadFile(const std::filesystem::path& file, std::string& error);
bool SaveFile(const Mesh& mesh, const std::filesystem::path& file, std::string& error);

// Writes the mesh as an OBJ object: positions, normals and uvs when present,
// then one group per sub-mesh ("usemtl" with the material name when given).
// Coordinates are written as they stand; faces keep their winding.
void WriteObj(const Mesh& mesh, std::ostream& out, const std::vector<std::string>& materialNames = {});
bool SaveObj(const Mesh& mesh, const std::filesystem::path& file, std::string& error,
             const std::vector<std::string>& materialNames = {});

}  // namespace MeshIO

}  // namespace engine
