/*
 * Checks the renderer components and the material data they draw with, mostly by building objects
 * from prefab JSON or by hand, copying them and reading the values back. The fixture gives each
 * test an empty world, while meshes, shaders and log lines live in shared static stores that the
 * tests fill and clear themselves. Copies made with Instantiate serve as the proof that a setting
 * belongs to the component's data and is not lost on cloning.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/mesh/LineRenderer.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"
#include "engine/mesh/SpriteRenderer.h"

using namespace engine;

namespace {

struct RendererFixture : ::testing::Test {
    void SetUp() override { World::Get().Reset(); }
    // The mesh store is reached through static calls and is not part of the world, so it needs its
    // own clearing or a mesh added here would still be there for the next test.
    void TearDown() override {
        MeshAssets::Clear();
        World::Get().Reset();
    }
};

TEST_F(RendererFixture, SkinnedMeshRenderersAreFoundApartFromMeshRenderers) {
    auto mesh = std::make_shared<Mesh>("body");
    mesh->vertices = {{-1, 0, 0}, {1, 2, 0}, {0, 0, 1}};
    mesh->SetTriangles({0, 1, 2});
    // The mesh is registered before the prefab is instantiated, because the components name it by
    // the path "Meshes/body".
    MeshAssets::AddMesh("Meshes/body", mesh);
    auto prefab = Prefab::Parse(R"({"root": {"name": "Model", "children": [
        {"name": "Floor", "components": [{"class": "MeshFilter", "fields": {"mesh": "Meshes/body"}},
                                         {"class": "MeshRenderer"}]},
        {"name": "Wall", "components": [{"class": "MeshRenderer"}]},
        {"name": "Worker", "position": [10, 0, 0],
         "components": [{"class": "SkinnedMeshRenderer", "fields": {"mesh": "Meshes/body"}}]}]}})",
                                "model.json");
    ASSERT_TRUE(prefab);
    GameObject* model = Instantiate(*prefab);
    // Floor and Wall count here, Worker does not: a skinned renderer is no MeshRenderer, though
    // the search for the base Renderer below finds all three.
    EXPECT_EQ(model->GetComponentsInChildren<MeshRenderer>().size(), 2u);
    auto skinned = model->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_EQ(skinned[0]->sharedMesh(), mesh);
    EXPECT_EQ(model->GetComponentsInChildren<Renderer>().size(), 3u);
    // The mesh's own box, through the object's place.
    EXPECT_EQ(skinned[0]->bounds().min(), glm::vec3(9, 0, 0));
    // The vertices span x -1..1, y 0..2 and z 0..1. Worker stands at x = 10, which makes the world
    // box 9..11 in x and leaves y and z as they are.
    EXPECT_EQ(skinned[0]->bounds().max(), glm::vec3(11, 2, 1));
    // Bounds takes a centre and a full size, so size 4 reaches 2 to each side. With the object at
    // x = 10 the copy's upper corner is (12, 2, 2), which shows that both the override and the
    // position were cloned.
    skinned[0]->SetLocalBounds(Bounds(glm::vec3(0), glm::vec3(4)));
    EXPECT_EQ(Instantiate(skinned[0]->gameObject())->GetComponent<SkinnedMeshRenderer>()->bounds().max(),
              glm::vec3(12, 2, 2));
}

TEST_F(RendererFixture, LinePointsInWorldOrLocalSpace) {
    GameObject* go = GameObject::Create("beam");
    go->transform()->SetPosition({0, 5, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {3, 0, 4});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(3, 0, 4));
    EXPECT_EQ(line->WorldPosition(1), glm::vec3(3, 0, 4));
    // The stored points do not change, only how they are read: as local points they gain the
    // object's height of 5, so (3, 0, 4) becomes (3, 5, 4).
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(1), glm::vec3(3, 5, 4));

    Log::ClearLines();
    // With two points the valid indices are 0 and 1. Index 2 is logged and refused, and the line
    // does not grow to fit it.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(Log::Contains("index 2 outside 0..1"));
    EXPECT_EQ(line->positionCount(), 2);

    line->SetWidth(0.1f);
    line->startColor = Color::red();
    GameObject* copy = Instantiate(go);
    auto* c = copy->GetComponent<LineRenderer>();
    EXPECT_EQ(c->GetPositions(), line->GetPositions());
    EXPECT_FALSE(c->useWorldSpace);
    EXPECT_FLOAT_EQ(c->endWidth, 0.1f);
    EXPECT_EQ(c->startColor, Color::red());
}

TEST_F(RendererFixture, MaterialTextureOffsetsScalesAndPropertyIds) {
    Material m("Custom/Arrow");
    EXPECT_EQ(m.mainTextureOffset(), glm::vec2(0));
    EXPECT_EQ(m.mainTextureScale(), glm::vec2(1));
    m.SetMainTextureOffset({0, 100});
    m.SetTextureScale("_MainTex", {1, 2});
    // The same name gives the same id each time, and a value set by id can be read by name and the
    // other way round.
    const int32_t dis = Shader::PropertyToID("_DisVal");
    EXPECT_EQ(Shader::PropertyToID("_DisVal"), dis);
    EXPECT_NE(Shader::PropertyToID("_Color"), dis);
    EXPECT_EQ(Shader::PropertyName(dis), "_DisVal");
    m.SetFloat(dis, 1.01f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DisVal"), 1.01f);
    EXPECT_TRUE(m.HasProperty(dis));

    auto back = Material::FromJson(m.ToJson());
    EXPECT_EQ(back->mainTextureOffset(), glm::vec2(0, 100));
    EXPECT_EQ(back->GetTextureScale("_MainTex"), glm::vec2(1, 2));
    EXPECT_FLOAT_EQ(back->GetFloat(dis), 1.01f);
    // A texture scale must be a pair of numbers; text in its place throws and is not replaced by a
    // default.
    EXPECT_THROW(Material::FromJson(Json::parse(R"({"textureScales": {"_MainTex": "big"}})")), FieldError);

    EXPECT_TRUE(Shader::Find("Custom/Arrow")->isSupported());
    Shader::Register("Hidden/Outline", false);
    EXPECT_FALSE(Shader::Find("Hidden/Outline")->isSupported());
    EXPECT_EQ(Shader::Find(""), nullptr);
    // Registered shaders sit in a static library that the fixture does not clear, so the test
    // empties it itself.
    Shader::ClearLibrary();
}

TEST_F(RendererFixture, SpriteAndTextMeshFromData) {
    auto prefab = Prefab::Parse(R"({"root": {"name": "Uptext", "components": [
        {"class": "SpriteRenderer", "fields": {"sprite": "Sprites/star", "flipX": true, "sortingOrder": 3}},
        {"class": "TextMesh", "fields": {"text": "+5", "fontSize": 40, "anchor": "MiddleCenter"}}]}})",
                                "uptext.json");
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(*prefab);
    auto* s = go->GetComponent<SpriteRenderer>();
    EXPECT_EQ(s->sprite, "Sprites/star");
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->sortingOrder, 3);
    auto* t = go->GetComponent<TextMesh>();
    EXPECT_EQ(t->text, "+5");
    EXPECT_EQ(t->anchor, TextAnchor3D::MiddleCenter);
}

}  // namespace
