/*
 * Checks that an art mesh is read from JSON in a temporary install folder and that a name with no
 * file behind it gets the shared placeholder instead. The install folder, the mesh caches and the
 * log are process-wide, so the test switches the folder first, then empties the caches and the
 * log, and puts the old folder back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/ModelMeshes.h"

using namespace engine;

namespace {

TEST(ModelMeshesTest, LoadsArtMeshesAndStandsInForMissingOnesWithOneLogLine) {
    const auto install = std::filesystem::temp_directory_path() /
                         ("station-models-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(install / "Resources/Meshes/Build/lab");
    std::ofstream(install / "Resources/Meshes/Build/lab/2.json")
        << R"({"name": "lab", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})";
    const auto oldInstall = Resources::InstallFolder();
    Resources::SetInstallFolder(install);
    MeshAssets::Clear();
    ModelMeshes::Reset();
    Log::ClearLines();

    EXPECT_EQ(ModelMeshes::BuildingName("lab", 2), "Build/lab/2");
    // A negative number is raised to 0 in the name.
    EXPECT_EQ(ModelMeshes::BuildingName("lab", -1), "Build/lab/0");
    EXPECT_EQ(ModelMeshes::RoleName(3), "Role/Role_3");
    auto lab = ModelMeshes::Load(ModelMeshes::BuildingName("lab", 2));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->vertexCount(), 3);
    EXPECT_NE(lab, ModelMeshes::Placeholder());

    // The second pass asks for the same missing name: it gets the same placeholder, but the log
    // stays at one line.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ModelMeshes::Load("Monster/Nobody"), ModelMeshes::Placeholder());
    EXPECT_EQ(Log::Count("Monster/Nobody"), 1u);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(ModelMeshes::missing(), std::set<std::string>{"Monster/Nobody"});

    // The placeholder is a closed box whose faces wind outwards.
    const auto& box = *ModelMeshes::Placeholder();
    const auto tris = box.triangles();
    // 36 indices are 12 triangles, two for each of the six sides.
    ASSERT_EQ(tris.size(), 36u);
    const glm::vec3 centre = box.bounds().center;
    for (size_t t = 0; t < tris.size(); t += 3) {
        glm::vec3 a = box.vertices[tris[t]], b = box.vertices[tris[t + 1]], c = box.vertices[tris[t + 2]];
        // The cross product gives the normal that follows from the winding. Its dot product with
        // the way from the box centre to the triangle's middle is positive only when that normal
        // points outwards.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f) << t;
    }

    Resources::SetInstallFolder(oldInstall);
    MeshAssets::Clear();
    std::filesystem::remove_all(install);
}

}  // namespace
