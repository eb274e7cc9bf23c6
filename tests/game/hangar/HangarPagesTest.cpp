#include "HangarFixture.h"

#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "game/hangar/ResearchMachines.h"
#include "game/hangar/ShipDlgs.h"
#include "game/hangar/ShipLayers.h"
#include "game/station/ui/BuildInfoDlg.h"

using namespace game;
using hangar_test::HangarFixture;

namespace {

class HangarPagesTest : public HangarFixture {
protected:
    template <class T>
    T* Shown(const std::any& param = {}) {
        ui->ShowLayer<T>(param);
        EXPECT_TRUE(FramesUntil([&] { return ui->GetLayer<T>() != nullptr; }));
        Frames(3);
        return ui->GetLayer<T>();
    }
};

}  // namespace

// The info dialog picks the hangar's pages by machine type, each with the
// build page of its type embedded; that page prices the next step and the
// dialog's checks ask it.
TEST_F(HangarPagesTest, TheInfoDialogShowsTheShipAndResearchPagesWithTheirBuildPages) {
    BuildGlobal::technologyLevel = 0;
    AppData::Instance()->metal = 100;
    struct Case {
        std::shared_ptr<BuildingConfigData> row;
        const char* page;
        const char* block;
        const char* time;
        bool passes;
    } cases[] = {
        {Row<ShipCommonConfigDatabase>("ship1"), "ShipPartInfoContent", "ShipPartContent", "92s", false},
        {Row<EnergyBuildingConfigDatabase>("wuqi0"), "WeaponInfoContent", "WeaponContent", "185s", false},
        {Row<EnergyBuildingConfigDatabase>("hudun0"), "ShieldInfoContent", "ShieldContent", "185s", false},
    };
    for (const auto& c : cases) {
        BuildData::Instance()->constructInfos.push_back(Record(*c.row, 0));
        auto* dlg = Shown<BuildInfoDlg>(BuildInfoDlgParam{false, c.row, nullptr});
        ASSERT_TRUE(dlg && dlg->curContent) << c.page;
        EXPECT_EQ(dlg->curContent->GetTypeName(), c.page);
        ASSERT_TRUE(dlg->curContent->uiContent) << c.page;
        EXPECT_EQ(dlg->curContent->uiContent->GetTypeName(), c.block);
        EXPECT_EQ(dlg->curContent->uiContent->timeText->text(), c.time) << c.page;
        // Short of metal for the next step, each refuses.
        EXPECT_FALSE(dlg->curContent->CheckGoods() && dlg->curContent->CheckTechnologyLevel()) << c.page;
        ui->HideLayer<BuildInfoDlg>();
        Run(1.5);
    }
}

// With no owned ships the list shows no cards; a detail showing with
// something other than a ship keeps the ship it had.
TEST_F(HangarPagesTest, TheShipListIsEmptyAndTheDetailKeepsItsShip) {
    auto* list = Shown<ShipLayer>();
    ASSERT_TRUE(list && list->shipContent);
    EXPECT_EQ(list->shipContent->childCount(), 0);
    EXPECT_FALSE(list->fetterContent->gameObject()->activeSelf());
    auto* detail = Shown<ShipInfoLayer>(ShipInfo{3, 2, 1});
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->info.id, 3);
    ui->HideLayer<ShipInfoLayer>();
    Run(0.5);
    ui->ShowLayer<ShipInfoLayer>(int32_t{7});
    Frames(2);
    EXPECT_EQ(detail->info.id, 3);
}
