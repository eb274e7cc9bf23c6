/*
 * Writes small asset files into a temporary folder and loads them back through bundles, Resources
 * and file requests. The bundle test packs source folders first, then follows the manifest from a
 * bundle to its dependency. The Resources tests write below the install folder and load by a path
 * without the file extension. Asynchronous requests complete during World::Step, so a test has to
 * step the world before reading their results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tools/bundles/BundlePacker.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as given, which the "\r\n" check on ResMap relies on. The
// temporary stream closes at the end of the statement, so the text is on disk before the next
// load.
void Write(const fs::path& f, const std::string& text) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << text;
}

// Loaded bundles and pending requests are shared by the whole process, so they are dropped before
// each test. The process id in the folder name keeps test runs going on at the same time apart. On
// the way out, bundles are unloaded before their files are removed.
struct AssetsFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        World::Get().Reset();
        AssetBundle::UnloadAllAssetBundles(true);
        AssetRequests::Clear();
        Log::ClearLines();
        dir = fs::temp_directory_path() / ("station-assets-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Resources::SetInstallFolder(dir / "install");
    }
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(true);
        World::Get().Reset();
        fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(AssetsFixture, BundleWithADependencyLoadsBoth) {
    Write(dir / "src/ui_noticedlg_prefab.assetbundle/UI/NoticeDlg.prefab.json",
          R"({"root": {"name": "NoticeDlg", "children": [{"name": "Text"}]}})");
    // The dependency is declared by bundle name in bundle.json, and the packer carries it into the
    // manifest read below.
    Write(dir / "src/ui_noticedlg_prefab.assetbundle/bundle.json", R"({"dependencies": ["atlas_common.assetbundle"]})");
    Write(dir / "src/atlas_common.assetbundle/Icons/Icon_Coin.sprite.json", R"({"width": 64, "height": 32})");
    Write(dir / "src/resmap_bytes.assetbundle/ResMap.bytes", "line one\r\nline two");
    auto packed = tools::PackBundles(dir / "src", dir / "out");
    ASSERT_TRUE(packed.ok) << packed.errors.front();

    // The manifest sits in a bundle of its own, named AssetBundles, next to the packed ones.
    auto manifestBundle = AssetBundle::LoadFromFile(dir / "out/AssetBundles");
    ASSERT_TRUE(manifestBundle);
    auto manifest = manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    auto deps = manifest->GetAllDependencies("ui_noticedlg_prefab.assetbundle");
    ASSERT_EQ(deps, (std::vector<std::string>{"atlas_common.assetbundle"}));

    auto dlg = AssetBundle::LoadFromFile(dir / "out/ui_noticedlg_prefab.assetbundle");
    auto atlas = AssetBundle::LoadFromFile(dir / "out" / deps[0]);
    ASSERT_TRUE(dlg && atlas);
    // Assets answer to different forms of their name: here the bare file name, below a folder path
    // with "Icons/Icon_Coin.sprite" and a name with its extension with "ResMap.bytes".
    auto prefab = dlg->LoadAsset<PrefabAsset>("NoticeDlg");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name, "NoticeDlg");
    ASSERT_TRUE(prefab->prefab);
    GameObject* go = Instantiate(*prefab->prefab);
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->transform()->Find("Text"));
    auto icon = atlas->LoadAsset<SpriteAsset>("Icons/Icon_Coin.sprite");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 64);
    auto resmap = AssetBundle::LoadFromFile(dir / "out/resmap_bytes.assetbundle");
    ASSERT_TRUE(resmap);
    auto text = resmap->LoadAsset<TextAsset>("ResMap.bytes");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "line one\r\nline two");

    // One bundle cannot be loaded twice at once.
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir / "out/ui_noticedlg_prefab.assetbundle"));
    dlg->Unload(false);
    // Unloading dlg frees its file for another load.
    EXPECT_TRUE(AssetBundle::LoadFromFile(dir / "out/ui_noticedlg_prefab.assetbundle"));
}

TEST_F(AssetsFixture, AsyncLoadsFinishOnALaterFrameAndMissingAnswersNone) {
    Write(dir / "install/Resources/Config/Sample.bytes", "abc");
    Write(dir / "install/Resources/UI/Dlg.prefab.json", R"({"root": {"name": "Dlg"}})");
    auto req = Resources::LoadAsync("Config/Sample");
    auto missing = Resources::LoadAsync("Config/Nothing");
    // This request goes by URL rather than by resource path, and reports its failure in its error
    // text instead of through a null request.
    auto file = FileRequest::Get("file://" + (dir / "nofile").string(), FileRequest::Kind::Text);
    ASSERT_TRUE(req && missing && file);
    // Even a small file that exists is not ready in the frame that asked for it.
    EXPECT_FALSE(req->isDone());
    World::Get().Step(1.0f / 60);
    ASSERT_TRUE(req->isDone());
    ASSERT_TRUE(missing->isDone());
    auto sample = std::dynamic_pointer_cast<TextAsset>(req->asset);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->text, "abc");
    // A missing resource still finishes its request. The asset stays null and the log names the
    // path, so callers must check the asset as well as isDone.
    EXPECT_FALSE(missing->asset);
    EXPECT_TRUE(Log::Contains("no resource \"Config/Nothing\""));
    EXPECT_TRUE(file->isDone());
    EXPECT_FALSE(file->error.empty());
    EXPECT_TRUE(Resources::Load<PrefabAsset>("UI/Dlg"));
    // The file exists and loads as a prefab, but asking for it as another type answers null.
    EXPECT_FALSE(Resources::Load<SpriteAsset>("UI/Dlg"));
}

// A prefab loaded again shares the template parsed before while its file
// holds the same text; a changed text (even of the same length) is parsed
// again, a broken one fails as it always did, and each load is its own asset.
TEST_F(AssetsFixture, APrefabLoadedAgainIsParsedAgainOnlyWhenItsTextChanged) {
    const fs::path file = dir / "install/Resources/Fx/Spark.prefab.json";
    const std::string a = R"({"root": {"name": "SparkA", "children": [{"name": "Glow"}]}})";
    Write(file, a);
    auto first = Resources::Load<PrefabAsset>("Fx/Spark");
    auto again = Resources::Load<PrefabAsset>("Fx/Spark");
    ASSERT_TRUE(first && again);
    // Two asset objects point to one parsed template, so the parse is saved while each caller
    // keeps its own asset. The asset is named after the file, Spark, and the template after its
    // root object, SparkA.
    EXPECT_NE(first, again);
    EXPECT_EQ(first->prefab, again->prefab);
    EXPECT_EQ(again->name, "Spark");
    EXPECT_EQ(again->path, "Fx/Spark");
    EXPECT_EQ(again->prefab->Source(), first->prefab->Source());
    GameObject* go = Instantiate(*again->prefab);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name(), "SparkA");
    EXPECT_TRUE(go->transform()->Find("Glow"));

    // SparkB has as many characters as SparkA, so comparing file sizes would miss this change.
    Write(file, R"({"root": {"name": "SparkB", "children": [{"name": "Glow"}]}})");
    auto changed = Resources::Load<PrefabAsset>("Fx/Spark");
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->prefab, first->prefab);
    EXPECT_EQ(changed->prefab->name(), "SparkB");

    Write(file, R"({"root": )");
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Fx/Spark"));
    Write(file, a);
    auto back = Resources::Load<PrefabAsset>("Fx/Spark");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->prefab->name(), "SparkA");
    // The text equals the first one again, yet it gets a new template: other texts came in
    // between, and the earlier parse is not brought back.
    EXPECT_NE(back->prefab, first->prefab);

    // Another install folder with a file of that name and text parses its own.
    Resources::SetInstallFolder(dir / "other");
    Write(dir / "other/Resources/Fx/Spark.prefab.json", a);
    auto other = Resources::Load<PrefabAsset>("Fx/Spark");
    ASSERT_TRUE(other);
    // Name and text match those of the first folder, so the folder must count when templates are
    // shared.
    EXPECT_NE(other->prefab, back->prefab);
    EXPECT_NE(other->prefab->Source(), back->prefab->Source());
}
