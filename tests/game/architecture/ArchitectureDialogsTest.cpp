// The upgrade dialog's rows, pictures and goods list, the technology preview's
// sections, and a district row without its slot, over the shipped templates.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"
#include "game/architecture/BaseArchitectureGroup.h"
#include "game/architecture/TechnologyUpperPreviewDlg.h"
#include "game/economy/WarehouseData.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "tests/game/architecture/ArchitectureFixture.h"

using namespace game;

namespace {

// Adds lookups to the architecture fixture that turn a missing node into a plain value, so a wrong
// path shows up as a failed comparison and not as a null access.
class ArchitectureDialogsTest : public architecture_test::ArchitectureTest {
protected:
    // Opens the dialog for one architecture and runs frames until the manager reports it as shown.
    // It uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value; a timeout is therefore recorded and the function still returns the layer.
    ArchitectureUpLevelDlg* ShowUpgrade(BaseArchitecture* a) {
        ui->ShowLayer<ArchitectureUpLevelDlg>(engine::Ref<BaseArchitecture>(a));
        EXPECT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ArchitectureUpLevelDlg>()); }));
        return ui->GetLayer<ArchitectureUpLevelDlg>();
    }
    // A path that does not exist counts as not shown. A check for false therefore passes for a
    // mistyped path too, so paths tested that way should also be tested for true somewhere.
    static bool Shown(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    // The header of that name over the architecture, pooled or fresh.
    static engine::Transform* Header(BaseArchitecture* a, const std::string& name) {
        engine::Transform* t = Under(a, name);
        return t ? t : Under(a, name + "(Clone)");
    }
    static std::string SpriteAt(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        auto* img = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
        // The text "(none)" stands for a missing node or a missing Image, which differs from an
        // Image whose sprite is empty.
        return img ? img->sprite() : "(none)";
    }
};

TEST_F(ArchitectureDialogsTest, TheUpgradeDialogComparesTheFigureTheUpgradeImproves) {
    UserData::Instance()->technologyLevel = 2;
    // These rows are at level 1 and go in before Init. Warehouse 19 is not among them, yet it is
    // looked up below in the same way.
    Saved(ArchitectureType::Counter, 21, DistrictType::LiveDistrict, 1);
    Saved(ArchitectureType::RolledSteelProduct, 8, DistrictType::TechnologyDistrict, 1);
    Saved(ArchitectureType::ProductionUnits, 17, DistrictType::TechnologyDistrict, 1);
    Manager()->Init();
    // An empty title means that the row has to be hidden, and its figures are then not compared.
    // The id is added to the failure messages to tell the cases apart.
    struct Case {
        ArchitectureType type;
        int32_t id;
        std::string title1, cur1, next1;
        bool icon1;
        std::string title2, cur2, next2;
    };
    // The steel works: 1 unit every 6 s, then every 5 s.
    const Case cases[] = {
        {ArchitectureType::Counter, 21, "同时接受订单上限:", "1", "3", false, "", "", ""},
        {ArchitectureType::RolledSteelProduct, 8, "生产效率:", "10/分", "12/分", true, "", "", ""},
        {ArchitectureType::Warehouse, 19, "物品存储上限:", "40", "60", false, "特殊材料存储上限:", "25", "60"},
        {ArchitectureType::ProductionUnits, 17, "", "", "", false, "", "", ""},
    };
    for (const auto& c : cases) {
        BaseArchitecture* a = Manager()->GetArchitectureData(static_cast<int32_t>(c.type), c.id);
        ASSERT_NE(a, nullptr) << c.id;
        auto* dlg = ShowUpgrade(a);
        engine::Transform* middle = dlg->middle.get();
        EXPECT_EQ(Shown(middle, "Tip1"), !c.title1.empty()) << c.id;
        EXPECT_EQ(Shown(middle, "Tip2"), !c.title2.empty()) << c.id;
        // The production units show their own panel in place of the two figure rows.
        EXPECT_EQ(Shown(middle, "ProductionUnits"), c.type == ArchitectureType::ProductionUnits) << c.id;
        if (!c.title1.empty()) {
            EXPECT_EQ(TextAt(middle, "Tip1/Dot/Layout/Text"), c.title1) << c.id;
            EXPECT_EQ(TextAt(middle, "Tip1/Dot/Layout/Count/CurText"), c.cur1) << c.id;
            EXPECT_EQ(TextAt(middle, "Tip1/Dot/Layout/Count/NextText"), c.next1) << c.id;
            EXPECT_EQ(Shown(middle, "Tip1/Dot/Layout/MetalImg"), c.icon1) << c.id;
        }
        if (!c.title2.empty()) {
            EXPECT_EQ(TextAt(middle, "Tip2/Dot/Layout/Text"), c.title2) << c.id;
            EXPECT_EQ(TextAt(middle, "Tip2/Dot/Layout/Count/CurText"), c.cur2) << c.id;
            EXPECT_EQ(TextAt(middle, "Tip2/Dot/Layout/Count/NextText"), c.next2) << c.id;
        }
        // The pictures are found by the type's name and the level, so the current icon ends in
        // Level1 and the next one in Level2.
        const std::string folder = std::string("Prefabs/Scene/Architecture/") + ArchitectureTypeName(c.type);
        EXPECT_EQ(SpriteAt(dlg->transform(), "Bg/LittleBg/CurLevelIcon"), folder + "/Level1") << c.id;
        EXPECT_EQ(SpriteAt(dlg->transform(), "Bg/LittleBg/Max/NextLevelIcon"), folder + "/Level2") << c.id;
        EXPECT_EQ(TextAt(dlg->transform(), "Bg/LittleBg/CurLevelIcon/CurLevelText"), "等级1") << c.id;
        EXPECT_EQ(TextAt(dlg->transform(), "Bg/LittleBg/Max/NextLevelIcon/NextLevelText"), "等级2") << c.id;
        // Its close animation ends before the next show.
        UIManager::Instance()->HideLayer(dlg);
        Run(1.1);
    }
}

