/*
 * Builds small scenes, walks them for one camera and checks the draw list that comes out: what is
 * left out, in which order the rest stands, and which values reach each item. The last test goes
 * one level up and renders through a backend that records commands, so that camera lists and blits
 * can be checked in sequence. The world, the screen size and the backend are shared by the whole
 * process, so the fixture resets the first two before each test and drops the backend after it.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/SceneWalk.h"
#include "engine/input/Screen.h"
#include "engine/mesh/LineRenderer.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/ModelMeshes.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderHooks.h"

using namespace engine;

namespace {

struct SceneWalkFixture : ::testing::Test {
    Camera* cam = nullptr;
    void SetUp() override {
        World::Get().Reset();
        Screen::Reset();
        Screen::SetResolution(640, 360);
        GameObject* go = GameObject::Create("Main Camera");
        // The camera stays where it was created, at the origin, and the scenes rely on it looking
        // along +z.
        cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60);
    }
    void TearDown() override {
        // The recorder is a local of its test. If a failed ASSERT leaves the test early, the
        // backend pointer would go on naming a destroyed object until this line clears it.
        Graphics::SetBackend(nullptr);
        World::Get().Reset();
    }
    // A box two units high at `pos` (each box at a place of its own) with one material.
    static GameObject* Box(const std::string& name, const glm::vec3& pos, const Color& color,
                           std::optional<float> dissolve = std::nullopt) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        // All boxes share one mesh, so the mesh cannot tell drawn items apart; their places do.
        go->AddComponent<MeshFilter>()->SetSharedMesh(ModelMeshes::Placeholder());
        auto m = std::make_shared<Material>("Station/Building");
        m->SetColor(color);
        // Without a given value the property is left unset, so most boxes also test the walk's
        // default.
        if (dissolve) m->SetFloat("_DisVal", *dissolve);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    // Turns draw items back into object names, in draw order, by looking for the object whose
    // world matrix equals the item's exactly. Two boxes at one place would both be listed for each
    // of their items.
    static std::vector<std::string> Names(const std::vector<DrawMesh>& items) {
        std::vector<std::string> out;
        for (const auto& d : items) {
            for (GameObject* go : World::Get().AllObjects())
                if (go && go->GetComponent<MeshFilter>() && go->transform()->localToWorldMatrix() == d.model)
                    out.push_back(go->name());
        }
        return out;
    }
};

TEST_F(SceneWalkFixture, MeshesAreCulledLayeredAndSortedWithTheirMaterialValues) {
    Box("near", {0, 0, 10}, Color::red());
    Box("far", {1, 0, 30}, Color::white());
    Box("behind", {0, 0, -10}, Color::white());
    // At 10 units deep a 60 degree view reaches about ten units to the side at most, so 200 is far
    // outside.
    Box("aside", {200, 0, 10}, Color::white());
    // An alpha of one half is what moves a box to the transparent list.
    Box("glassNear", {0, 0, 12}, {1, 1, 1, 0.5f});
    Box("glassFar", {0, 0, 20}, {1, 1, 1, 0.5f});
    Box("hiddenLayer", {0.5f, 0, 10}, Color::white())->SetLayer(9);
    Box("switchedOff", {-0.5f, 0, 10}, Color::white())->GetComponent<MeshRenderer>()->SetEnabled(false);
    Box("dissolving", {0, 0, 15}, Color::white(), 0.4f);
    // A dissolve value past 1 leaves nothing to see, so the box is expected in neither list, while
    // 0.4 is drawn and handed on.
    Box("notYetShown", {0.5f, 0, 15}, Color::white(), 1.01f);
    cam->SetCullingMask(~(1 << 9));

    CameraDrawList list = WalkScene(*cam, nullptr, false);
    // Opaque items run front to back, at depths 10, 15 and 30. Transparent ones run back to front,
    // 20 before 12, so that nearer glass blends over farther glass.
    EXPECT_EQ(Names(list.opaque), (std::vector<std::string>{"near", "dissolving", "far"}));
    EXPECT_EQ(Names(list.transparent), (std::vector<std::string>{"glassFar", "glassNear"}));
    EXPECT_EQ(list.opaque[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(list.opaque[1].dissolve, 0.4f);
    EXPECT_EQ(list.viewport, glm::ivec4(0, 0, 640, 360));
    EXPECT_EQ(list.target, nullptr);

    // Each sub-mesh with its material; one past the last takes the last.
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -1, 40});
    // A copy, because the placeholder mesh is shared with the boxes and the changes below would
    // alter them too.
    auto mesh = std::make_shared<Mesh>(*ModelMeshes::Placeholder());
    // Read before the sub-mesh count changes. The 36 indices are then dealt out as 12, or four
    // triangles, to each of three sub-meshes.
    const auto tris = mesh->triangles();
    mesh->SetSubMeshCount(3);
    for (int32_t s = 0; s < 3; ++s)
        mesh->SetTriangles(std::vector<int32_t>(tris.begin() + s * 12, tris.begin() + s * 12 + 12), s);
    floor->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto lid = std::make_shared<Material>(), wall = std::make_shared<Material>();
    lid->SetColor(Color::green());
    wall->SetColor(Color::red());
    // The tint multiplies the colour by channel: red (1, 0, 0) times (0.5, 1, 1) gives (0.5, 0,
    // 0). Two materials serve three sub-meshes, so this result is expected twice.
    wall->SetColor("_TintColor", {0.5f, 1, 1, 1});
    floor->AddComponent<MeshRenderer>()->SetSharedMaterials({lid, wall});
    list = WalkScene(*cam, nullptr, false);
    std::vector<glm::vec4> floorColors;
    for (const auto& d : list.opaque)
        if (d.mesh == mesh) floorColors.push_back(d.color);
    EXPECT_EQ(floorColors, (std::vector<glm::vec4>{{0, 1, 0, 1}, {0.5f, 0, 0, 1}, {0.5f, 0, 0, 1}}));

    // The layer the camera left out is drawn by one that takes it.
    cam->SetCullingMask(1 << 9);
    EXPECT_EQ(Names(WalkScene(*cam, nullptr, true).opaque), std::vector<std::string>{"hiddenLayer"});
}

TEST_F(SceneWalkFixture, OutlinesLinesParticlesAndTheBlurOfThePostStage) {
    GameObject* building = GameObject::Create("building");
    GameObject* part = Box("part", {0, 0, 10}, Color::white());
    part->transform()->SetParent(building->transform());
    Box("plain", {2, 0, 10}, Color::white());
    // The highlight sits on the parent, which has no mesh of its own, so the outline must come
    // down to the child's box and stay off the unrelated one.
    auto* h = building->AddComponent<HighlightEffect>();
    h->highlighted = true;
    h->outlineColor = Color::green();

    GameObject* lineObj = GameObject::Create("line");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
    line->startColor = Color::red();

    GameObject* fx = GameObject::Create("fx");
    fx->transform()->SetPosition({0, 0, 8});
    auto* ps = fx->AddComponent<ParticleSystem>();
    fx->AddComponent<ParticleSystemRenderer>();
    // No frame is stepped between here and the walk, so the particles expected below must exist
    // without one.
    ps->Play();

    cam->gameObject()->AddComponent<PostProcessStage>()->SetBlur(true);

    CameraDrawList list = WalkScene(*cam, nullptr, false);
    ASSERT_EQ(list.opaque.size(), 2u);
    for (const auto& d : list.opaque) {
        // Column 3 of the matrix is the position: the part stands at x 0 and the plain box at x 2.
        const bool isPart = d.model[3].x == 0;
        EXPECT_EQ(d.outlined, isPart);
        if (isPart) {
            EXPECT_EQ(d.outlineColor, glm::vec4(0, 1, 0, 1));
        }
    }
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].points.size(), 3u);
    EXPECT_EQ(list.lines[0].startColor, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(list.billboards.empty());
    for (const auto& b : list.billboards) EXPECT_GE(b.position.z, 8.0f - 1e-4f);  // sprayed forwards
    EXPECT_TRUE(list.postBlur);

    h->highlighted = false;
    // Clearing matters here, since merely ending the emission would leave living particles to be
    // drawn.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    list = WalkScene(*cam, nullptr, false);
    for (const auto& d : list.opaque) EXPECT_FALSE(d.outlined);
    EXPECT_TRUE(list.billboards.empty());
}

// Hands the camera's picture on through a material pass.
class PassOn : public Behaviour, public ImageEffect {
public:
    // A member, so that the address given to Blit stays valid as long as the component lives.
    Material material{"Hidden/GaussianBlur"};
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        Graphics::Blit(source, destination, &material, 1);
    }
};

TEST_F(SceneWalkFixture, TheRecorderKeepsCameraRendersAndBlitsInFrameOrder) {
    Box("near", {0, 0, 10}, Color::red());
    FrameRecorder recorder;
    Graphics::SetBackend(&recorder);

    cam->Render();  // no effects: the scene straight to the screen
    cam->gameObject()->AddComponent<PassOn>();
    cam->Render();  // into a picture of the screen's size, then through the effect
    Graphics::SetBackend(nullptr);
    cam->Render();  // nothing recorded without a backend

    std::vector<RenderCommand> frame = recorder.Take();
    EXPECT_TRUE(recorder.commands().empty());
    // One command from the direct render and two from the render with the effect, a camera list
    // and a blit; the render without a backend adds none.
    ASSERT_EQ(frame.size(), 3u);
    const auto* direct = std::get_if<CameraDrawList>(&frame[0]);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->target, nullptr);
    EXPECT_EQ(direct->opaque.size(), 1u);
    const auto* intoPicture = std::get_if<CameraDrawList>(&frame[1]);
    ASSERT_TRUE(intoPicture && intoPicture->target);
    EXPECT_EQ(intoPicture->viewport, glm::ivec4(0, 0, 640, 360));
    const auto* blit = std::get_if<BlitRecord>(&frame[2]);
    ASSERT_TRUE(blit);
    // The blit must read the very picture the camera drew into, and its null destination is the
    // screen.
    EXPECT_EQ(blit->source, intoPicture->target);
    EXPECT_EQ(blit->destination, nullptr);
    EXPECT_EQ(blit->pass, 1);
    ASSERT_TRUE(blit->material);
    EXPECT_EQ(blit->material->shader(), "Hidden/GaussianBlur");

    // The frame loop renders every camera; each frame's commands start afresh.
    Graphics::SetBackend(&recorder);
    World::Get().Step(1.0f / 60);
    // The number is read and not assumed, so only the step of one between frames is tested.
    const int64_t first = recorder.frame();
    ASSERT_EQ(recorder.commands().size(), 2u);
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(recorder.frame(), first + 1);
    // Still 2 and not 4: the second frame dropped the commands of the first, though nobody took
    // them.
    EXPECT_EQ(recorder.commands().size(), 2u);
}

}  // namespace
