/*
 * Feeds index text to ResMap and checks which entries come out of it and which of them a lookup
 * picks. Parse drives the coroutine from Initialize until it ends, after which the tests read
 * resInfos in line order or query the map by bundle, path, name and asset type. Lines makes bulk
 * text for measuring how the parse is spread over frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Asset.h"
#include "game/core/res/AssetBundleUtility.h"
#include "game/core/res/ResMap.h"

using game::ResInfo;
using game::ResMap;

namespace {

// Parses the whole text at once; answers how many frames the parse waited.
int Parse(ResMap& map, const std::string& text) {
    auto routine = map.Initialize(text);
    // A wait is counted each time MoveNext answers true, so a parse that ends without yielding
    // gives 0.
    int waits = 0;
    while (routine.MoveNext()) ++waits;
    return waits;
}

// The number in each path keeps the entries distinct. The tail is appended unchanged and serves
// for lines that must not become entries.
std::string Lines(int n, const std::string& tail = "") {
    std::string out;
    for (int i = 0; i < n; ++i) out += "b|*|p" + std::to_string(i) + "|*|n|*|t|*|Streaming\n";
    return out + tail;
}

}  // namespace

TEST(ResMapParse, EntryLinesAndStorageKinds) {
    struct Case {
        const char* line;
        bool entry;
        ResInfo::ResType kind;
    };
    // Five pieces make an entry; four or six do not. The exact word Streaming or the digit 1 gives
    // Streaming, while the other last pieces here, among them an empty one and the word in lower
    // case, fall back to Resources.
    const Case cases[] = {
        {"b|*|p|*|n|*|t|*|Streaming", true, ResInfo::ResType::Streaming},
        {"b|*|p|*|n|*|t|*|1", true, ResInfo::ResType::Streaming},
        {"b|*|p|*|n|*|t|*|streaming", true, ResInfo::ResType::Resources},
        {"b|*|p|*|n|*|t|*|Bundle", true, ResInfo::ResType::Resources},
        {"b|*|p|*|n|*|t|*|", true, ResInfo::ResType::Resources},
        {"b|*|p|*|n|*|t|*|Resources\r", true, ResInfo::ResType::Resources},
        {"b|*|p|*|n|*|Streaming", false, {}},
        {"b|*|p|*|n|*|t|*|Streaming|*|x", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto info = ResMap::ParseLine(c.line);
        ASSERT_EQ(static_cast<bool>(info), c.entry);
        // A rejected line gives a null result, so there are no fields to check.
        if (!info) continue;
        EXPECT_EQ(info->resType, c.kind);
        EXPECT_EQ(info->status, ResInfo::ResStatus::UnLoad);
        EXPECT_FALSE(info->asset);
    }

    ResMap map;
    // The first line has four pieces and is dropped. The second has blanks, tabs and a carriage
    // return around its pieces, which are trimmed, while the space inside My Dlg stays.
    Parse(map, "a|*|b|*|c|*|Streaming\n \tui.assetbundle |*|\tUI/My Dlg.prefab |*| My Dlg\t|*| engine::PrefabAsset |*| Streaming \r\n");
    ASSERT_EQ(map.resInfos.size(), 1u);
    const auto& e = *map.resInfos[0];
    EXPECT_EQ(e.assetBundle, "ui.assetbundle");
    EXPECT_EQ(e.assetPath, "UI/My Dlg.prefab");
    EXPECT_EQ(e.assetName, "My Dlg");
    EXPECT_EQ(e.assetType, "engine::PrefabAsset");
}

TEST(ResMapParse, FiftyEntriesAFrame) {
    struct Case {
        std::string text;
        int waits;
        size_t entries;
    };
    // The parse waits after each fiftieth entry: 49 entries end without a wait, exactly 50 still
    // cost one, and 120 cost two, at 50 and at 100. The blank and malformed lines of the tail add
    // neither entries nor waits.
    const Case cases[] = {
        {"", 0, 0},
        {Lines(49), 0, 49},
        {Lines(50), 1, 50},
        {Lines(120, "\n\nnot an entry\nx|*|y\n"), 2, 120},
    };
    for (const auto& c : cases) {
        ResMap map;
        EXPECT_EQ(Parse(map, c.text), c.waits) << c.entries;
        EXPECT_EQ(map.resInfos.size(), c.entries);
    }
}

TEST(ResMapLookup, PathsIgnoreCaseNamesDoNot) {
    ResMap map;
    Parse(map,
          "ui.assetbundle|*|ui/icons/coin.png|*|Coin|*|engine::SpriteAsset|*|Streaming\n"
          "|*|ui/icons/coin.png|*|Coin|*|engine::TextAsset|*|Resources\n"
          "other.assetbundle|*|ui/icons/coin.png|*|Coin|*|engine::SpriteAsset|*|Streaming\n"
          "|*|Config/Shop|*|ShopName|*|engine::TextAsset|*|Resources\n");
    // Entries 0, 1 and 2 share one path and name and differ in bundle or type, so the index shows
    // which rule chose the result.
    const auto& e = map.resInfos;
    // Backslashes and case do not matter to a path lookup.
    EXPECT_EQ(map.GetResInfoByPath("ui.assetbundle", "UI\\Icons\\COIN.png"), e[0]);
    // Without a bundle the untyped lookup prefers a built-in entry, the typed one takes the first match.
    EXPECT_EQ(map.GetResInfoByPath("UI/Icons/Coin.png"), e[1]);
    EXPECT_EQ(map.GetResInfoByPath<engine::SpriteAsset>("UI/Icons/Coin.png"), e[0]);
    EXPECT_EQ(map.GetResInfoByPath<engine::SpriteAsset>("other.assetbundle", "ui/icons/coin.png"), e[2]);
    // Three entries have this path but none has this type, so the answer is null and not an entry
    // of another type.
    EXPECT_FALSE(map.GetResInfoByPath<engine::AudioClipAsset>("ui/icons/coin.png"));
    // Names compare exactly; the one-argument name lookup compares paths.
    EXPECT_EQ(map.GetResInfoByName<engine::SpriteAsset>("Coin"), e[0]);
    EXPECT_FALSE(map.GetResInfoByName<engine::SpriteAsset>("coin"));
    EXPECT_EQ(map.GetResInfoByName("config/shop"), e[3]);
    EXPECT_FALSE(map.GetResInfoByName("ShopName"));
    EXPECT_EQ(ResMap::AssetBundleName(), "resmap_bytes.assetbundle");
    EXPECT_EQ(game::AssetBundleUtility::GetAssetBundleNameByAssetName(""), "");
}