TEST_F(ArchitectureDialogsTest, AtTheMaximumTheDialogHidesTheNextLevelAndBringsItBackBelowIt) {
    UserData::Instance()->technologyLevel = 10;
    Manager()->Init();
    BaseArchitecture* warehouse = Manager()->GetArchitectureData(ArchitectureType::Warehouse, 19);
    auto* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    warehouse->architectureInfo->level = 10;
    // The flag for the maximum is checked after this call, so the level has to be set first. The
    // counter below follows the same order.
    warehouse->UpdateUserData();
    ASSERT_TRUE(warehouse->architectureInfo->iSMax);
    counter->architectureInfo->level = 1;
    counter->UpdateUserData();

    auto* dlg = ShowUpgrade(warehouse);
    engine::Transform* root = dlg->transform();
    // Find gives a plain Transform, and the anchored position needs the RectTransform.
    auto* curIcon = dynamic_cast<engine::RectTransform*>(root->Find("Bg/LittleBg/CurLevelIcon"));
    EXPECT_EQ(TextAt(root, "Bg/LittleBg/CurLevelIcon/CurLevelText"), "已满级");
    EXPECT_EQ(TextAt(root, "Bg/Bottom/UpBtn/Text"), "已满级");
    EXPECT_FALSE(dlg->upBtn.get()->interactable());
    EXPECT_FALSE(Shown(root, "Bg/LittleBg/Max"));
    EXPECT_FALSE(Shown(root, "Bg/Bottom/Goods"));
    // With the next level's part hidden, the current icon moves to its anchor point.
    EXPECT_EQ(curIcon->anchoredPosition(), glm::vec2(0, 0));
    // The figures stay; there is nothing to point to.
    EXPECT_EQ(TextAt(root, "Bg/Middle/Tip1/Dot/Layout/Count/CurText"), "400");
    EXPECT_FALSE(Shown(root, "Bg/Middle/Tip1/Dot/Layout/Count/NextText"));
    EXPECT_FALSE(Shown(root, "Bg/Middle/Tip1/Dot/Layout/Count/Image"));

    // The open dialog is given another architecture and refreshed without being closed. What the
    // maximum hid, moved or relabelled has to be undone by the refresh itself.
    dlg->architecture = engine::Ref<BaseArchitecture>(counter);
    dlg->OnRefreshData();
    EXPECT_TRUE(Shown(root, "Bg/LittleBg/Max"));
    EXPECT_TRUE(Shown(root, "Bg/Bottom/Goods"));
    EXPECT_NE(curIcon->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_TRUE(Shown(root, "Bg/Middle/Tip1/Dot/Layout/Count/NextText"));
    EXPECT_EQ(TextAt(root, "Bg/LittleBg/Max/NextLevelIcon/NextLevelText"), "等级2");
}

TEST_F(ArchitectureDialogsTest, TheProductionUnitListsTheGoodsOfItsNextLevel) {
    UserData::Instance()->technologyLevel = 2;
    Saved(ArchitectureType::ProductionUnits, 17, DistrictType::TechnologyDistrict, 1);
    Manager()->Init();
    BaseArchitecture* units = Manager()->GetArchitectureData(ArchitectureType::ProductionUnits, 17);
    // The second figure is the number of stars expected on the first item below. The entry is
    // added before the dialog opens, so the first fill of the list already sees it.
    WarehouseData::Instance()->unlockPaperList.push_back(std::make_shared<PaperInfo>(PaperInfo{1106, 3}));

    // Level 7 goods: the level-4 mark with the true level; one blueprint known.
    UserData::Instance()->productionUnitsLevel = 6;
    auto* dlg = ShowUpgrade(units);
    engine::Transform* content = dlg->productionUnits.get()->content.get();
    ASSERT_GT(content->childCount(), 0);
    engine::Transform* first = content->GetChild(0);
    EXPECT_EQ(TextAt(first, "labFlag"), "等级7");
    EXPECT_EQ(TextAt(first, "labName"), "粒子长矛");
    EXPECT_EQ(SpriteAt(first, "imgFlag"), "UIImg/Exhibition/shangpin_dengji4");
    EXPECT_EQ(first->gameObject()->GetComponent<engine::Image>()->sprite(), "UIImg/Exhibition/shangpin_dikuang4");
    // A known blueprint leaves the icon in full white. The second item, which has none, is drawn
    // at half alpha and without stars.
    EXPECT_EQ(first->gameObject()->GetComponent<ProductionUnitsGrid>()->imgIcon.get()->color(), engine::Color::white());
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Shown(first, "starBox/Star" + std::to_string(i)), i < 3) << i;
    auto* locked = content->GetChild(1)->gameObject()->GetComponent<ProductionUnitsGrid>();
    EXPECT_FLOAT_EQ(locked->imgIcon.get()->color().a, 0.5f);
    EXPECT_FALSE(Shown(locked->transform(), "starBox/Star0"));

    // A cost of 0 keeps its slot hidden; the others keep the list's order.
    locked->UpdateResContent({{0, 0, 10}, {3, 0, 0}, {2, 0, 5}});
    const auto slots = locked->resContent.get()->Children();
    // There may be more slots than entries, so the check asks for at least three before indexing
    // them.
    ASSERT_GE(slots.size(), 3u);
    const std::pair<bool, std::string> expected[] = {{true, "10"}, {false, ""}, {true, "5"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i]->gameObject()->activeSelf(), expected[i].first) << i;
        if (expected[i].first) {
            EXPECT_EQ(TextAt(slots[i], "Text"), expected[i].second) << i;
        }
    }

    // Fewer goods at the next level: the items beyond them hide; none at all hides every one.
    for (int32_t level : {0, 40}) {
        UserData::Instance()->productionUnitsLevel = level;
        dlg->OnRefreshData();
        int32_t shown = 0;
        // Active items are counted, not children, because items left over from the longer list
        // stay in place and are only hidden.
        for (engine::Transform* item : content->Children()) shown += item->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, level == 0 ? 3 : 0) << level;
    }
}

