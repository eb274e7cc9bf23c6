#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshIO.h"
#include "engine/mesh/Renderer.h"
#include "tests/common/SameMesh.h"

using namespace engine;

namespace {

// A unit cube: 8 corners, 12 triangles.
std::shared_ptr<Mesh> Cube(const std::string& name = "cube") {
    auto m = std::make_shared<Mesh>(name);
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return m;
}

std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>("quad");
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    m->normals.assign(4, glm::vec3(0, 1, 0));
    m->SetTriangles({0, 2, 1, 1, 2, 3});
    return m;
}

TEST(MeshTest, CombineWithMatricesAndMergedSubMeshes) {
    auto cube = Cube();
    auto quad = Quad();
    glm::mat4 up = glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0));
    glm::mat4 turned = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)) *
                       glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
    Mesh merged;
    merged.CombineMeshes({{cube, 0, up}, {quad, 0, turned}, {cube, 0, glm::mat4(1.0f)}});
    EXPECT_EQ(merged.vertexCount(), 20);
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.triangleCount(), 26);
    EXPECT_EQ(merged.GetTriangles(0)[36], 8);  // the quad's indices follow the first cube's vertices
    // The quad turned about z stands in x = 5, from y 0 to 1.
    EXPECT_NEAR(merged.bounds().min().y, -0.5f, 1e-5f);
    EXPECT_NEAR(merged.bounds().max().y, 3.5f, 1e-5f);
    EXPECT_NEAR(merged.bounds().max().x, 5.0f, 1e-5f);
    EXPECT_NEAR(merged.normals[8].x, -1.0f, 1e-5f);  // normals turn with the matrix
    // Streams only some sources have are filled in.
    EXPECT_EQ(merged.normals.size(), 20u);

    Mesh split;
    split.CombineMeshes({{cube, 0, up}, {quad, 0, turned}}, false, false);
    EXPECT_EQ(split.subMeshCount(), 2);
    EXPECT_EQ(split.GetTriangles(1), (std::vector<int32_t>{8, 10, 9, 9, 10, 11}));
    EXPECT_NEAR(split.bounds().max().y, 0.5f, 1e-5f);  // no matrices

    Mesh none;
    none.CombineMeshes({}, false, false);
    EXPECT_EQ(none.vertexCount(), 0);
    EXPECT_EQ(none.subMeshCount(), 0);
}

// A merge worked out one vertex at a time with glm's own products.
Mesh MergedVertexByVertex(const std::vector<CombineInstance>& in, bool merge, bool useMatrices) {
    bool anyNormals = false, anyUv = false, anyColors = false;
    for (const auto& ci : in)
        if (ci.mesh) {
            anyNormals |= !ci.mesh->normals.empty();
            anyUv |= !ci.mesh->uv.empty();
            anyColors |= !ci.mesh->colors.empty();
        }
    Mesh out;
    std::vector<std::vector<int32_t>> subs(merge ? 1 : 0);
    for (const auto& ci : in) {
        if (!merge) subs.emplace_back();
        if (!ci.mesh) continue;
        const Mesh& m = *ci.mesh;
        const auto base = static_cast<int32_t>(out.vertices.size());
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(ci.transform)));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out.vertices.push_back(useMatrices ? glm::vec3(ci.transform * glm::vec4(m.vertices[i], 1.0f)) : m.vertices[i]);
            if (anyNormals) {
                glm::vec3 n(0.0f);  // a missing normal stays zero, whatever the matrix
                if (i < m.normals.size()) {
                    n = useMatrices ? nm * m.normals[i] : m.normals[i];
                    const float len = glm::length(n);
                    if (useMatrices && len > 1e-12f) n = n / len;
                }
                out.normals.push_back(n);
            }
            if (anyUv) out.uv.push_back(i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f));
            if (anyColors) out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color::white());
        }
        for (int32_t t : m.GetTriangles(ci.subMeshIndex)) subs.back().push_back(t + base);
    }
    for (size_t s = 0; s < subs.size(); ++s) out.SetTriangles(subs[s], static_cast<int32_t>(s));
    out.RecalculateBounds();
    return out;
}

