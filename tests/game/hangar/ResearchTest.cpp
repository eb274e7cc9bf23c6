#include "HangarFixture.h"

#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "game/hangar/HangarRecords.h"
#include "game/hangar/ResearchDlgs.h"
#include "game/hangar/ResearchMachines.h"
#include "game/station/WorldData.h"
#include "game/ui/NoticeDlg.h"

using namespace game;
using hangar_test::HangarFixture;

namespace {

class ResearchTest : public HangarFixture {
protected:
    void SetUp() override {
        HangarFixture::SetUp();
        AppData::Instance()->metal = 100000;
    }
    // The wingman room's record at `level`, and its dialog shown with the room's row.
    WeaponDlg* ShowWeaponDlg(int32_t roomLevel) {
        auto row = Row<EnergyBuildingConfigDatabase>("wuqi0");
        BuildData::Instance()->constructInfos.push_back(Record(*row, roomLevel));
        ui->ShowLayer<WeaponDlg>(row);
        EXPECT_TRUE(FramesUntil([&] { return ui->GetLayer<WeaponDlg>() != nullptr; }));
        Frames(3);
        return ui->GetLayer<WeaponDlg>();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : "(none)"; }
    static std::shared_ptr<ShipWeaponConfigData> Rung(int32_t level, int32_t property) {
        auto r = std::make_shared<ShipWeaponConfigData>();
        r->level = level;
        r->property = property;
        r->expendGoods = {GoodsInfo{0, 0, 10}};
        r->experience = 5;
        return r;
    }
};

}  // namespace

// A new game equips nothing; weapon entries carry their type as id, shield
// entries 0; the current row is each type's level-0 row, and a type whose
// ladder has no row at the saved level has none.
TEST_F(ResearchTest, NewRecordsAndTheCurrentRowOfEachType) {
    auto* weapons = WeaponsData::Instance();
    auto* shields = ShieldData::Instance();
    EXPECT_EQ(static_cast<int32_t>(weapons->curSelect), -1);
    EXPECT_EQ(static_cast<int32_t>(shields->curSelect), -1);
    for (int32_t i = 0; i < 6; ++i) {
        const auto& w = weapons->GetWeaponProperty(static_cast<WeaponType>(i));
        const auto& s = shields->GetShieldProperty(static_cast<ShieldType>(i));
        EXPECT_EQ(w.id, i);
        EXPECT_EQ(s.id, 0);
        EXPECT_EQ(static_cast<int32_t>(w.type), i);
        EXPECT_EQ(w.level + s.level, 0);
        EXPECT_FALSE(w.isCompleteBuild || s.isCompleteBuild);
        auto wr = weapons->GetCurSelectData(static_cast<WeaponType>(i));
        auto sr = shields->GetCurSelectData(static_cast<ShieldType>(i));
        ASSERT_TRUE(wr && sr) << i;
        EXPECT_EQ(wr->type * 100 + wr->level, i * 100);
        EXPECT_EQ(sr->type * 100 + sr->level, i * 100);
    }
    EXPECT_FALSE(weapons->IsUnlock());
    weapons->GetWeaponProperty(WeaponType::WaveWeapon).level = 500;
    EXPECT_EQ(weapons->GetCurSelectData(WeaponType::WaveWeapon), nullptr);
    EXPECT_FALSE(weapons->IsUnlock()) << "only entry 0 counts";
    EXPECT_THROW(weapons->GetWeaponProperty(static_cast<WeaponType>(6)), std::out_of_range);
}