TEST_F(ArchitectureDialogsTest, ThePreviewShowsTheSectionsOfTheLevelItIsAskedFor) {
    Manager()->Init();
    // The flag next asks for the level after the current one, so technology 1 with next and
    // technology 2 without it have to give the same page. The three flags at the end say which
    // sections are shown.
    struct Case {
        int32_t technology;
        bool next;
        std::string level, picture;
        bool newTypes, morePlaces, higherCaps;
    };
    // Level 12 has no row: right after a row with entries it still shows no section.
    const Case cases[] = {
        {2, false, "等级2", "Level2", true, false, true},
        {1, true, "等级2", "Level2", true, false, true},
        {4, false, "等级4", "Level4", false, true, true},
        {9, true, "等级10", "Level9", false, false, true},
        {11, true, "等级12", "Level9", false, false, false},
    };
    for (const auto& c : cases) {
        UserData::Instance()->technologyLevel = c.technology;
        if (c.next)
            ui->ShowLayer<TechnologyUpperPreviewDlg>(std::string("showNext"));
        else
            ui->ShowLayer<TechnologyUpperPreviewDlg>();
        ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<TechnologyUpperPreviewDlg>()); }));
        auto* dlg = ui->GetLayer<TechnologyUpperPreviewDlg>();
        engine::Transform* root = dlg->transform();
        EXPECT_EQ(TextAt(root, "PreviewBg/IconBg/LevelTex"), c.level) << c.technology;
        EXPECT_EQ(SpriteAt(root, "PreviewBg/IconBg/IconImg"), "Prefabs/Scene/Architecture/Technology/" + c.picture);
        engine::Transform* content = dlg->content.get();
        // A section is a title and a list, and the two have to appear and disappear together.
        const std::tuple<std::string, std::string, bool> sections[] = {
            {"UnlockArchitectureCount", "UnlockArchitectureGroup", c.newTypes},
            {"AddArchitectureCount", "AddArchitectureGroup", c.morePlaces},
            {"UnlockLevel", "UnlockLevelGroup", c.higherCaps}};
        for (const auto& [title, list, shown] : sections) {
            EXPECT_EQ(Shown(content, title), shown) << c.technology << " " << title;
            EXPECT_EQ(Shown(content, list), shown) << c.technology << " " << list;
            if (!shown) {
                // A hidden list has to be empty as well. The cases run one after another, so rows
                // from the one before could otherwise remain.
                EXPECT_EQ(content->Find(list)->childCount(), 0) << c.technology << " " << list;
            }
        }
        // The rows are looked at closely for one case. An unlocked type shows its name alone,
        // while a raised cap shows the old and new level with an arrow image between the states,
        // here 1 and 2.
        if (c.technology == 2) {
            engine::Transform* types = content->Find("UnlockArchitectureGroup");
            ASSERT_EQ(types->childCount(), 3);
            EXPECT_EQ(TextAt(types->GetChild(0), "Bg/Layout/BeforeText"), "纳米晶工厂");
            EXPECT_FALSE(Shown(types->GetChild(0), "Bg/Layout/AfterText"));
            EXPECT_EQ(SpriteAt(types->GetChild(0), "Bg/Icon"), "Prefabs/Scene/Architecture/MetalProduct/Level1");
            engine::Transform* caps = content->Find("UnlockLevelGroup");
            ASSERT_EQ(caps->childCount(), 4);
            EXPECT_EQ(TextAt(caps->GetChild(0), "Bg/Layout/BeforeText"), "1");
            EXPECT_EQ(TextAt(caps->GetChild(0), "Bg/Layout/AfterText"), "2");
            EXPECT_TRUE(Shown(caps->GetChild(0), "Bg/Layout/UpImage"));
        }
        // Its close animation ends before the next show.
        UIManager::Instance()->HideLayer(dlg);
        Run(1.1);
    }
}

