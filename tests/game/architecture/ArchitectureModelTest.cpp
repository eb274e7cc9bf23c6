// The architectures' models over the shipped templates: their looks by
// state, the lift machines, the completion show, the upgrade arrow, the tap
// on a model, the collection through the fly-in layer and the unused headers.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/mesh/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDump.h"
#include "game/architecture/ArchitectureHeaders.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"
#include "game/architecture/DisposeArchitecturePrefab.h"
#include "game/architecture/LiftMachine.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/guide/GuideManager.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CollectDlg.h"
#include "tests/game/architecture/ArchitectureFixture.h"

using namespace game;
using architecture_test::ArchitectureTest;

namespace {

// Checks what a building shows and how it reacts in the scene: materials, animation, lift
// machines, arrow, headers, taps and sounds. The tests fill UserData and the saved entries first,
// then call Manager()->Init(), which binds buildings to those entries, and only then act through
// events, header callbacks or injected pointer input. Frames have to pass before results are read,
// because builds, dialogs and the completion show advance with time. The last test goes round the
// manager and drives a bare model component directly.
class ArchitectureModelTest : public ArchitectureTest {
protected:
    // A missing model is only recorded as a failure and null is still returned, because a fatal
    // gtest assertion needs a void function. Callers that go on to use the pointer rely on the
    // building having one.
    static DisposeArchitecturePrefab* Model(BaseArchitecture* a) {
        DisposeArchitecturePrefab* model = a->architecturePrefab.get();
        EXPECT_NE(model, nullptr) << a->gameObject()->name();
        return model;
    }
    // The child named "Model" is dereferenced unchecked, so this works on shipped templates but
    // not on a bare model component.
    static engine::SkinnedMeshRenderer* Body(DisposeArchitecturePrefab* model) {
        return model->transform()->Find("Model")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    }
    // Compares materials by identity, not by colour. The second condition keeps a renderer without
    // a material from matching a model whose blueMaterial is null.
    static bool IsBlue(DisposeArchitecturePrefab* model) {
        return Body(model)->sharedMaterial().get() == model->blueMaterial.get() && model->blueMaterial;
    }
    static float Speed(DisposeArchitecturePrefab* model) {
        return model->transform()->Find("Model")->gameObject()->GetComponent<engine::Animator>()->speed();
    }
    // The main camera looks down at a point from the south.
    static void LookAt(const glm::vec3& at) {
        // The eye sits 30 units above and 30 behind the point, which gives a 45 degree view down.
        // Callers need the building's position for this, so it comes after Init.
        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        eye->transform()->SetPosition(at + glm::vec3(0, 30, -30));
        eye->transform()->LookAt(at);
    }
    // A finished build waiting for its completion tap.
    static void BuildToTheEnd(BaseArchitecture* a) {
        // The caller must have enough coins and no other build running, or the start is refused.
        // The assertion at the end leaves only this helper, so a failing caller still runs on. The
        // level has not risen yet at this point.
        StartBuild(a);
        a->SpeedUp();
        Frames(3);
        ASSERT_TRUE(a->architectureInfo->isTimeEnd);
    }
};

TEST_F(ArchitectureModelTest, TheModelLooksFollowTheStateAndABuildPutsUpLiftMachinesUntilItsTimeIsUp) {
    // Pays for the counter started further down; its build costs 50 coins.
    UserData::Instance()->coin = 1000;
    Manager()->Init();
    struct Case {
        ArchitectureType type;
        int32_t id;
        bool shown, blue, animated;
    };
    // The locked and the unbuilt model both carry the blue material and stand still; they differ
    // in whether the body is shown and the collider can be hit.
    const Case cases[] = {
        {ArchitectureType::Turret, 25, false, true, false},       // locked
        {ArchitectureType::Counter, 21, true, true, false},       // unlocked, not built
        {ArchitectureType::Warehouse, 19, true, false, true},     // built
    };
    for (const auto& c : cases) {
        BaseArchitecture* a = Manager()->GetArchitectureData(c.type, c.id);
        ASSERT_NE(a, nullptr) << c.id;
        DisposeArchitecturePrefab* model = Model(a);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(Body(model)->gameObject()->activeSelf(), c.shown) << c.id;
        EXPECT_EQ(model->GetComponent<engine::Collider>()->enabled(), c.shown) << c.id;
        EXPECT_EQ(IsBlue(model), c.blue) << c.id;
        // The beacon has no column of its own: it is expected to be on exactly when the model is
        // not blue, so only for the built warehouse here.
        EXPECT_EQ(model->transform()->Find("Beacon")->gameObject()->activeSelf(), !c.blue) << c.id;
        EXPECT_FLOAT_EQ(Speed(model), c.animated ? 1.0f : 0.0f) << c.id;
    }

    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    StartBuild(counter);
    DisposeArchitecturePrefab* model = Model(counter);
    ASSERT_EQ(model->liftMachines.size(), 2u);
    for (const auto& ref : model->liftMachines) {
        LiftMachineCtrl* machine = ref.get();
        ASSERT_NE(machine, nullptr);
        EXPECT_NEAR(machine->transform()->localScale().x, 0.3f, 1e-5f);
        EXPECT_EQ(machine->roleAni.get()->GetCurrentAnimatorStateInfo(0).IsName("work1"), true);
    }
    // Starting the build leaves the look alone; the model stays blue until completion.
    EXPECT_TRUE(IsBlue(model));
    // The work animation's events switch the worker's sparks on and off.
    auto* worker = model->liftMachines[0].get()->roleAni.get()->GetComponent<LiftMachineRole>();
    // The waits add up, so the second reading comes about 1.0 s after the loop starts, not 0.6 s.
    const std::pair<double, bool> sparks[] = {{0.4, true}, {0.6, false}};
    for (const auto& [after, shown] : sparks) {
        Run(after);
        EXPECT_EQ(worker->effect.get()->activeSelf(), shown) << after;
    }
    counter->SpeedUp();
    Frames(3);
    EXPECT_TRUE(counter->architectureInfo->isTimeEnd);
    EXPECT_TRUE(model->liftMachines.empty());
    // Inactive children are searched too, so machines that were merely hidden would fail here.
    EXPECT_TRUE(counter->GetComponentsInChildren<LiftMachineCtrl>(true).empty());
    // A second removal finds an empty list and has to leave it that way.
    model->RemoveMaintain();
    EXPECT_TRUE(model->liftMachines.empty());
}

TEST_F(ArchitectureModelTest, TheCompletionDissolvesInAndPopsBeforeTheLevelRisesOnce) {
    UserData::Instance()->coin = 1000;
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    BuildToTheEnd(counter);
    DisposeArchitecturePrefab* model = Model(counter);
    // Taken before the tap, because the pop changes the scale and must end on exactly this value.
    const glm::vec3 scale = model->transform()->localScale();
    counter->OnCompleteBtn();
    // The tap only starts the show. The level is raised later, when the pop is over, so it still
    // reads 0 here.
    EXPECT_EQ(counter->architectureInfo->level, 0);
    EXPECT_FALSE(IsBlue(model));
    // The dissolve value runs down from 1 to 0 while the model appears.
    EXPECT_FLOAT_EQ(Body(model)->material()->GetFloat("_DisVal"), 1);
    EXPECT_TRUE(model->level_Up.get()->activeSelf());

    // Near the peak of the pop: the model is more than a quarter larger and the level is still
    // unchanged.
    Run(0.24);
    EXPECT_GT(model->transform()->localScale().x, scale.x * 1.25f);
    EXPECT_EQ(counter->architectureInfo->level, 0);
    // Now 0.54 s after the tap, the pop is over, while the longer dissolve goes on alongside it.
    Run(0.3);
    EXPECT_EQ(counter->architectureInfo->level, 1);
    EXPECT_EQ(model->transform()->localScale(), scale);
    EXPECT_TRUE(model->isShaderShow);
    const float dissolve = Body(model)->material()->GetFloat("_DisVal");
    // The dissolve takes 1.3 s, so after 0.54 s about 1 - 0.415 = 0.585 is left. The tolerance of
    // 0.03 covers about 0.04 s of frame rounding.
    EXPECT_NEAR(dissolve, 1 - 0.54f / 1.3f, 0.03f);
    EXPECT_FLOAT_EQ(Speed(model), 1);

    // Brings the total to 1.34 s, just past the 1.3 s dissolve. The value must stop at 0, and the
    // end of the dissolve must not raise the level a second time.
    Run(0.8);
    EXPECT_FALSE(model->isShaderShow);
    EXPECT_FLOAT_EQ(Body(model)->material()->GetFloat("_DisVal"), 0);
    EXPECT_EQ(counter->architectureInfo->level, 1);
    EXPECT_TRUE(counter->architectureInfo->isComplete);
}

TEST_F(ArchitectureModelTest, TheUpgradeArrowShowsOnceWhileTheNextLevelIsAffordable) {
    // Has to precede Init, which then binds the counter to this level 1 entry.
    Saved(ArchitectureType::Counter, 21, DistrictType::LiveDistrict, 1);
    // The counter's second level needs technology level 2; below that, coins alone would not make
    // the upgrade available.
    UserData::Instance()->technologyLevel = 2;
    Manager()->Init();
    auto* counter = dynamic_cast<CounterArchitecture*>(Manager()->GetArchitectureData(ArchitectureType::Counter, 21));
    ASSERT_NE(counter, nullptr);
    DisposeArchitecturePrefab* model = Model(counter);
    const int32_t price = counter->rows.nextData->expendGoods[0].count;
    // The exact price is enough and one coin less is not. The repeated first row shows that a
    // second check adds no second arrow, and the last that the arrow is hidden with its parent,
    // not removed, as the child count stays 1.
    const std::pair<int32_t, bool> table[] = {{price, true}, {price, true}, {price - 1, false}};
    for (const auto& [coins, shown] : table) {
        UserData::Instance()->coin = coins;
        EventManager::Instance()->TriggerEvent("EventCheckUpLevel");
        EXPECT_EQ(model->arrowPoint.get()->activeSelf(), shown) << coins;
        EXPECT_EQ(model->arrowPoint.get()->transform()->childCount(), 1) << coins;
    }
}

TEST_F(ArchitectureModelTest, ATapIsAtMostFivePixelsOffTheUiAndNeedsAFreeCameraButForThreeTutorialSteps) {
    Saved(ArchitectureType::Counter, 21, DistrictType::LiveDistrict, 1);
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    // The centre of the collider's bounds is certain to lie on the model, wherever its pivot is.
    const glm::vec3 at = counter->architecturePrefab.get()->GetComponent<engine::Collider>()->bounds().center;
    LookAt(at);
    auto* cameras = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(at);

    // dx and dy move the release away from the press, in screen pixels.
    struct Case {
        float dx, dy;
        bool banned;
        GuideMainStep guide;  // PlatformVisit: no tutorial step pending
        bool tap;
    };
    // The limit is on the straight distance: 3 and 4 give exactly 5 and still count as a tap,
    // though their sum is 7, while 6 along one axis does not. A banned camera blocks even a
    // motionless tap unless one of the listed tutorial steps is pending.
    const Case cases[] = {
        {5, 0, false, GuideMainStep::PlatformVisit, true},
        {3, 4, false, GuideMainStep::PlatformVisit, true},
        {6, 0, false, GuideMainStep::PlatformVisit, false},
        {0, 0, true, GuideMainStep::PlatformVisit, false},
        {0, 0, true, GuideMainStep::LevelUpCounter, true},
        {0, 0, true, GuideMainStep::LevelUpTechnology, true},
    };
    ArchitectureUpLevelDlg* dlg = nullptr;
    for (const auto& c : cases) {
        GuideManager* guide = GuideManager::Instance();
        GuideManager::answerAsDone = c.guide == GuideMainStep::PlatformVisit;
        // Drops the step of the previous row, which would otherwise still count in this one.
        guide->stepDatas.clear();
        // The sub-step before the exception is done, so the exception is the pending one.
        const int32_t before = c.guide == GuideMainStep::LevelUpCounter ? 0 : 3;
        if (!GuideManager::answerAsDone)
            guide->stepDatas.push_back({c.guide, before, false, GuideStepData::GuideStepStatus::Complete});
        cameras->isBanCamera = c.banned;
        engine::Input::InjectPointerDown(screen.x, screen.y);
        // Lets a frame see the press before the release is injected.
        Frame();
        engine::Input::InjectPointerUp(screen.x + c.dx, screen.y + c.dy);
        Run(0.6);
        dlg = ui->GetLayer<ArchitectureUpLevelDlg>();
        EXPECT_EQ(dlg && UIManager::IsShowLayer(dlg), c.tap) << c.dx << "," << c.dy << " " << c.banned;
        // A dialog left open would make the next row look like a successful tap. The layer may not
        // exist yet if no tap has opened it.
        if (dlg) ui->HideLayer<ArchitectureUpLevelDlg>(nullptr, false);
        Run(1);
    }
    // The flag is static and outlives the test, so it is set back for whatever runs next.
    GuideManager::answerAsDone = true;
}

// With the station's build manager in the scene too, a tap on a model is
// handled once: one click sound, one dialog.
TEST_F(ArchitectureModelTest, ATapBesideTheBuildManagerIsHandledOnce) {
    Saved(ArchitectureType::Counter, 21, DistrictType::LiveDistrict, 1);
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    const glm::vec3 at = counter->architecturePrefab.get()->GetComponent<engine::Collider>()->bounds().center;
    LookAt(at);
    engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    engine::GameObject::Create("BuildManager")->AddComponent<BuildManager>();
    // Registers a clip under the name "Button", so that the click can be started and counted.
    SoundManager::Instance()->soundInfos = {
        {"Button", SoundType::SoundEffect, engine::AudioClip::Add("Button", 0.3f)}};
    // Forgets sounds started during setup, so the count below belongs to this tap alone.
    engine::AudioDevice::ClearEvents();
    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(at);
    engine::Input::InjectPointerDown(screen.x, screen.y);
    Frame();
    engine::Input::InjectPointerUp(screen.x, screen.y);
    Run(0.6);
    EXPECT_TRUE(UIManager::IsShowLayer(ui->GetLayer<ArchitectureUpLevelDlg>()));
    EXPECT_EQ(engine::AudioDevice::CountStarted("Button"), 1);
}

TEST_F(ArchitectureModelTest, TheCompletionButtonFloatsOverTheModelAndAPressOnItCompletes) {
    UserData::Instance()->coin = 1000;
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    // The header button is pressed at its projected screen position, so the camera has to be in
    // place first.
    LookAt(counter->transform()->position());
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    BuildToTheEnd(counter);
    engine::Transform* button = Under(counter, "CompleteBtn");
    ASSERT_NE(button, nullptr);
    const auto centre = engine::ScreenCenterOf(button->gameObject());
    ASSERT_TRUE(centre);
    engine::Input::InjectPointerDown(centre->x, centre->y);
    Frame();
    engine::Input::InjectPointerUp(centre->x, centre->y);
    Frame();
    // The running dissolve shows that the press reached the completion; the level follows only
    // after the pop.
    EXPECT_TRUE(counter->architecturePrefab.get()->isShaderShow);
    Run(0.6);
    EXPECT_EQ(counter->architectureInfo->level, 1);
}

TEST_F(ArchitectureModelTest, ACollectionFliesTheUnitsInAndRestartsTheProductionEffect) {
    UserData* user = UserData::Instance();
    user->steelAccommodate = 100;
    user->steel = 10;
    auto entry = Saved(ArchitectureType::RolledSteelProduct, 8, DistrictType::TechnologyDistrict, 1);
    // The collected units pass through this layer, so it is placed and shown before anything is
    // collected.
    PlaceDlg<CollectDlg>(ui, LayerEnum::TopLayer, "CollectDlg");
    ui->ShowLayer<CollectDlg>();
    Manager()->Init();
    Frame();
    auto* works = dynamic_cast<SteelProductArchitecture*>(Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8));
    ASSERT_NE(works, nullptr);
    engine::GameObject* effect = Model(works)->productEffect.get();
    ASSERT_NE(effect, nullptr);
    // Switched off by hand, so finding it active later proves that the collection started it
    // again.
    effect->SetActive(false);
    entry->machineProgressCount = 4;
    Frame();
    works->productHeader.get()->OnCollect();
    EXPECT_EQ(entry->machineProgressCount, 0);
    // 10 held plus 4 waiting, well below the capacity of 100.
    EXPECT_EQ(user->steel, 14);
    EXPECT_TRUE(effect->activeSelf());

