/*
 * Builds an install folder on disk from shipped and hand-written resource files, starts the
 * resources and the UI over it, and lets a test drive the exhibition code through its singletons.
 * After the set-up a test calls Station, which saves the counters' levels and the booth entries
 * and then starts the architecture manager and the hall; Display, Booth and Counter work on what
 * that leaves. The static string functions nest into one another to form the JSON of small
 * prefabs. The state under test sits in the singletons and not in the fixture, which is why so
 * many helpers are static.
 */
#pragma once
// The exhibition hall over the shipped tables: the counters 22 to 24 in the
// architecture manager, a small hall model with its booth anchors, and the
// widget templates, under a UI root with the header dialog placed.

#include <cctype>
#include <iostream>
#include <string>

#include "engine/core/Log.h"

#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "tests/game/architecture/ArchitectureFixture.h"

namespace exhibition_test {

using namespace game;
namespace fs = std::filesystem;

class HallTest : public architecture_test::ArchitectureTest {
protected:
    // Calls HudFixture::SetUp and passes over ArchitectureTest::SetUp, so a step added to the
    // latter does not reach the hall's tests unless it is added here too.
    void SetUp() override {
        // The architectures' set-up, with the hall's dialogs in the bundle.
        HudFixture::SetUp();
        Tables();
        // The comma joins both calls into the body of the loop. The copy does not overwrite, so it
        // throws if a file of the same name is already at the destination.
        for (const char* folder : {"Prefabs/Scene/Architecture", "Prefabs/UI/HeaderPrefab/NewHeader", "Meshes/Architecture",
                                   "Materials", "Animators"})
            fs::create_directories(install / "Resources" / folder),
                fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / folder, install / "Resources" / folder,
                         fs::copy_options::recursive);
        // The suite's own templates come first in the list, then the five of the hall. The virtual
        // call runs inside SetUp, so an override cannot count on anything its own SetUp does after
        // calling this one.
        auto shipped = ShippedDialogs();
        for (const char* name : {"ArchitectureBuildLayer", "ExhibitionDlg", "ExhibitionDescDig", "ShopErOrderLayer",
                                 "ShopErTalkLayer"}) {
            // The bundle name is the dialog's name in lower case plus "_prefab": "ShopErTalkLayer"
            // is read from "shopertalklayer_prefab". The cast to unsigned char is needed because
            // std::tolower is undefined for negative values.
            std::string bundle = name;
            for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            shipped.emplace_back(name, Shipped(bundle + "_prefab", name));
        }
        Bundles({{"NoticeDlg", 3}, {"ExhibitionHeaderDlg", 0}, {"GiftDlg", 2}}, shipped);
        StartRes();
        ui = UiRoot();
        UserData::Instance()->technologyLevel = 1;
        Away(0);
        Frame();
        const std::string res = (install / "Resources").string();
        // Has to follow the copy of the same folder above, which would throw if this file were
        // there first and the shipped folder held one of that name.
        Write(res + "/Prefabs/Scene/Architecture/ExhibitionHall.prefab.json", Hall());
        for (const char* name : {"ExhibitItem", "ExhibitItemMiddle"})
            Write(res + "/Prefabs/Scene/EhibitionModel/" + name + ".prefab.json",
                  std::string(R"({"root": {"name": ")") + name + R"(", "children": [{"name": "wupin"}]}})");
        fs::create_directories(res + "/Prefabs/UI/Exhibition");
        // This template comes from the source tree, unlike the folders above, which come from the
        // install directory.
        fs::copy(fs::path(STATION_SOURCE_DIR) / "data/resources/Prefabs/UI/Exhibition/ExhibitionGoodsItem.prefab.json",
                 res + "/Prefabs/UI/Exhibition/ExhibitionGoodsItem.prefab.json");
        const std::string dir = res + "/Prefabs/UI/Exhibition/ExhHeaderPrefab/";
        Write(dir + "ExhibitionCoin.prefab.json", Widget("ExhibitionCoin", Button("btn")));
        Write(dir + "ExhibitionAddBtn.prefab.json", Widget("ExhibitionAddBtn", Button("btn")));
        Write(dir + "ExhibitionUnlockBtn.prefab.json", Widget("ExhibitionUnlockBtn", Button("btn") + "," + Label("Text")));
        Write(dir + "ExhibitionLvUpBtn.prefab.json", Widget("ExhibitionLvUpBtn", Button("btn")));
        Write(dir + "ShopErBuy.prefab.json", Widget("ShopErBuy", Button("btn")));
        Write(res + "/Prefabs/UI/CoinAddEffect2.prefab.json",
              Widget("CoinAddEffect2", R"({"name": "imgIcon", "components": [{"class": "RectTransform"}, {"class": "Image"}]},)"
                                       R"({"name": "effect", "components": [{"class": "RectTransform"}]},)" +
                                           Label("labNum")));
        WarehouseMgr::Instance()->Init();
        UserData::Instance()->propAccommodate = 100;
    }