// A new game's six cards (the room above every first gate) offer the build at the level-0 price, value "0" and
// the level-0 value next; nothing is equipped. Equipping an unbuilt type does
// nothing; equipping a built one moves the marker on every card.
TEST_F(ResearchTest, NewCardsBuildAndTheEquippedMarkerMovesOnAllSix) {
    WeaponDlg* dlg = ShowWeaponDlg(19);
    ASSERT_TRUE(dlg);
    auto cards = dlg->Cards();
    ASSERT_EQ(cards.size(), 6u);
    for (auto* card : cards) {
        const auto& first = card->curGroup.front();
        EXPECT_TRUE(Shown(card->buildBt)) << card->curType;
        EXPECT_FALSE(Shown(card->upperLevelBt)) << card->curType;
        EXPECT_EQ(Text(card->defenseTex), "0");
        EXPECT_EQ(Text(card->goodsTex), std::to_string(first->expendGoods.front().count));
        EXPECT_EQ(Text(card->addPropertyTex), std::to_string(first->property));
        EXPECT_FALSE(Shown(card->selectBg));
    }
    cards[3]->OnSelectBtn();
    EXPECT_EQ(static_cast<int32_t>(WeaponsData::Instance()->curSelect), -1);

    const int32_t metal = AppData::Instance()->metal;
    cards[3]->OnBuildBtn();
    EXPECT_EQ(AppData::Instance()->metal, metal - cards[3]->curGroup.front()->expendGoods.front().count);
    EXPECT_TRUE(WeaponsData::Instance()->weaponProperty[3].isCompleteBuild);
    EXPECT_EQ(WeaponsData::Instance()->weaponProperty[3].level, 1);
    EXPECT_TRUE(Shown(cards[3]->upperLevelBt));
    cards[0]->OnBuildBtn();
    for (int32_t pick : {3, 0}) {
        cards[pick]->OnSelectBtn();
        EXPECT_EQ(static_cast<int32_t>(WeaponsData::Instance()->curSelect), pick);
        for (auto* card : cards) {
            EXPECT_EQ(Shown(card->selectBg), card->curType == pick) << pick << " " << card->curType;
            EXPECT_EQ(Shown(card->noSelectIconBg), card->curType != pick) << pick << " " << card->curType;
        }
    }
    // Shown again: the same six cards are refreshed.
    dlg->OnCloseBtn();
    Run(1.5);
    ui->ShowLayer<WeaponDlg>(Row<EnergyBuildingConfigDatabase>("wuqi0"));
    Frames(3);
    EXPECT_EQ(dlg->Cards(), cards);
}

// A press stores the price and the level together (a quit during the 0.6 s
// tip keeps both); the card shows the new level when the tip ends, a press
// meanwhile is ignored, and no level passes 79 whatever the ladder lists.
TEST_F(ResearchTest, TheLevelIsStoredWithThePriceShownAfterTheTipAndStopsAt79) {
    WeaponDlg* dlg = ShowWeaponDlg(19);
    WeaponSpecialGrid* card = dlg->Cards().at(1);
    auto& entry = WeaponsData::Instance()->weaponProperty[1];
    entry.level = 78;
    entry.isCompleteBuild = true;
    std::vector<std::shared_ptr<ShipWeaponConfigData>> ladder{Rung(78, 100), Rung(79, 110), Rung(80, 120), Rung(81, 130)};
    card->AddInfo(1, &ladder);
    std::vector<int32_t> exps;
    EventManager::Instance()->AddEvent("Add2DWorldExp", this, [&](engine::Transform*, int32_t e) { exps.push_back(e); });
    const int32_t metal = AppData::Instance()->metal;
    card->OnLevelUpBtn();
    card->OnLevelUpBtn();
    EXPECT_EQ(AppData::Instance()->metal, metal - 10) << "the second press is ignored";
    EXPECT_EQ(entry.level, 79);
    EXPECT_EQ(Text(card->addPropertyTex), "110");
    Run(0.7);
    EXPECT_EQ(entry.level, 79);
    EXPECT_EQ(Text(card->addPropertyTex), "120");
    card->OnLevelUpBtn();
    Run(0.7);
    EXPECT_EQ(entry.level, 79);
    EXPECT_EQ(exps, (std::vector<int32_t>{5, 5}));
}

// A card's level-up asks the room for the current row's gate: one below is
// refused with the notice and costs nothing, equal to it and above pass.
TEST_F(ResearchTest, ALevelUpNeedsTheRoomAtTheRowsGate) {
    WeaponDlg* dlg = ShowWeaponDlg(5);
    auto room = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildEnergy, WeaponSide::kRoomId);
    ASSERT_TRUE(room);
    struct Case {
        int32_t roomLevel;
        bool raised;
    } cases[] = {{3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roomLevel);
        WeaponSpecialGrid* card = dlg->Cards().at(4);
        auto& entry = WeaponsData::Instance()->weaponProperty[4];
        entry.level = 0;
        entry.isCompleteBuild = true;
        std::vector<std::shared_ptr<ShipWeaponConfigData>> ladder{Rung(0, 10), Rung(1, 20), Rung(2, 30)};
        ladder[0]->unlock = 4;
        room->level = c.roomLevel;
        card->AddInfo(4, &ladder);
        ui->HideLayer<NoticeDlg>(nullptr, false);
        const int32_t metal = AppData::Instance()->metal;
        card->OnLevelUpBtn();
        Run(0.7);
        EXPECT_EQ(entry.level, c.raised ? 1 : 0);
        EXPECT_EQ(AppData::Instance()->metal, metal - (c.raised ? 10 : 0));
        EXPECT_EQ(UIManager::IsShowLayer(ui->GetLayer<NoticeDlg>()), !c.raised);
    }
}

