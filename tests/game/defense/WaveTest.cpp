/*
 * Plays one assault from its start to the closed result dialog. EnemyAssault fills RoleData with
 * the pirates' values, the manager then spawns them over time, and the turrets fight them without
 * further help from the test. The end of the fight stores the outcome and opens the dialog, while
 * the war state lasts until its button is pressed. That order matters to the checks, since healing
 * may start after the press but not before.
 */
#include "DefenseFixture.h"

#include "game/core/AppData.h"
#include "game/hangar/WarDlg.h"
#include "game/hangar/WarResultDlg.h"

using namespace game;
using defense_test::DefenseFixture;

namespace {

class WaveTest : public DefenseFixture {};

}  // namespace

TEST_F(WaveTest, AWholeWaveEndsInAStoredWinAndTheTurretsHealOnceTheResultIsClosed) {
    RoleData* data = RoleData::Instance();
    // Rate -0.7: a short fight the two level-2 turrets win.
    data->warScore = -400;
    Turret* a = AddTurret(2, {100, 10, 70});
    Turret* b = AddTurret(2, {95, 10, 78});
    AddAccumulator(0, {98, 10, 60});
    // Turret a starts damaged, which lowers the health sum the pirates are scaled by and leaves
    // something to heal at the end.
    a->Info()->blood = 300;
    EnemyManager* manager = EnemyManager::Instance();
    manager->SetSpawnPosList();
    manager->EnemyAssault();
    ASSERT_TRUE(manager->isInAssaultEvent);
    const int32_t n = data->initEnemyNum;
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 6);
    ASSERT_EQ(data->enemyInfoList.size(), static_cast<size_t>(n));
    // Both follow the turrets (health 300 + 540, attack 27 + 27) at a rate of -0.7.
    EXPECT_FLOAT_EQ(data->enemyInfoList[0]->atk, static_cast<float>(std::max(1, RoundHalfEven(0.3f * (840 / n / 30)))));
    // The divisions are on integers and drop the remainder. With n = 4, attack is 840 / 4 / 30 =
    // 7, times 0.3 = 2.1, rounded to 2; health is 54 / 4 = 13, times 30 = 390, times 0.3 = 117.
    EXPECT_FLOAT_EQ(data->enemyInfoList[0]->totalBlood, static_cast<float>(RoundHalfEven(0.3f * (54 / n * 30))));

    // The pirates come 1 s apart after 2 s.
    Run(2.5);
    EXPECT_EQ(manager->enemyList.size(), 1u);
    Run(1);
    EXPECT_EQ(manager->enemyList.size(), 2u);
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<WarResultDlg>(); }, 6000));
    auto* result = ui->GetLayer<WarResultDlg>();
    EXPECT_EQ(TextAt(result->transform(), "Bg/TitleText"), "防御成功");
    EXPECT_EQ(data->defeatEnemyNum, n);
    EXPECT_EQ(data->retreatEnemyNum, 0);
    EXPECT_TRUE(data->enemyInfoList.empty());
    // The score has already moved from -400 before the button is pressed, so closing the dialog is
    // not what stores the win.
    EXPECT_EQ(data->warScore, 40);
    EXPECT_EQ(TextAt(ui->GetLayer<WarDlg>()->transform(), "WarContent/MonsterNum/Text"), "剩余敌人总数:0");
    for (const auto& hole : manager->blackHoleList) EXPECT_FALSE(hole->activeSelf());
    EXPECT_LT(a->Info()->blood, a->Info()->totalBlood);
    // Still at war until the button: no healing yet.
    const float hurt = a->Info()->blood;
    Run(2);
    EXPECT_FLOAT_EQ(a->Info()->blood, hurt);

    // Read before the press, so a payment made by the button would show up in the last check.
    const int32_t metal = AppData::Instance()->metal;
    Press(result->transform(), "GetBt");
    EXPECT_FALSE(manager->isInAssaultEvent);
    Run(5);
    EXPECT_FALSE(ui->IsShowLayer<WarResultDlg>());
    EXPECT_FLOAT_EQ(a->Info()->blood, a->Info()->totalBlood);
    EXPECT_FLOAT_EQ(b->Info()->blood, b->Info()->totalBlood);
    // A win brings no reward list: nothing is paid.
    EXPECT_EQ(AppData::Instance()->metal, metal);
}
