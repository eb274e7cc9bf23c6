/*
 * Checks how the resource manager finds, loads and shares assets, using small bundles and an index
 * written to disk for each test. The files must be written and packed before the manager
 * initialises. A get then queues loaders, and frames are run until its callback answers, with the
 * asset or with null. Some tests also look into the manager's loader tables right after a call,
 * before a frame can change them. The last test drives the pooled loaders by hand, without a
 * manager.
 */
#include "ResTestUtil.h"

#include <vector>

#include "game/core/res/AssetBundleUtility.h"
#include "game/core/res/AssetLoader.h"

using namespace game;
using res_test::ResFixture;
namespace fs = std::filesystem;
using engine::PrefabAsset;
using engine::SpriteAsset;
using engine::TextAsset;

namespace {

// The root's name becomes the loaded prefab's name, which is how a test can tell two copies of the
// same bundle apart.
const char* kDlg = R"({"root": {"name": "NoticeDlg"}})";

class ResManagerTest : public ResFixture {
protected:
    // A dialog bundle that needs an atlas bundle, and a built-in icon.
    void Standard(const std::string& extraIndex = "") {
        Write(src / "ui_dlg.assetbundle/UI/NoticeDlg.prefab.json", kDlg);
        Write(src / "ui_dlg.assetbundle/UI/TipsDlg.prefab.json", R"({"root": {"name": "TipsDlg"}})");
        Write(src / "ui_dlg.assetbundle/bundle.json", R"({"dependencies": ["atlas_common.assetbundle"]})");
        Write(src / "atlas_common.assetbundle/Icons/Gem.sprite.json", R"({"width": 8, "height": 8})");
        Write(install / "Resources/Icons/Coin.sprite.json", R"({"width": 64, "height": 32})");
        // A row holds bundle, path, asset name, type and place, split by "|*|". Resources rows
        // leave the bundle empty. The path omits the .json ending, and Icons/Coin.png is served by
        // Coin.sprite.json. Extra rows are appended as they are, so each needs its own newline.
        Index("ui_dlg.assetbundle|*|UI/NoticeDlg.prefab|*|NoticeDlg|*|engine::PrefabAsset|*|Streaming\n"
              "ui_dlg.assetbundle|*|UI/TipsDlg.prefab|*|TipsDlg|*|engine::PrefabAsset|*|Streaming\n"
              "atlas_common.assetbundle|*|Icons/Gem.sprite|*|Gem|*|engine::SpriteAsset|*|Streaming\n"
              "|*|Icons/Coin.png|*|Coin|*|engine::SpriteAsset|*|Resources\n" +
              extraIndex);
        // Comes after the writes because it packs what is in the source folder by then. The Coin
        // icon needs no packing, as it is written straight into the install folder.
        Pack();
    }
};

}  // namespace

TEST_F(ResManagerTest, RequestsForOneBundleShareOneLoad) {
    Standard();
    ResManager* rm = StartRes();
    ASSERT_TRUE(rm->isInitialize);
    std::vector<std::string> order;
    rm->GetAssetByName<PrefabAsset>("NoticeDlg", [&](std::shared_ptr<PrefabAsset> p) { order.push_back(p ? "a" : "a-null"); });
    rm->GetAssetByName<PrefabAsset>("NoticeDlg", [&](std::shared_ptr<PrefabAsset> p) { order.push_back(p ? "b" : "b-null"); });
    // Paths match whatever their case and slash direction: this one finds UI/TipsDlg.prefab.
    rm->GetAssetByPath<PrefabAsset>("ui\\tipsdlg.PREFAB", [&](std::shared_ptr<PrefabAsset> p) {
        order.push_back(p && p->name == "TipsDlg" ? "c" : "c-bad");
    });
    // One fetch for the bundle and one for the bundle it needs.
    EXPECT_EQ(rm->requestLoaders.size(), 2u);
    // Three gets are waiting, yet there is one bundle loader, for ui_dlg. The atlas it depends on
    // adds a fetch but no loader of its own here.
    EXPECT_EQ(rm->assetBundleLoaders.size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return order.size() == 3; }));
    // Callbacks run in the order of the requests, and finished loaders leave the tables.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(rm->assetLoaders.empty());
    EXPECT_TRUE(rm->assetBundleLoaders.empty());

    // The bundle it needs came along and is not fetched again.
    std::shared_ptr<SpriteAsset> gem;
    rm->GetAssetByName<SpriteAsset>("Gem", [&](std::shared_ptr<SpriteAsset> s) { gem = s; });
    // Checked before any frame runs, so an empty table means that no fetch was started, not that
    // one has already ended.
    EXPECT_TRUE(rm->requestLoaders.empty());
    ASSERT_TRUE(FramesUntil([&] { return gem != nullptr; }));
    EXPECT_EQ(gem->width, 8);

    // Already loaded: answered within the call.
    bool again = false;
    rm->GetAssetByName<PrefabAsset>("NoticeDlg", [&](std::shared_ptr<PrefabAsset> p) { again = p != nullptr; });
    EXPECT_TRUE(again);
}

