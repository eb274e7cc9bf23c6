/*
 * Tests small scene components one at a time: a sprite picker, a turning disc, the lobby with its
 * ship, and a test button. Each test builds just the objects its component looks for, lets frames
 * run where something is animated, and reads the result from the image, transform, material or
 * user record. Guide state and settings are shared beyond a single object, so the order in which
 * they are set matters.
 */
#include "UiFixture.h"

#include "engine/core/Settings.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/LiftMachine.h"
#include "game/core/GameMgr.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/ui/Decorations.h"

using namespace game;
using ui_test::UiFixture;

class DecorationsTest : public UiFixture {};

TEST_F(DecorationsTest, SpritePickedByNameAndAMissingNameLogsAndClears) {
    engine::GameObject* go = engine::GameObject::Create("Icon");
    auto* image = go->AddComponent<engine::Image>();
    auto* swap = go->AddComponent<SpriteSwap>();
    swap->sps = {"", "UIImg/Galaxy/star_a", "UIImg/Galaxy/star_b"};
    // The name is matched against the last part of the path, without its folders.
    swap->SetSprite("star_b");
    EXPECT_EQ(image->sprite(), "UIImg/Galaxy/star_b");
    swap->SetSprite("star_c");
    EXPECT_EQ(image->sprite(), "");
    // The log entry says that the sprite could not be found and names it.
    EXPECT_TRUE(engine::Log::Contains("找不到Sprite:star_c"));
}

TEST_F(DecorationsTest, DiscTurnsOnlyOnceThePlatformVisitIsDone) {
    struct Case {
        bool visited;
        bool turns;
    } cases[] = {{false, false}, {true, true}};
    // While this switch is on, the guide reports its steps as complete, and the disc in the first
    // row would turn as well.
    GuideManager::answerAsDone = false;
    for (const auto& c : cases) {
        auto* guide = GuideManager::Instance();
        // The step's status is in place before the disc is created, so the disc finds it from its
        // first frame.
        guide->stepDatas = {{GuideMainStep::PlatformVisit, 0, true,
                             c.visited ? GuideStepData::GuideStepStatus::Complete : GuideStepData::GuideStepStatus::None}};
        engine::GameObject* go = engine::GameObject::Create("Disc");
        auto* disc = go->AddComponent<BigDisc>();
        disc->RotateSpeed = 30;
        Run(1.0);
        EXPECT_EQ(disc->isRotate, c.turns);
        // RotateSpeed is in degrees per second: 30 for one second gives 30 degrees, with half a
        // degree allowed for the frame steps.
        EXPECT_NEAR(go->transform()->eulerAngles().y, c.turns ? 30.0f : 0.0f, 0.5f);
        engine::Object::Destroy(go);
        // The frame after Destroy lets the old disc go before the next row changes the guide's
        // steps.
        Frame();
    }
    // The switch is static and would outlast this test, so it is set again by hand.
    GuideManager::answerAsDone = true;
}

TEST_F(DecorationsTest, LobbyRegistersStopsItsWorkersEffectsAndFadesTheShipIn) {
    engine::GameObject* lobby = engine::GameObject::Create("Lobby");
    engine::GameObject* machines = engine::GameObject::Create("LiftMachines");
    engine::GameObject* machine = engine::GameObject::Create("Lift1");
    machine->transform()->SetParent(machines->transform(), false);
    machine->AddComponent<LiftMachineCtrl>();
    engine::GameObject* worker = engine::GameObject::Create("Worker");
    worker->transform()->SetParent(machine->transform(), false);
    engine::GameObject* effect = engine::GameObject::Create("Effect");
    effect->transform()->SetParent(worker->transform(), false);
    worker->AddComponent<LiftMachineRole>()->effect = engine::Ref<engine::GameObject>(effect);
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    engine::GameObject* body = engine::GameObject::Create("feichuan8_new");
    body->transform()->SetParent(ship->transform(), false);
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::make_shared<engine::Material>("Dissolve")});

    // The component is added while the object is inactive, so its start-up code waits until ship
    // and LiftMachines are assigned. Activating it earlier would run that code with both
    // references empty.
    lobby->SetActive(false);
    auto* ctrl = lobby->AddComponent<LobbyCtrl>();
    ctrl->ship = engine::Ref<engine::Transform>(ship->transform());
    ctrl->LiftMachines = engine::Ref<engine::Transform>(machines->transform());
    lobby->SetActive(true);
    EXPECT_EQ(GameMgr::Instance()->LobbyCtrl.get(), ctrl);
    // The effect hangs below a worker, below a machine, below the LiftMachines node, and the lobby
    // has to reach it through that whole chain.
    EXPECT_FALSE(effect->activeSelf());
    ASSERT_TRUE(ctrl->shipMaterial);

    ctrl->SetShipActive(true);
    // The fade starts from 1 at once and runs down to 0 in about a second, so half a second later
    // the value is near 0.5. At the end it is exactly 0 and the running flag is cleared.
    EXPECT_FLOAT_EQ(ctrl->shipMaterial->GetFloat("_DisVal"), 1);
    Run(0.5);
    EXPECT_NEAR(ctrl->shipMaterial->GetFloat("_DisVal"), 0.5f, 0.03f);
    Run(0.6);
    EXPECT_FALSE(ctrl->isStartShipShaderAni);
    EXPECT_FLOAT_EQ(ctrl->shipMaterial->GetFloat("_DisVal"), 0);
}

TEST_F(DecorationsTest, TestButtonRaisesTheTechnologyLevelOnlyWithTheDebugSetting) {
    // A new player record takes its starting values from the shipped tables.
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    struct Case {
        const char* setting;
        // The gain is the total for the two presses made in each row, not for one.
        int32_t gain;
    } cases[] = {{nullptr, 0}, {"false", 0}, {"true", 10}};
    for (const auto& c : cases) {
        // Settings keep their value from row to row, so the row that leaves the setting unset has
        // to come first.
        if (c.setting) engine::Settings::Set("debug_tools", c.setting);
        engine::GameObject* go = engine::GameObject::Create("QA");
        auto* button = go->AddComponent<engine::Button>();
        go->AddComponent<QABtnClick>();
        Frame();
        // Read again for each row because the user record is shared and keeps earlier gains.
        const int32_t before = UserData::Instance()->technologyLevel;
        button->onClick().Invoke();
        button->onClick().Invoke();
        EXPECT_EQ(UserData::Instance()->technologyLevel - before, c.gain) << (c.setting ? c.setting : "unset");
    }
}