TEST_F(ArchitectureDialogsTest, TheCounterIsSpedUpCompletedAndUpgradedThroughItsDialogs) {
    UserData* user = UserData::Instance();
    user->technologyLevel = 2;
    user->coin = 1000;
    user->diamond = 100;
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    StartBuild(counter);
    ASSERT_NE(Header(counter, "BuildWork"), nullptr);
    // Tapping the header over the building opens the speed-up dialog, and its continue button pays
    // diamonds to end the timer.
    Press(Header(counter, "BuildWork"), "Bg");
    ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<SpeedUpDlg>()); }));
    Press(ui->GetLayer<SpeedUpDlg>()->transform(), "Bg/ContinueBt");
    Run(1);
    // Only a fall is checked, so the price can change without breaking the test.
    EXPECT_LT(user->diamond, 100);
    EXPECT_FALSE(UIManager::IsShowLayer(ui->GetLayer<SpeedUpDlg>()));
    // The timer is over but the level has not risen yet; that takes the press on the completion
    // header.
    ASSERT_TRUE(counter->architectureInfo->isTimeEnd);
    ASSERT_NE(Header(counter, "CompleteBtn"), nullptr);
    Press(Header(counter, "CompleteBtn"), "");
    Run(0.6);  // the level rises when the completion show's pop ends
    EXPECT_EQ(counter->architectureInfo->level, 1);
    // The customer limit follows the counter's level: 1 at level 1 and 3 at level 2, the same
    // figures the upgrade dialog compares.
    EXPECT_EQ(user->deskMaxCustomerNum, 1);

    // Its tap opens the upgrade dialog; the upgrade runs its timer out and is completed.
    counter->OnByClick();
    ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ArchitectureUpLevelDlg>()); }));
    auto* dlg = ui->GetLayer<ArchitectureUpLevelDlg>();
    EXPECT_EQ(TextAt(dlg->middle.get(), "Tip1/Dot/Layout/Count/NextText"), "3");
    // Taken just before the press, so the difference of 300 is the upgrade's price alone, whatever
    // was spent earlier.
    const int32_t coins = user->coin;
    Press(dlg->transform(), "Bg/Bottom/UpBtn");
    Frames(3);
    EXPECT_EQ(user->coin, coins - 300);
    EXPECT_FALSE(counter->architectureInfo->isComplete);
    // This time the timer is left to run out, without the speed-up dialog.
    Run(11);
    ASSERT_TRUE(counter->architectureInfo->isTimeEnd);
    Press(Header(counter, "CompleteBtn"), "");
    Run(0.6);
    EXPECT_EQ(counter->architectureInfo->level, 2);
    EXPECT_EQ(user->deskMaxCustomerNum, 3);
}

TEST_F(ArchitectureDialogsTest, ARowWhoseSlotIsMissingIsLoggedAndStandsAtTheDistrictsOrigin) {
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    BaseDistrict* district = Manager()->liveDistrictGroup.get()->district.get();
    // No slot has this position, so the update has to log the miss, with the counter's id 21, and
    // fall back to the district's own position.
    counter->pos = {0, 99};
    counter->UpdateObjInMapPos();
    EXPECT_TRUE(engine::Log::Contains("has no slot (0, 99) for no21"));
    EXPECT_EQ(counter->transform()->position(), district->transform()->position());
}

}  // namespace
