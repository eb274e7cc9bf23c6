/*
 * Checks how the civilisation level and its experience are shown, raised and rewarded. The level
 * and experience live in the WorldData singleton, which the tests read or set directly, while
 * metal is paid into AppData. The progress widget redraws from that state on Refresh, and the
 * level-up dialog reads it on OnShow. The child nodes are created by hand under the names the code
 * looks up, and the dialog gets its own before InitProperty.
 */
#include "MachineFixture.h"

#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/WorldLevelUpDlg.h"
#include "game/station/buildings/WorldProgress.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class CivilisationTest : public MachineFixture {
protected:
    // The civilisation widget with the children it looks up, under `parent`.
    WorldProgress* Widget(engine::Transform* parent) {
        auto* progress = Add<WorldProgress>(parent, "Progress");
        engine::Transform* root = progress->transform();
        for (const char* text : {"WorldImg/levelText", "WorldText", "ProgressText", "WorldImg/GuideImage/TitleText",
                                 "WorldImg/GuideImage/NeedExpText", "WorldImg/GuideImage/EndText"})
            Add<engine::Text>(root, text);
        Add<engine::Button>(root, "WorldImg");
        Add<engine::Button>(root, "Bg");
        Node(root, "ProgressImg");
        Node(root, "WorldImg/GuideImage/NeedLevelUpMachine");
        return progress;
    }
};

}  // namespace

TEST_F(CivilisationTest, ANewGameShowsLevelOneWithNoExperience) {
    engine::GameObject* canvas = Node(nullptr, "Canvas");
    WorldProgress* progress = Widget(canvas->transform());
    progress->Refresh();
    engine::Transform* root = progress->transform();
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"WorldImg/levelText", "1"},
        {"WorldText", "文明等级 Lv.1"},
        {"ProgressText", "0%"},
        {"WorldImg/GuideImage/TitleText", "文明等级升级需要"},
        // Row 0 asks for 100.
        {"WorldImg/GuideImage/NeedExpText", "100"},
        // Before the technology building is bound its level reads -1.
        {"WorldImg/GuideImage/EndText", "升级后科研室可提升至1级"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextAt(root, c.path), c.text) << c.path;
    Run(1.1);
    auto* bar = dynamic_cast<engine::RectTransform*>(root->Find("ProgressImg"));
    // An assertion rather than an expectation, since the next lines dereference the pointer and a
    // failed cast gives null.
    ASSERT_TRUE(bar);
    // Progress is carried by the width alone: 0% gives a width of 0 while the height stays 26.
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, 0);
    EXPECT_FLOAT_EQ(bar->sizeDelta().y, 26);

    // Experience announcements change nothing.
    EventManager::Instance()->TriggerEvent("AddWorldExp", static_cast<engine::Transform*>(root), 50, true);
    EXPECT_EQ(WorldData::Instance()->worldLevelExp, 0);
    EXPECT_EQ(WorldData::Instance()->worldLevel, 0);
}

TEST_F(CivilisationTest, AddingExperienceRisesOneLevelAtMostAndPaysThatLevel) {
    WorldData* world = WorldData::Instance();
    AppData* app = AppData::Instance();
    // Metal is compared as a difference from this starting value, so the check does not depend on
    // what a new game owns.
    const int32_t metal = app->metal;
    // One call takes at most one step. 400 less row 0's 100 leaves 300, and the level stops at 1
    // although 300 would already cover row 1's 250.
    world->AddWorldExp(400);  // rows 0 and 1 ask 100 and 250
    EXPECT_EQ(world->worldLevel, 1);
    EXPECT_FLOAT_EQ(world->worldLevelExp, 300);
    EXPECT_EQ(app->metal - metal, 400);  // row 1's reward
    // Adding nothing still runs the level check, so the 300 left over now pays the 250 and leaves
    // 50 at level 2.
    world->AddWorldExp(0);
    EXPECT_EQ(world->worldLevel, 2);
    EXPECT_FLOAT_EQ(world->worldLevelExp, 50);
}

TEST_F(CivilisationTest, TheLevelUpDialogFollowsTheCivilisationLevel) {
    auto* dlg = PlaceDlg<WorldLevelUpDlg>(ui, LayerEnum::NormalLayer, "WorldLevelUpDlg");
    engine::Transform* root = dlg->transform();
    Add<engine::Text>(root, "Bg/LevelText");
    Add<engine::Text>(root, "TechnologyText");
    Add<engine::Image>(root, "TechnologyText/Image");
    Add<engine::Text>(root, "Reward/RewardGoods/Text");
    Add<engine::Image>(root, "Reward/RewardGoods/Image");
    Add<engine::Button>(root, "CloseBt");
    Node(root, "caidai2");
    Node(root, "Progress/DescImage");
    Widget(root);
    dlg->InitProperty();
    // Levels count from 0 in the data. The dialog prints the level plus one and names a technology
    // level of the level plus two, so level 1 reads "2" and "3级". The description image stays
    // hidden at level 0.
    struct Case {
        int32_t level;
        const char* levelText;
        const char* technology;
        bool desc;
    } cases[] = {{0, "1", "科技研究室可升至2级", false}, {1, "2", "科技研究室可升至3级", true}};
    for (const auto& c : cases) {
        WorldData::Instance()->worldLevel = c.level;
        dlg->OnShow({});
        EXPECT_EQ(TextAt(root, "Bg/LevelText"), c.levelText);
        EXPECT_EQ(TextAt(root, "TechnologyText"), c.technology);
        EXPECT_EQ(root->Find("Progress/DescImage")->gameObject()->activeSelf(), c.desc);
        // Each row pays metal, diamonds and food: the template and two copies.
        int32_t shown = 0;
        // Only active cells are counted, so a hidden cell under Reward would not upset the total
        // on the second round, when the same dialog is shown again.
        for (engine::Transform* cell : root->Find("Reward")->Children()) shown += cell->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 3) << c.level;
        // Child 2 is the last of the three reward cells; its amount goes from 100 at level 0 to
        // 200 at level 1, which proves the cells are refilled on the second show.
        EXPECT_EQ(TextAt(root->Find("Reward")->GetChild(2), "Text"), c.level == 0 ? "100" : "200");
        int32_t raised = 0;
        EventManager::Instance()->AddEvent("EventTechnologyLevelUp", this, [&raised] { ++raised; });
        Press(root, "CloseBt");
        EventManager::Instance()->DelEvent("EventTechnologyLevelUp", this, [&raised] { ++raised; });
        EXPECT_EQ(raised, 1);
        // Time passes here after the close press, before the same dialog object is shown again for
        // the next level.
        Run(1.5);
    }
}