// A ladder of one row is at its end from the start; a build there grants no
// experience instead of reading a row that is not there.
TEST_F(ResearchTest, AOneRowLadderIsFullAndItsBuildGrantsNoExperience) {
    WeaponDlg* dlg = ShowWeaponDlg(0);
    WeaponSpecialGrid* card = dlg->Cards().at(2);
    std::vector<std::shared_ptr<ShipWeaponConfigData>> ladder{Rung(0, 40)};
    card->AddInfo(2, &ladder);
    EXPECT_EQ(Text(card->addPropertyTex), "已满级");
    EXPECT_TRUE(Shown(card->max));
    EXPECT_FALSE(Shown(card->buildBt));
    std::vector<int32_t> exps;
    EventManager::Instance()->AddEvent("Add2DWorldExp", this, [&](engine::Transform*, int32_t e) { exps.push_back(e); });
    card->OnBuildBtn();
    EXPECT_EQ(exps, std::vector<int32_t>{0});
}

// Below the first row's gate a card is locked, naming the next row's gate.
TEST_F(ResearchTest, ALowRoomLocksTheCardWithTheNextRowsGate) {
    WeaponDlg* dlg = ShowWeaponDlg(-1);
    WeaponSpecialGrid* card = dlg->Cards().at(0);
    std::vector<std::shared_ptr<ShipWeaponConfigData>> ladder{Rung(0, 10), Rung(1, 20)};
    ladder[0]->unlock = 0;
    ladder[1]->unlock = 4;
    card->AddInfo(0, &ladder);
    EXPECT_TRUE(Shown(card->unlock));
    EXPECT_EQ(Text(card->unlockText), "僚机研究室5级解锁");
    EXPECT_FALSE(Shown(card->buildBt));
}

// The first build of the shield room puts its experience in the waiting
// experience; the wingman room's raises the world experience event.
TEST_F(ResearchTest, TheShieldRoomsFirstExperienceWaitsWhereTheWingmanRoomsIsRaised) {
    BuildGlobal::technologyLevel = 9;
    std::vector<int32_t> raised;
    EventManager::Instance()->AddEvent("AddWorldExp", this,
                                       [&](engine::Transform*, int32_t e, bool) { raised.push_back(e); });
    auto weaponRow = Row<EnergyBuildingConfigDatabase>("wuqi0");
    auto shieldRow = Row<EnergyBuildingConfigDatabase>("hudun0");
    auto* weapon = Building<WeaponMachine>(weaponRow, Record(*weaponRow, -1));
    auto* shield = Building<ShieldMachine>(shieldRow, Record(*shieldRow, -1));
    for (BaseBuilding* b : {static_cast<BaseBuilding*>(weapon), static_cast<BaseBuilding*>(shield)}) {
        EventManager::Instance()->TriggerEvent("EventBuildStart", b->buildingInfo);
        b->OnUpdateConstruct(1);
        Press(b->buildHeaderBtn.get());
        ASSERT_TRUE(FramesUntil([b] { return b->constructInfo->isComplete && !b->constructInfo->isSendTask; }));
    }
    EXPECT_EQ(raised, std::vector<int32_t>{20});
    EXPECT_EQ(WorldData::Instance()->waitAddExp, 20);
    EXPECT_EQ(LogCount("僚机建筑升至0级"), 1u);
}

// Shown again with its own room's row the shield dialog leaves its panel; with
// another room's row it first tells the old room its panel closed.
TEST_F(ResearchTest, TheShieldDialogAnnouncesTheOldPanelBeforeRebinding) {
    auto shieldRow = Row<EnergyBuildingConfigDatabase>("hudun0");
    auto otherRow = Row<EnergyBuildingConfigDatabase>("wuqi0");
    BuildData::Instance()->constructInfos.push_back(Record(*shieldRow, 0));
    ui->ShowLayer<ShieldDlg>(shieldRow);
    ASSERT_TRUE(FramesUntil([&] { return ui->GetLayer<ShieldDlg>() != nullptr; }));
    ShieldDlg* dlg = ui->GetLayer<ShieldDlg>();
    EXPECT_EQ(dlg->Cards().size(), 6u);
    std::vector<std::string> closed;
    EventManager::Instance()->AddEvent("EventBuildPanelClose", this,
                                       [&](std::shared_ptr<BuildingConfigData> r) { closed.push_back(r->name); });
    dlg->OnShow(shieldRow);
    EXPECT_TRUE(closed.empty());
    dlg->OnShow(otherRow);
    EXPECT_EQ(closed, std::vector<std::string>{"hudun0"});
    EXPECT_EQ(dlg->buildInfo, otherRow);
    EXPECT_EQ(dlg->buildGrid->data, otherRow);
}
