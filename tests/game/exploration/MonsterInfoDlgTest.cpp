// The monster introduction: its texts, the slow-down and back, and the time
// scale given back when it goes.
#include "engine/core/Time.h"
#include "game/exploration/MonsterInfoDlg.h"
#include "game/exploration/MonsterProprety.h"
#include "tests/game/ui/HudFixture.h"

namespace exploration_test {
namespace {

using namespace game;

class MonsterInfoDlgTest : public ui_test::HudFixture {
protected:
    UIManager* ui = nullptr;
    MonsterInfoDlg* dlg = nullptr;
    MonsterProprety* eel = nullptr;
    engine::Transform* part = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        ui = UiRoot();
        dlg = PlaceDlg<MonsterInfoDlg>(ui, LayerEnum::NormalLayer, "MonsterInfoDlg");
        Add<engine::Text>(dlg->transform(), "MonsterInfo/NameText");
        Add<engine::Text>(dlg->transform(), "MonsterInfo/TypeText");
        engine::GameObject* monster = engine::GameObject::Create("Eel");
        eel = monster->AddComponent<MonsterProprety>();
        eel->type = MonsterType::ElectricEelMonster;
        eel->attackType = MonsterAttackType::Near;
        part = monster->transform();
        Frame();
    }
    void Show(bool withPart) {
        ui->ShowLayer<MonsterInfoDlg>(eel);
        if (withPart) dlg->partPos = part;
    }
};

TEST_F(MonsterInfoDlgTest, TheGameSlowsToAStopAndBackInThreeSecondsAndEndsAtFullSpeed) {
    Show(true);
    EXPECT_EQ(TextAt(dlg->transform(), "MonsterInfo/NameText"), "电鳗");
    EXPECT_EQ(TextAt(dlg->transform(), "MonsterInfo/TypeText"), "近战");
    const std::pair<int, float> scales[] = {{5, 0.5f}, {10, 0.0f}, {10, 0.5f}};
    for (const auto& [frames, scale] : scales) {
        Frames(frames, 0.1f);
        EXPECT_NEAR(engine::Time::timeScale(), scale, 0.11f);
    }
    // The last frame within the 3 s leaves the ramp short of 1; the next ends it.
    Frames(1, 0.45f);
    EXPECT_NEAR(engine::Time::timeScale(), 0.95f, 0.01f);
    Frames(1, 0.3f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(ui->IsShowLayer(dlg));

    // Hidden in the middle of the stop: full speed again.
    dlg->partPos = nullptr;
    ui->HideLayer<MonsterInfoDlg>();
    Show(true);
    Frames(12, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    dlg->partPos = nullptr;  // the part goes: the dialog hides itself
    Frame();
    EXPECT_FALSE(ui->IsShowLayer(dlg));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MonsterInfoDlgTest, WithoutAPartItHidesAtOnceAndLeavesTheTimeScaleAlone) {
    engine::Time::SetTimeScale(0.25f);
    Show(false);
    Frame();
    EXPECT_FALSE(ui->IsShowLayer(dlg));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
}

}  // namespace
}  // namespace exploration_test