    // Shipped resource files (paths under Resources) into the install folder.
    void CopyShipped(std::initializer_list<const char*> files) const {
        // Overwrites, unlike the folder copies in SetUp, so a suite may use it to put a shipped
        // file over one that SetUp wrote. Parent folders are made as needed.
        for (const char* file : files) {
            fs::create_directories((install / "Resources" / file).parent_path());
            fs::copy_file(fs::path(STATION_INSTALL_DIR) / "Resources" / file, install / "Resources" / file,
                          fs::copy_options::overwrite_existing);
        }
    }
    // The collector's pile and its effect, as shipped.
    void CopyMaterialPile() const {
        CopyShipped({"Prefabs/UI/Exhibition/ExhHeaderPrefab/ExhibitionDiamond.prefab.json",
                     "Prefabs/UI/CoinAddEffect1.prefab.json"});
    }

    // Shipped dialog templates a suite adds to the bundle.
    virtual std::vector<std::pair<std::string, std::string>> ShippedDialogs() const { return {}; }

    // The log is printed before the base's tear-down runs, so messages logged during that
    // tear-down are not part of the output.
    void TearDown() override {
        // A failure shows what the game complained of.
        if (HasFailure())
            for (const auto& line : engine::Log::Lines())
                if (line.level >= engine::LogLevel::Warn) std::cerr << line.text << "\n";
        ArchitectureTest::TearDown();
    }

    // Returns a bare JSON object without a trailing comma; whoever joins several puts the commas
    // in. The name is inserted unescaped, so it must not hold quotes or backslashes.
    static std::string Label(const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [{"class": "RectTransform"}, {"class": "Text"}]})";
    }
    static std::string Button(const std::string& name) {
        return R"({"name": ")" + name +
               R"(", "components": [{"class": "RectTransform"}, {"class": "Image"}, {"class": "Button"}]})";
    }
    // The class name serves twice, as the name of the root and as the component on it beside the
    // RectTransform.
    static std::string Widget(const std::string& cls, const std::string& children) {
        return R"({"root": {"name": ")" + cls + R"(", "components": [{"class": "RectTransform"}, {"class": ")" + cls +
               R"("}], "children": [)" + children + "]}}";
    }
    // Booth i stands at x = 10 * i with its sale point 5 further along z: booth 2 gives
    // boothPoint2 at (20, 0, 0) and salePoint2 at (20, 0, 5).
    static std::string Hall() {
        std::string children;
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i), x = std::to_string(i * 10);
            children += R"({"name": "boothPoint)" + n + R"(", "position": [)" + x + R"(, 0, 0], "components": [{"class": "BoothPoint"}]},)";
            children += R"({"name": "salePoint)" + n + R"(", "position": [)" + x + R"(, 0, 5]},)";
        }
        // The entries from the loop end in a comma, so the JSON is valid only because these nodes
        // follow.
        children += R"({"name": "transferPoint1"}, {"name": "transferPoint2"}, {"name": "point"})";
        return R"({"root": {"name": "ExhibitionHall", "children": [)" + children + "]}}";
    }

    static ExhibitionMgr* Hall0() { return ExhibitionMgr::Instance(); }
    // Counts from 0 and reads the optional unchecked, so SetUpHall must have succeeded before.
    static BoothInfo& Booth(int i) { return *(*Hall0()->boothInfos)[i]; }
    // Hides ArchitectureTest::Saved within this class, which is why Station has to qualify its
    // calls to that one.
    static BoothData& Saved(int i) { return (*ExhibitionData::Instance()->boothList)[i]; }
    // Returns the count of the first entry that matches both id and quality and does not add up
    // several. Null entries are skipped, and goods that are not there count as 0.
    static int32_t Stock(int32_t id, int32_t quality) {
        for (const auto& s : WarehouseData::Instance()->goodsinfo)
            if (s && s->resEnum == id && s->quality == quality) return s->num;
        return 0;
    }
    // The counters at these levels, and the booths' saved entries, then the
    // station scene set up.
    void Station(int32_t l22, int32_t l23, int32_t l24) {
        ArchitectureTest::Saved(ArchitectureType::ExhibitionHallCounter, 22, DistrictType::LiveDistrict, l22);
        ArchitectureTest::Saved(ArchitectureType::ExhibitionHallCounter, 23, DistrictType::LiveDistrict, l23);
        ArchitectureTest::Saved(ArchitectureType::ExhibitionHallCounter, 24, DistrictType::LiveDistrict, l24);
        // Three entries, one for each counter saved above, are in place before the hall starts.
        ExhibitionData::Instance()->Init(3);
        Manager()->Init();
        SetUpHall();
    }
    // The booths come once the header dialog's template is in.
    static void SetUpHall() {
        Hall0()->Init();
        // The booths appear some frames after Init, so the wait is needed. A timeout leaves only
        // this function; a caller that must stop as well has to check HasFatalFailure.
        ASSERT_TRUE(FramesUntil([] { return Hall0()->boothInfos.has_value(); }));
        Frame();
    }
    // One piece into the warehouse and onto the booth, as the goods dialog does.
    static void Display(int32_t booth, int32_t id, int32_t quality) {
        WarehouseMgr::Instance()->AddGoodsItem(id, quality, 1);
        // RefreshExhibitionShow takes no booth, so the index has to be set before the call.
        Hall0()->selectIndex = booth;
        Hall0()->RefreshExhibitionShow(id, quality);
    }
    static ExhibitionHallCounterArchitecture* Counter(int32_t id) {
        // Gives null if the manager has no such architecture or it is of another class.
        return dynamic_cast<ExhibitionHallCounterArchitecture*>(
            Manager()->GetArchitectureData(ArchitectureType::ExhibitionHallCounter, id));
    }
};

}  // namespace exhibition_test