    // The self-collecting cycle credits each unit once and keeps none
    // waiting (each call takes the last frame's time).
    const float dt = engine::Time::deltaTime();
    // The loop below steps by dt and would never end with a zero frame time.
    ASSERT_GT(dt, 0);
    // Clears time already counted, so the first unit needs a full production period.
    works->recodeProductTime = 0;
    for (int32_t n = 1; n <= 2; ++n) {
        // The extra half frame guards against rounding and ensures the period is crossed. With a
        // period of 6 s and frames of 0.02 s it makes 301 calls, or 6.02 s: enough for one unit
        // and far from a second.
        for (float t = 0; t < works->productTime + dt / 2; t += dt) works->AutoUpdate();
        EXPECT_EQ(user->steel, 14 + n) << n;
        EXPECT_EQ(entry->machineProgressCount, 0) << n;
    }
}

TEST_F(ArchitectureModelTest, TheConfirmationAndCollectHeadersStartABuildOrCollect) {
    UserData* user = UserData::Instance();
    user->coin = 1000;
    user->steelAccommodate = 100;
    user->steel = 10;
    auto entry = Saved(ArchitectureType::RolledSteelProduct, 8, DistrictType::TechnologyDistrict, 1);
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    BaseArchitecture* steel = Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8);
    counter->CreateBuildHeader();
    BuildHeader* header = counter->buildHeader.get();
    ASSERT_NE(header, nullptr);
    header->affirmBtn.get()->onClick().Invoke();
    Frames(2);
    // An entry that is not complete is one with a build under way.
    EXPECT_FALSE(counter->architectureInfo->isComplete);
    EXPECT_FALSE(header->gameObject()->activeSelf());
    // Another build runs: the confirmation is refused with its own notice.
    steel->CreateBuildHeader();
    steel->buildHeader.get()->affirmBtn.get()->onClick().Invoke();
    Frames(2);
    // This wording differs from the notice given when EventBuildStart is refused, which tells the
    // two paths apart.
    EXPECT_EQ(Notice(), "有建筑正在建造中");
    EXPECT_TRUE(entry->isComplete);

    // The plain collect header hands its tap to the architecture.
    engine::GameObject* go = engine::GameObject::Create("Collect");
    engine::GameObject* button = engine::GameObject::Create("Button");
    button->transform()->SetParent(go->transform(), false);
    button->AddComponent<engine::Button>();
    // The header finds its button by itself, so the child is attached before the component is
    // added.
    auto* collect = go->AddComponent<CollectHeader>();
    collect->Init(steel);
    entry->machineProgressCount = 2;
    collect->button.get()->onClick().Invoke();
    EXPECT_EQ(entry->machineProgressCount, 0);
    // 10 held plus 2 waiting, credited at once although no CollectDlg is placed here.
    EXPECT_EQ(user->steel, 12);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(ArchitectureModelTest, AModelWithoutPartsOnlySwitchesItsCollider) {
    engine::GameObject* go = engine::GameObject::Create("Bare");
    auto* collider = go->AddComponent<engine::BoxCollider>();
    auto* model = go->AddComponent<DisposeArchitecturePrefab>();
    model->Init();
    // Only the second flag decides about the collider. The first changes nothing here, and the
    // object itself must stay active.
    const std::pair<bool, bool> table[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& [isAfter, off] : table) {
        model->CutArchitectureMaterial(isAfter, off);
        EXPECT_EQ(collider->enabled(), !off);
        EXPECT_TRUE(go->activeSelf());
    }
    model->RemoveMaintain();
    model->IsShowUpLevelTip(true);
    bool done = false;
    // The callback has to arrive even though there is no renderer, animator or effect to show.
    model->BuildComplete([&done] { done = true; });
    Run(0.6);
    EXPECT_TRUE(done);
}

}  // namespace
