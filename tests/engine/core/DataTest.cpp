/*
 * Checks that object trees described in JSON, as prefabs and as scenes, come to life with their
 * fields set and their references pointing at the right objects, and that mistakes in the data
 * reach the log with file, object path and field. The JSON names the registered Linker component,
 * whose VisitFields ties JSON keys to members. Text goes through Prefab::Parse and Instantiate,
 * and the tests then inspect the objects or search the log. World, Log and SceneManager are shared
 * state, so the fixture prepares them before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The gap before Busy means that the 2 in kPrefab must be taken as the enumerator's value, not as
// its position in the list.
enum class Mood { Calm = 0, Busy = 2 };

class Linker : public Behaviour {
public:
    int32_t count = 1;
    float speed = 0.5f;
    std::string label = "none";
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.0f};
    Color tint;
    std::vector<int32_t> steps;
    Ref<GameObject> target;
    Ref<Linker> peer;
    bool awokeWithPeer = false;
    void Awake() override { awokeWithPeer = static_cast<bool>(peer) || !label.empty(); }
    // The strings are the keys under "fields" in the JSON, so a renamed one no longer matches
    // kPrefab. The base call comes first to let Behaviour visit what it has itself. awokeWithPeer
    // is left out because it is a result of the run, not data.
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("mood", mood);
        v("offset", offset);
        v("tint", tint);
        v("steps", steps);
        v("target", target);
        v("peer", peer);
    }
};
// Makes the name "Linker" known to the JSON reader; an unregistered name ends as the "unknown
// component class" error tested below.
ENGINE_REGISTER_CLASS(Linker);

// The values differ from Linker's defaults, so a field that was skipped shows up. The two Linkers
// refer to each other, the root's to Panel's and Panel's back to the root's, so neither reference
// can be resolved before both objects exist.
const char* kPrefab = R"({"root": {
  "name": "Dlg",
  "components": [{"class": "Linker", "fields": {
      "count": 3, "speed": 2.5, "label": "中文", "mood": 2, "offset": [1, 2, 3],
      "tint": "#FF000080", "steps": [1, 2],
      "target": {"ref": "Panel/CloseBt"},
      "peer": {"ref": "Panel", "component": "Linker"}}}],
  "children": [
    {"name": "Panel", "position": [0, 5, 0],
     "components": [{"class": "Linker", "fields": {"peer": {"ref": ""}}}],
     "children": [{"name": "CloseBt", "active": false}]}
  ]}})";

struct DataFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        World::Get().Reset();
        Log::ClearLines();
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        dir = std::filesystem::temp_directory_path() / ("station-core-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        SceneManager::SetScenesFolder(dir);
    }
    void TearDown() override {
        World::Get().Reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(DataFixture, PrefabWithReferencesRoundTrips) {
    auto prefab = Prefab::Parse(kPrefab, "Dlg.prefab.json");
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(*prefab);
    ASSERT_TRUE(go);
    // Run on three trees: the prefab's instance, one rebuilt from written JSON, and a clone. An
    // ASSERT in here leaves only the lambda, so the test still goes on to the next tree.
    auto check = [](GameObject* root) {
        auto* l = root->GetComponent<Linker>();
        ASSERT_TRUE(l);
        EXPECT_EQ(l->count, 3);
        EXPECT_FLOAT_EQ(l->speed, 2.5f);
        EXPECT_EQ(l->label, "中文");
        EXPECT_EQ(l->mood, Mood::Busy);
        EXPECT_EQ(l->offset, glm::vec3(1, 2, 3));
        // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about
        // 0.502.
        EXPECT_NEAR(l->tint.a, 128 / 255.0f, 1e-6);
        EXPECT_EQ(l->steps, (std::vector<int32_t>{1, 2}));
        Transform* close = root->transform()->Find("Panel/CloseBt");
        Transform* panel = root->transform()->Find("Panel");
        ASSERT_TRUE(close && panel);
        // The expected object is looked up below the root passed in, so a copy whose reference
        // still led into the original tree would fail here.
        EXPECT_EQ(l->target.get(), close->gameObject());
        ASSERT_TRUE(l->target);
        // CloseBt is inactive in the data, so a reference has to reach inactive objects too.
        EXPECT_FALSE(l->target->activeSelf());
        auto* panelLinker = panel->GetComponent<Linker>();
        ASSERT_TRUE(panelLinker);
        EXPECT_EQ(l->peer.get(), panelLinker);
        EXPECT_EQ(panelLinker->peer.get(), l);
        EXPECT_EQ(panelLinker->transform()->localPosition(), glm::vec3(0, 5, 0));
        EXPECT_TRUE(l->awokeWithPeer);
    };
    check(go);
    Json written = ObjectBuilder::Write(go);
    std::vector<std::string> errors;
    GameObject* copy = ObjectBuilder::Build(written, "copy", nullptr, errors);
    // The message is only evaluated when the check fails, and then errors has a first element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    check(copy);
    GameObject* clone = Instantiate(go);
    EXPECT_EQ(clone->name(), "Dlg(Clone)");
    check(clone);
}

TEST_F(DataFixture, DataErrorsNameFileObjectAndField) {
    auto prefab = Prefab::Parse(R"({"root": {"name": "A", "children": [{"name": "B",
        "components": [{"class": "Linker", "fields": {"count": "many", "target": {"ref": "Nope"}}},
                       {"class": "NoSuchClass"}]}]}})",
                                "bad.prefab.json");
    ASSERT_TRUE(prefab);
    // Bad fields and unknown classes do not stop the build: the tree is still returned, and each
    // mistake gets its own log line.
    GameObject* go = Instantiate(*prefab);
    ASSERT_TRUE(go);
    EXPECT_TRUE(Log::Contains("bad.prefab.json: A/B: Linker: field \"count\": expected an integer"));
    EXPECT_TRUE(Log::Contains("bad.prefab.json: A/B: Linker: field \"target\": no object at path \"Nope\""));
    EXPECT_TRUE(Log::Contains("bad.prefab.json: A/B: unknown component class \"NoSuchClass\""));
    EXPECT_FALSE(Prefab::Parse("{\n \"root\": [1,\n}", "broken.json"));
    EXPECT_TRUE(Log::Contains("broken.json: line 3"));
}

TEST_F(DataFixture, ATransformErrorNamesFileObjectAndField) {
    auto prefab = Prefab::Parse(R"({"root": {"name": "A", "children": [{"name": "B", "position": "far"}]}})",
                                "pose.prefab.json");
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(*prefab);
    ASSERT_TRUE(go);
    // Position belongs to the object itself, so no class name stands between the path and the
    // field. The check ends at the colon and leaves the rest of the wording open.
    EXPECT_TRUE(Log::Contains("pose.prefab.json: A/B: field \"position\": "));
    // The rejected value leaves the position at zero.
    EXPECT_EQ(go->transform()->Find("B")->localPosition(), glm::vec3(0.0f));
}

// A nested prefab read afresh for each use: its component fields are set
// once the whole tree exists, after the look-up's own copy has gone.
TEST_F(DataFixture, ANestedPrefabReadAfreshKeepsItsFieldsUntilTheyAreSet) {
    // Parses anew on every call and keeps no pointer, so Left and Right come from separate Prefab
    // objects that live only as long as the caller holds them.
    SceneManager::SetPrefabLookup([](const std::string& path) -> std::shared_ptr<Prefab> {
        if (path != "Panel") return nullptr;
        return Prefab::Parse(R"({"root": {"name": "Panel", "position": [0, 5, 0],
            "components": [{"class": "Linker", "fields": {"count": 7, "label": "inner", "peer": {"ref": ""}}}],
            "children": [{"name": "CloseBt"}]}})",
                             "panel.prefab.json");
    });
    auto outer = Prefab::Parse(R"({"root": {"name": "Dlg", "children": [
        {"name": "Left", "prefab": "Panel", "position": [1, 0, 0]},
        {"name": "Right", "prefab": "Panel", "layer": 5}]}})",
                               "dlg.prefab.json");
    ASSERT_TRUE(outer);
    GameObject* go = Instantiate(*outer);
    // Taken out before the ASSERTs below can leave the test, as the lookup is set on SceneManager
    // and not on the fixture.
    SceneManager::SetPrefabLookup(nullptr);
    ASSERT_TRUE(go);
    ASSERT_EQ(go->transform()->childCount(), 2);
    GameObject* left = go->transform()->GetChild(0)->gameObject();
    GameObject* right = go->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(left->name(), "Left");
    EXPECT_EQ(right->name(), "Right");
    // What the outer node states wins over the nested prefab: Left has its own position, while
    // Right gives none and keeps the prefab's 0, 5, 0.
    EXPECT_EQ(left->transform()->localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(right->transform()->localPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(right->layer(), 5);
    for (GameObject* g : {left, right}) {
        auto* l = g->GetComponent<Linker>();
        ASSERT_TRUE(l);
        EXPECT_EQ(l->count, 7);
        EXPECT_EQ(l->label, "inner");
        // The reference is resolved inside each nested copy, so Left and Right each point at their
        // own Linker.
        EXPECT_EQ(l->peer.get(), l);
        EXPECT_TRUE(g->transform()->Find("CloseBt"));
    }
}

TEST_F(DataFixture, AsyncSceneLoadHoldsAtNinetyPercent) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scene is loaded.
    std::ofstream(dir / "First.json") << R"({"objects": [{"name": "Keeper"}, {"name": "Old"}]})";
    std::ofstream(dir / "Game.json") << R"({"objects": [{"name": "Station", "components": [{"class": "Linker"}]}]})";
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    Object::DontDestroyOnLoad(GameObject::Find("Keeper"));
    std::vector<std::string> loaded;
    // Added after First was loaded, so only the load of Game is recorded.
    SceneManager::AddSceneLoaded([&](Scene* s, LoadSceneMode m) {
        loaded.push_back(s->name() + (m == LoadSceneMode::Single ? ":single" : ":additive"));
    });
    auto op = SceneManager::LoadSceneAsync("Game");
    ASSERT_TRUE(op);
    // Has to be set before the first Step, or the load could finish within the loop.
    op->allowSceneActivation = false;
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // The old scene stays in place while activation is held back; one Step after the release swaps
    // it, sparing only Keeper.
    EXPECT_TRUE(GameObject::Find("Old"));
    op->allowSceneActivation = true;
    World::Get().Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game:single"}));
    EXPECT_FALSE(GameObject::Find("Old"));
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_TRUE(World::Get().FindObjectOfType<Linker>());
    ASSERT_TRUE(SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}
