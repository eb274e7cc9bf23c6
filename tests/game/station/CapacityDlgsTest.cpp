/*
 * Shows a metal and a food dialog with the same arguments and checks which of two pages becomes
 * active and which statistics events reach the log. The page nodes are built before InitProperty
 * runs. Clearing the log at the start of a round makes its counts cover one show and one close of
 * both dialogs.
 */
#include "MachineFixture.h"

#include "engine/core/Log.h"
#include "game/station/CapacityDlgs.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class CapacityDlgsTest : public MachineFixture {
protected:
    template <class Dlg>
    Dlg* Dialog(const std::string& name, const std::string& res) {
        auto* dlg = PlaceDlg<Dlg>(ui, LayerEnum::NormalLayer, name);
        Node(dlg->transform(), "Bg/" + res + "Beyond");
        Node(dlg->transform(), "Bg/" + res + "Insufficient");
        dlg->InitProperty();
        return dlg;
    }
    static int Reported(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines())
            n += line.text.find("DoStatisticsEvent:user_action," + text) != std::string::npos ? 1 : 0;
        return n;
    }
    static bool Shown(engine::Transform* root, const char* path) { return root->Find(path)->gameObject()->activeSelf(); }
};

}  // namespace

TEST_F(CapacityDlgsTest, TheArgumentPicksThePageAndTheCloseReportsAsItsPageAsks) {
    LightTemplate();
    auto* metal = Dialog<MetalDlg>("MetalDlg", "Metal");
    auto* food = Dialog<FoodDlg>("FoodDlg", "Food");
    struct Case {
        std::any arg;
        bool beyond;
        int metalCloseReports;
    } cases[] = {{std::string("Beyond"), true, 0}, {std::string("beyond"), false, 0}, {std::any(), false, 1}};
    // The match is case-sensitive: "beyond" opens the Insufficient page, just as an empty argument
    // does. The two still differ on closing, because metal reports its close only for the empty
    // argument, while food reports in all three rounds.
    for (const auto& c : cases) {
        engine::Log::ClearLines();
        metal->OnShow(c.arg);
        food->OnShow(c.arg);
        EXPECT_EQ(Shown(metal->transform(), "Bg/MetalBeyond"), c.beyond);
        EXPECT_EQ(Shown(metal->transform(), "Bg/MetalInsufficient"), !c.beyond);
        EXPECT_EQ(Shown(food->transform(), "Bg/FoodBeyond"), c.beyond);
        EXPECT_EQ(Shown(food->transform(), "Bg/FoodInsufficient"), !c.beyond);
        EXPECT_EQ(Reported("弹出“获晶途径”页面"), c.beyond ? 0 : 1);
        EXPECT_EQ(Reported("弹出存储上限详情界面"), c.beyond ? 1 : 0);
        metal->OnCloseBt();
        food->OnCloseBt();
        EXPECT_EQ(Reported("点击资源不足弹窗关闭按钮"), c.metalCloseReports);
        EXPECT_EQ(Reported("点击关闭按钮关闭存储上限详情界面"), 1);
    }
    // Both animate for a second, and the close animation hides them.
    EXPECT_EQ(metal->ShowAni(), 1);
    EXPECT_EQ(food->HideAni(), 1);
    // The extra tenth of a second carries the clock past the end of the one-second close
    // animation.
    Run(1.1);
    EXPECT_FALSE(food->gameObject()->activeSelf());
}