TEST_F(ResManagerTest, GetsBeforeStartUpWaitAndBuiltInsLoad) {
    Standard();
    ResManager* rm = ResManager::Instance();
    std::shared_ptr<SpriteAsset> coin;
    bool called = false;
    // Asked before Initialize has run, so the index is not there yet. The request is held and
    // answered once start-up is done.
    rm->GetAssetByName<SpriteAsset>("Coin", [&](std::shared_ptr<SpriteAsset> s) {
        called = true;
        coin = s;
    });
    // A synchronous get never starts a load.
    EXPECT_FALSE(rm->GetAssetByPath<SpriteAsset>("Icons/Coin.png"));
    rm->StartCoroutine(rm->Initialize());
    ASSERT_TRUE(FramesUntil([&] { return called; }));
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->width, 64);
    // The same synchronous get that found nothing above succeeds now, because the callback load
    // left the asset in memory.
    EXPECT_TRUE(rm->GetAssetByPath<SpriteAsset>("Icons/Coin.png"));
}

TEST_F(ResManagerTest, TheWritableCopyOfABundleWins) {
    Standard();
    Write(dir / "newer/ui_dlg.assetbundle/UI/NoticeDlg.prefab.json", R"({"root": {"name": "NoticeDlgV2"}})");
    // Only ui_dlg is packed into the writable folder. The atlas therefore still resolves to the
    // install folder, which shows that the choice is made per bundle.
    Pack(dir / "newer", writable / "AssetBundles");
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("ui_dlg.assetbundle"),
              "file://" + (writable / "AssetBundles/ui_dlg.assetbundle").string());
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("atlas_common.assetbundle"),
              (install / "AssetBundles/atlas_common.assetbundle").string());

    ResManager* rm = StartRes();
    std::shared_ptr<PrefabAsset> dlg;
    rm->GetAssetByName<PrefabAsset>("NoticeDlg", [&](std::shared_ptr<PrefabAsset> p) { dlg = p; });
    ASSERT_TRUE(FramesUntil([&] { return dlg != nullptr; }));
    ASSERT_TRUE(dlg->prefab);
    EXPECT_EQ(dlg->prefab->name(), "NoticeDlgV2");
}