// Many parts, more distinct rotations than a merge keeps at hand and met
// again out of order, zeros of both signs, mirrored and flattened scales,
// streams only some meshes have, a second sub-mesh, a missing one and a
// missing mesh: every mode gives glm's answer to the bit.
TEST(MeshTest, AMergeIsGlmsProductsVertexByVertex) {
    auto lit = Quad();
    lit->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    auto painted = Cube("painted");
    for (int i = 0; i < 8; ++i) painted->colors.push_back({0.1f * i, 0.5f, 1.0f - 0.1f * i, 1.0f});
    auto two = Cube("two");
    two->RecalculateNormals();
    two->SetTriangles({7, 6, 5}, 1);
    const float z = -0.0f;
    const std::vector<glm::quat> turns = {
        {1, 0, 0, 0}, {1, z, z, z}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
        glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)),
        glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3))), {0, 1, z, 0}, {0.5f, -0.5f, 0.5f, z},
        glm::angleAxis(2.0f, glm::vec3(1, 0, 0)), glm::angleAxis(-1.0f, glm::vec3(0, 0, 1)), {z, z, 1, 0},
        glm::angleAxis(1.234f, glm::normalize(glm::vec3(-1, 0.5f, 2))),
    };
    const std::vector<glm::vec3> scales = {{1, 1, 1}, {-1, 1, 1}, {2, 0.5f, 3}, {1, 0, 1}, {z, 1, 1}};
    std::vector<CombineInstance> parts;
    for (int i = 0; i < 48; ++i) {
        const std::shared_ptr<Mesh> meshes[] = {lit, painted, two, Cube()};
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(i * 0.37f, z, -i * 1.5f)) *
                            glm::toMat4(turns[static_cast<size_t>(i * 5) % turns.size()]) *
                            glm::scale(glm::mat4(1.0f), scales[static_cast<size_t>(i) % scales.size()]);
        parts.push_back({meshes[i % 4], i % 4 == 2 && i % 8 == 2 ? 1 : 0, m});
    }
    // Matrices alike but for one column's sign, one after the other.
    for (const glm::vec3& mirror : {glm::vec3(-1, 1, 1), glm::vec3(1, -1, 1), glm::vec3(1, 1, -1)})
        for (const glm::vec3& scale : {glm::vec3(1.0f), mirror})
            parts.push_back({two, 0, glm::toMat4(turns[5]) * glm::scale(glm::mat4(1.0f), scale)});
    parts[13].mesh = nullptr;
    parts[20].subMeshIndex = 5;
    for (bool merge : {true, false})
        for (bool useMatrices : {true, false}) {
            Mesh got;
            got.CombineMeshes(parts, merge, useMatrices);
            meshtest::ExpectSameMesh(MergedVertexByVertex(parts, merge, useMatrices), got,
                                     std::string(merge ? "merged" : "split") + (useMatrices ? ", matrices" : ""));
        }
}

