/*
 * Checks the dialog that appears when a resource runs short: its texts, which buttons it offers,
 * where they stand and where they lead. The fixture provides a bare layer, so SetUp adds the
 * widgets and binds them again before a test opens it. Opening passes an AddGoodsClass with the
 * resource and an optional callback, and the dialog lays itself out from that. The tests then
 * press the buttons and run time until the dialog has closed.
 */
#include "EconomyFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/architecture/ArchitectureData.h"
#include "game/operations/BuyProp.h"

using namespace game;
using economy_test::EconomyFixture;

namespace {
class AddGoodsLayerTest : public EconomyFixture {
protected:
    // Fetched once in SetUp and used again for each opening, so the tests rely on the layer object
    // staying the same across hide and show.
    AddGoodsLayer* dlg = nullptr;

    void SetUp() override {
        EconomyFixture::SetUp();
        dlg = ui->GetLayer<AddGoodsLayer>();
        for (const char* label : {"TitleText", "NumText", "GoBt/Text"}) Add<engine::Text>(dlg->transform(), label);
        Add<engine::Image>(dlg->transform(), "ResImg");
        for (const char* button : {"GoBt", "BuyBt", "CloseBt"}) Add<engine::Button>(dlg->transform(), button);
        // InitProperty ran on the first frame, before the widgets were there.
        dlg->InitProperty();
    }
    // The diamond test expects BuyPropDig to open, so it has to be placed beforehand.
    void PlaceDialogs() override { PlaceDlg<BuyPropDig>(ui, LayerEnum::NormalLayer, "BuyPropDig"); }
    // Can be called repeatedly in a loop: a dialog still showing is hidden first and given 0.5 s
    // to close, so the next show starts afresh with the new arguments.
    void Open(ResEnum res, Action callBack = nullptr) {
        if (ui->IsShowLayer<AddGoodsLayer>()) {
            ui->HideLayer<AddGoodsLayer>();
            Run(0.5);
        }
        AddGoodsClass args;
        args.resEnum = res;
        args.callBack = std::move(callBack);
        ui->ShowLayer<AddGoodsLayer>(args);
        Frame();
    }
    // The path must exist below the dialog and lead to a RectTransform, as neither the lookup nor
    // the cast is checked.
    glm::vec2 At(const char* path) {
        return dynamic_cast<engine::RectTransform*>(dlg->transform()->Find(path))->anchoredPosition();
    }
    bool GoShown() { return dlg->transform()->Find("GoBt")->gameObject()->activeSelf(); }
};
}  // namespace

TEST_F(AddGoodsLayerTest, TheGoButtonNamesWhereTheResourceComesFrom) {
    auto steel = std::make_shared<ArchitectureInfo>();
    steel->architectureType = ArchitectureType::RolledSteelProduct;
    steel->id = 8;
    steel->level = 0;
    // The list shares this object with the test, so changing its level and completion in the loop
    // below changes what the dialog finds, without adding it again.
    ArchitectureData::Instance()->architectureInfos.push_back(steel);
    struct Case {
        ResEnum res;
        int32_t level;
        bool complete;
        const char* caption;
    } cases[] = {
        {ResEnum::Steel, 0, true, "去建造"},     {ResEnum::Steel, 1, false, "去建造"},
        {ResEnum::Steel, 1, true, "生产收集"},   {ResEnum::Spar, 0, true, "去建造"},
        {ResEnum::Magnesium, 0, true, "探索收集"}, {ResEnum::PaperChip, 0, true, "探索收集"},
    };
    // Steel needs a building that has a level and is complete: level 0, or level 1 while
    // unfinished, still gives the build caption, and level 1 complete gives the collect one.
    for (const auto& c : cases) {
        steel->level = c.level;
        steel->isComplete = c.complete;
        Open(c.res);
        EXPECT_TRUE(GoShown());
        EXPECT_EQ(TextAt(dlg->transform(), "GoBt/Text"), c.caption) << static_cast<int>(c.res) << " " << c.level;
        EXPECT_EQ(At("GoBt"), glm::vec2(-140, -160));
        EXPECT_EQ(At("BuyBt"), glm::vec2(150, -160));
        const std::string name = UserCtrl::Instance()->GetResName(c.res);
        EXPECT_EQ(TextAt(dlg->transform(), "TitleText"), name);
        EXPECT_EQ(TextAt(dlg->transform(), "NumText"), name + "资源不足");
        if (c.res == ResEnum::Steel) {
            EXPECT_EQ(dlg->resImg->sprite(), "UIImg/GameShop/gang");
        }
    }
    // These four have no place to go to, so the go button is hidden and the buy button moves from
    // x = 150 to the centre.
    for (ResEnum res : {ResEnum::Coin, ResEnum::Diamond, ResEnum::Stamina, ResEnum::SweepTicket}) {
        Open(res);
        EXPECT_FALSE(GoShown()) << static_cast<int>(res);
        EXPECT_EQ(At("BuyBt"), glm::vec2(0, -160));
    }
}

TEST_F(AddGoodsLayerTest, DiamondsBuyInTheDiamondShop) {
    Open(ResEnum::Diamond);
    Press(dlg->transform(), "BuyBt");
    Run(1);
    EXPECT_FALSE(ui->IsShowLayer<AddGoodsLayer>());
    EXPECT_TRUE(ui->IsShowLayer<BuyPropDig>());
}

TEST_F(AddGoodsLayerTest, PaperChipsWithTheExplorationDistrictLockedSayItAfterTheCallersAction) {
    int ran = 0;
    // Shown as a shared pointer, as the wallet does.
    auto args = std::make_shared<AddGoodsClass>();
    args->resEnum = ResEnum::PaperChip;
    args->callBack = [&ran] { ++ran; };
    ui->ShowLayer<AddGoodsLayer>(args);
    Frame();
    Press(dlg->transform(), "GoBt");
    // Read straight after the press with no frame in between, so the callback has to run within
    // the click itself.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Notice(), "区域未解锁");
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<AddGoodsLayer>());
}