TEST_F(ResManagerTest, WhatCannotBeHadAnswersNoneWithItsLogLine) {
    // Each row breaks in its own way: a bundle that was never packed, a built-in without a file, a
    // sprite listed as a prefab, an asset its bundle lacks, and a Streaming row without a bundle.
    // NotListed has no row at all.
    Standard("gone.assetbundle|*|X.prefab|*|FromGone|*|engine::PrefabAsset|*|Streaming\n"
             "|*|Icons/None.png|*|NoIcon|*|engine::PrefabAsset|*|Resources\n"
             "|*|Icons/Coin.png|*|CoinAsPrefab|*|engine::PrefabAsset|*|Resources\n"
             "ui_dlg.assetbundle|*|UI/Missing.prefab|*|NotInBundle|*|engine::PrefabAsset|*|Streaming\n"
             "|*|Loose.prefab|*|NoBundle|*|engine::PrefabAsset|*|Streaming\n");
    ResManager* rm = StartRes();
    struct Case {
        const char* name;
        const char* log;
    };
    const Case cases[] = {
        {"NotListed", "资源列表中找不到该资源: resInfo 为空: NotListed"},
        {"FromGone", "gone.assetbundle cannot be fetched"},
        {"NoIcon", "\"Icons/None.png\" does not exist"},
        {"CoinAsPrefab", "is a engine::SpriteAsset, not a engine::PrefabAsset"},
        {"NotInBundle", "holds no asset \"UI/Missing.prefab\""},
        {"NoBundle", "names none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Log lines from an earlier case must not satisfy this one's check.
        engine::Log::ClearLines();
        // got starts out null, so only the counter can tell a null answer from no answer.
        int calls = 0;
        std::shared_ptr<PrefabAsset> got;
        rm->GetAssetByName<PrefabAsset>(c.name, [&](std::shared_ptr<PrefabAsset> p) {
            ++calls;
            got = p;
        });
        EXPECT_TRUE(FramesUntil([&] { return calls > 0; }));
        // One more frame would reveal a callback that is run twice.
        Frame();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(got);
        EXPECT_TRUE(engine::Log::Contains(c.log));
    }
    // A path the index does not hold is named too.
    bool answered = false;
    rm->GetAssetByPath<PrefabAsset>("Prefabs/Scene/Ship/BuildAfter_5.prefab",
                                    [&](std::shared_ptr<PrefabAsset> p) { answered = !p; });
    EXPECT_TRUE(FramesUntil([&] { return answered; }));
    EXPECT_TRUE(engine::Log::Contains("资源列表中找不到该资源: resInfo 为空: Prefabs/Scene/Ship/BuildAfter_5.prefab"));
}

// A bundle is packed but no index is written, so Initialize fails. The get made beforehand must
// still be answered, with null, or its caller would wait forever.
TEST_F(ResManagerTest, AMissingIndexStopsStartUpWithAClearError) {
    Write(src / "ui_dlg.assetbundle/UI/NoticeDlg.prefab.json", kDlg);
    Pack();
    ResManager* rm = ResManager::Instance();
    bool called = false;
    rm->GetAssetByName<PrefabAsset>("NoticeDlg", [&](std::shared_ptr<PrefabAsset> p) { called = !p; });
    bool ended = false;
    // Sets the flag once Initialize has ended, whether it worked or not. The manager and the flag
    // are passed as parameters because those are copied into the coroutine's frame, while captures
    // would stay in the lambda object.
    auto run = [](ResManager* m, bool* flag) -> engine::Routine {
        co_yield m->Initialize();
        *flag = true;
    };
    rm->StartCoroutine(run(rm, &ended));
    ASSERT_TRUE(FramesUntil([&] { return ended && called; }));
    EXPECT_FALSE(rm->isInitialize);
    EXPECT_TRUE(rm->isInitializeFailed);
    EXPECT_NE(rm->initializeError.find("\"ResMap.bytes\" cannot be read"), std::string::npos) << rm->initializeError;
    EXPECT_NE(rm->initializeError.find("resmap_bytes.assetbundle"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains(rm->initializeError));
}

// Two asset loaders hold one bundle loader. The first to finish gives up only its own share, so
// the bundle loader must stay in use and done, or the second could not complete.
TEST(AssetBundleLoaderShare, ASharedBundleLoaderOutlivesItsFirstUser) {
    auto bundleLoader = AssetBundleLoader::Get("x.assetbundle", {});
    auto first = AssetLoader::Get("A", bundleLoader);
    auto second = AssetLoader::Get("B", bundleLoader);
    // Set by hand in place of a real load, so that each Update finds its bundle ready.
    bundleLoader->isDone = true;
    first->Update();
    EXPECT_TRUE(first->isDone);
    EXPECT_TRUE(bundleLoader->isUse);
    EXPECT_TRUE(bundleLoader->isDone);
    second->Update();
    EXPECT_TRUE(second->isDone);
    // The last user gave it back to the pool.
    EXPECT_FALSE(bundleLoader->isUse);
    // Getting the same object back for another bundle proves that it was returned to the pool.
    EXPECT_EQ(AssetBundleLoader::Get("y.assetbundle", {}), bundleLoader);
    // This test has no fixture to tidy up after it, so it resets the statics itself and the
    // loaders do not carry over into the next test.
    engine::Statics::ResetAll();
}