TEST(MeshTest, BoundsEncapsulateContainAndIntersect) {
    Bounds b;  // starts as a point at the origin
    b.Encapsulate(glm::vec3(2, 1, -1));
    EXPECT_EQ(b.min(), glm::vec3(0, 0, -1));
    EXPECT_EQ(b.max(), glm::vec3(2, 1, 0));
    EXPECT_TRUE(b.Contains({2, 1, 0}));
    EXPECT_FALSE(b.Contains({2.01f, 1, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({3, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({3.1f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -5}), glm::vec3(2, 0.5f, -1));
}

TEST(MeshTest, RecalculateNormalsOfAFlatQuad) {
    auto q = Quad();
    q->normals.clear();
    q->RecalculateNormals();
    ASSERT_EQ(q->normals.size(), 4u);
    for (auto& n : q->normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}

TEST(MeshTest, ObjOfACube) {
    std::ostringstream out;
    MeshIO::WriteObj(*Cube(), out, {"Metal"});
    std::string text = out.str();
    std::istringstream in(text);
    std::string line;
    int v = 0, f = 0, vn = 0;
    std::vector<std::string> faces;
    while (std::getline(in, line)) {
        if (line.rfind("v ", 0) == 0) ++v;
        if (line.rfind("vn ", 0) == 0) ++vn;
        if (line.rfind("f ", 0) == 0) faces.push_back(line), ++f;
    }
    EXPECT_EQ(v, 8);
    EXPECT_EQ(vn, 0);
    EXPECT_EQ(f, 12);
    EXPECT_EQ(faces.front(), "f 1 3 2");
    EXPECT_NE(text.find("o cube\n"), std::string::npos);
    EXPECT_NE(text.find("v 0.5 0.5 0.5\n"), std::string::npos);
    EXPECT_NE(text.find("g cube_0\nusemtl Metal\n"), std::string::npos);

    std::ostringstream withNormals;
    MeshIO::WriteObj(*Quad(), withNormals);
    EXPECT_NE(withNormals.str().find("f 1//1 3//3 2//2\n"), std::string::npos);
}

TEST(MeshTest, MeshFilesRoundTripAndBadDataNamesTheKey) {
    auto dir = std::filesystem::temp_directory_path() / ("station_mesh_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    auto cube = Cube();
    cube->SetSubMeshCount(2);
    cube->SetTriangles({0, 1, 2}, 1);
    ASSERT_TRUE(MeshIO::SaveFile(*cube, dir / "cube.json", error)) << error;
    auto back = MeshIO::LoadFile(dir / "cube.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->vertices, cube->vertices);
    EXPECT_EQ(back->subMeshCount(), 2);
    EXPECT_EQ(back->GetTriangles(1), (std::vector<int32_t>{0, 1, 2}));

    struct Bad {
        const char* json;
        const char* part;
    };
    const Bad bad[] = {
        {R"({"vertices": [[0, 0, 0], [1, 0]]})", "\"vertices\"[1]"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "not whole triangles"},
        {R"({"vertices": [[0, 0, 0]], "subMeshes": [[0, 0, 3]]})", "\"subMeshes[0]\"[2]"},
        {R"({"vertices": [[0, 0, 0]], "uv": [[0, 0], [1, 1]]})", "\"uv\": 2 entries for 1 vertices"},
        {R"({"normals": []})", "\"vertices\" is missing"},
    };
    for (const Bad& b : bad) {
        std::ofstream(dir / "bad.json") << b.json;
        EXPECT_FALSE(MeshIO::LoadFile(dir / "bad.json", error));
        EXPECT_NE(error.find((dir / "bad.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(b.part), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(MeshTest, MaterialPropertiesAndOwnCopies) {
    auto mat = Material::FromJson(Json::parse(
        R"({"name": "Glow", "shader": "Custom/Glow", "floats": {"_DisVal": 0.25}, "colors": {"_Color": "#FF000080"},
            "textures": {"_MainTex": "Textures/glow"}})"));
    EXPECT_EQ(mat->shader(), "Custom/Glow");
    EXPECT_FLOAT_EQ(mat->GetFloat("_DisVal"), 0.25f);
    EXPECT_TRUE(mat->HasProperty("_MainTex"));
    EXPECT_FALSE(mat->HasProperty("_Brightness"));
    EXPECT_EQ(mat->mainTexture(), "Textures/glow");
    EXPECT_NEAR(mat->color().a, 128 / 255.0f, 1e-6f);
    auto back = Material::FromJson(mat->ToJson());
    EXPECT_EQ(back->Colors(), mat->Colors());
    EXPECT_THROW(Material::FromJson(Json::parse(R"({"floats": {"_X": "a"}})")), FieldError);

    World::Get().Reset();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(mat);
    rb->SetSharedMaterial(mat);
    ra->material()->SetColor(Color::green());
    EXPECT_EQ(ra->material()->color(), Color::green());
    EXPECT_EQ(rb->sharedMaterial(), mat);
    EXPECT_NEAR(mat->color().r, 1.0f, 1e-6f);
    World::Get().Reset();
}

TEST(MeshTest, RenderersSharingAMaterialListChangeOnlyTheirOwn) {
    World::Get().Reset();
    auto mat = [](const char* name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return m;
    };
    auto a = mat("a"), b = mat("b"), x = mat("x"), y = mat("y");
    auto make = [](const std::string& name) { return GameObject::Create(name)->AddComponent<MeshRenderer>(); };
    auto names = [](const Renderer* r) {
        std::string out;
        for (const auto& m : r->sharedMaterials()) out += (m ? m->name : std::string("-")) + ";";
        return out;
    };
    MeshRenderer* original = make("Original");
    original->SetSharedMaterials({a, b});
    std::vector<MeshRenderer*> copies;
    for (int i = 0; i < 4; ++i) {
        copies.push_back(make("Copy" + std::to_string(i)));
        copies.back()->ShareMaterials(*original);
        EXPECT_EQ(names(copies.back()), "a;b;");
    }
    // Putting a material first reaches no other holder of the list.
    copies[0]->SetSharedMaterial(x);
    copies[1]->SetSharedMaterial(x);
    EXPECT_EQ(names(copies[0]), "x;b;");
    EXPECT_EQ(names(copies[1]), "x;b;");
    EXPECT_EQ(names(original), "a;b;");
    EXPECT_EQ(names(copies[2]), "a;b;");
    // Nor does replacing the whole list, or changing the original.
    copies[0]->SetSharedMaterials({y});
    EXPECT_EQ(names(copies[0]), "y;");
    EXPECT_EQ(names(copies[1]), "x;b;");
    original->SetSharedMaterial(y);
    EXPECT_EQ(names(original), "y;b;");
    EXPECT_EQ(names(copies[2]), "a;b;");
    copies[3]->ShareMaterials(*copies[1]);
    // An own copy is this renderer's alone, and a new list forgets it.
    const auto own = copies[1]->material();
    EXPECT_EQ(own->name, "x (Instance)");
    EXPECT_EQ(names(copies[3]), "x;b;");
    EXPECT_EQ(copies[1]->material(), own);
    EXPECT_EQ(copies[1]->materials()[1]->name, "b (Instance)");
    EXPECT_EQ(names(copies[3]), "x;b;");
    EXPECT_EQ(copies[3]->material()->name, "x (Instance)");
    EXPECT_NE(copies[3]->material(), own);
    copies[1]->SetSharedMaterial(x);
    EXPECT_EQ(names(copies[1]), "x;b (Instance);");
    EXPECT_NE(copies[1]->material(), own);
    // A renderer taking another's list does not own its copies.
    copies[2]->ShareMaterials(*copies[1]);
    EXPECT_EQ(copies[2]->material()->name, "x (Instance) (Instance)");
    EXPECT_EQ(names(copies[1]), "x (Instance);b (Instance);");
    EXPECT_EQ(copies[1]->materials()[1]->name, "b (Instance)");
    EXPECT_EQ(x->name, "x");
    World::Get().Reset();
}

TEST(MeshTest, ComponentsReferenceAssetsByPathAndCopiesShareThem) {
    World::Get().Reset();
    MeshAssets::AddMesh("Meshes/cube", Cube());
    auto mat = std::make_shared<Material>();
    mat->name = "Stone";
    MeshAssets::AddMaterial("Materials/stone", mat);
    auto prefab = Prefab::Parse(R"({"root": {"name": "Block", "components": [
        {"class": "MeshFilter", "fields": {"mesh": "Meshes/cube"}},
        {"class": "MeshRenderer", "fields": {"materials": ["Materials/stone"]}}]}})", "block.json");
    ASSERT_TRUE(prefab);
    GameObject* block = Instantiate(*prefab);
    ASSERT_TRUE(block);
    auto* filter = block->GetComponent<MeshFilter>();
    auto* renderer = block->GetComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(filter->sharedMesh(), MeshAssets::LoadMesh("Meshes/cube"));
    EXPECT_EQ(renderer->sharedMaterial(), mat);
    EXPECT_NEAR(renderer->bounds().max().x, 0.5f, 1e-6f);

    // A mesh made at run time survives a copy of its object.
    auto made = Quad();
    filter->SetSharedMesh(made);
    GameObject* copy = Instantiate(block);
    ASSERT_TRUE(copy && copy->GetComponent<MeshFilter>());
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), made);
    // The filter's own copy leaves the shared mesh alone.
    filter->mesh()->vertices.clear();
    EXPECT_EQ(made->vertexCount(), 4);

    Log::ClearLines();
    auto broken = Prefab::Parse(R"({"root": {"name": "Broken", "components": [
        {"class": "MeshFilter", "fields": {"mesh": "Meshes/none"}}]}})", "broken.json");
    Instantiate(*broken);
    EXPECT_TRUE(Log::Contains("broken.json"));
    EXPECT_TRUE(Log::Contains("Meshes/none"));
    MeshAssets::Clear();
    World::Get().Reset();
}

}  // namespace
