// The tutorial's gates over its records, the end of the tutorial, the side
// guides' flags and saving.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideTestBtn.h"
#include "game/tasks/TaskRecords.h"
#include "engine/storage/SaveStore.h"
#include "tests/game/guide/GuideFixture.h"

using namespace game;
using guide_test::GuideFixture;
using guide_test::Status;

namespace {

using M = GuideMainStep;

TEST_F(GuideFixture, TheGatesAnswerFromTheRecordsAndChangeNone) {
    const auto start0 = std::vector<GuideStepData>{Rec(0, 0, Status::None)};
    const auto past0 = DoneBefore(1);
    auto midCounter = DoneBefore(1);
    midCounter.push_back(Rec(1, 0, Status::Complete));
    midCounter.push_back(Rec(1, 1, Status::Start));
    // Main step 11 finished twice over: the first record marked last decides.
    const auto twoLasts = std::vector<GuideStepData>{Rec(11, 2, Status::None, true), Rec(11, 5, Status::Complete, true)};
    struct Case {
        const char* what;
        std::vector<GuideStepData> records;
        M main;
        int32_t step;
        bool isAuto;
        bool trigger, over;
    } cases[] = {
        {"a new game opens the tour", start0, M::PlatformVisit, 0, false, true, true},
        {"the counter waits for the tour", start0, M::BuildCounter, 0, false, false, false},
        {"the auto flag opens it at once", start0, M::BuildCounter, 0, true, true, true},
        {"the tour done opens the counter", past0, M::BuildCounter, 0, false, true, true},
        {"a complete pair is closed", past0, M::PlatformVisit, 2, true, false, false},
        {"a sub-step waits for the one before, auto or not", past0, M::BuildCounter, 1, true, false, false},
        {"the next sub-step of a started step", midCounter, M::BuildCounter, 2, false, false, false},
        {"the pending sub-step may end though it is only started", midCounter, M::BuildCounter, 1, false, true, true},
        {"an end never asks whether the step started", past0, M::BuildCounter, 0, false, true, true},
        {"main step 10 has no records, so 11 needs the auto flag", past0, M::ExhibitionHall, 0, false, false, false},
        {"the first last record decides", twoLasts, M::MaterialCollection, 0, false, false, false},
    };
    for (const auto& c : cases) {
        GuideManager* g = With(c.records);
        EXPECT_EQ(g->CheckTrigger(c.main, c.step, c.isAuto), c.trigger) << c.what;
        EXPECT_EQ(g->CheckTriggerOver(c.main, c.step, c.isAuto), c.over) << c.what;
        EXPECT_EQ(g->stepDatas.size(), c.records.size()) << c.what << ": a gate made a record";
    }
    EXPECT_FALSE(With(past0)->IsCompleteMainGuide(M::LevelUpWorkbench));
    EXPECT_FALSE(With(twoLasts)->IsCompleteMainGuide(M::ExhibitionHall));
    EXPECT_EQ(With(midCounter)->GetMinStepStatus(M::BuildCounter, 1), Status::Start);
    EXPECT_EQ(With(midCounter)->GetMinStepStatus(M::BuildCounter, 7), Status::None);
}

TEST_F(GuideFixture, OnlyTheLastMainStepEndsTheTutorialAndTheHallCountsDoneWhenCollectionOpens) {
    GuideManager* g = With({Rec(11, 0, Status::Start), Rec(11, 1, Status::None), Rec(12, 0, Status::None)});
    auto* events = EventManager::Instance();
    events->TriggerEvent("EventGuideMainStepOver", M::ExhibitionHall, 3);
    EXPECT_FALSE(g->isAllComplete);

    g->SetExhibitionValue();
    EXPECT_TRUE(g->canStartMaterialCollectionGuide);
    EXPECT_TRUE(g->IsCompleteMainGuide(M::ExhibitionHall));
    EXPECT_EQ(g->GetMinStepStatus(M::MaterialCollection, 0), Status::None);
    EXPECT_TRUE(g->CheckTrigger(M::MaterialCollection, 0, false));

    events->TriggerEvent("EventGuideMainStepOver", M::MaterialCollection, 4);
    EXPECT_TRUE(g->isAllComplete);
    EXPECT_EQ(GuideStepData(Rec(12, 4, Status::Complete)).ToString(), "mainId: MaterialCollection, stepIndex: 4, status: Complete");
}

TEST_F(GuideFixture, AFocusLossStoresTheListAndAQuitAfterItWhatTheQuitDecides) {
    GuideManager* g = With({Rec(0, 0, Status::Complete), Rec(11, 0, Status::Start)});
    g->canStartExhibitionGuide = true;
    // No focus report yet: the game has the focus from its start.
    g->OnApplicationQuit();
    // With the focus, a quit stores the list but not the side-guide flags.
    auto stored = engine::SaveStore::Current().LoadJson(GuideManager::SaveKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 2u);
    EXPECT_FALSE(engine::Preferences::HasKey("canStartExhibitionGuide"));
    EXPECT_EQ(engine::Preferences::GetInt("GuideIsAllComplete", -1), 0);

    g->stepDatas.push_back(Rec(1, 0, Status::Start));
    g->OnApplicationFocus(false);
    g->stepDatas.push_back(Rec(1, 1, Status::Start));
    g->OnApplicationQuit();
    // The allowed hall guide the player quit in is closed, and that is stored
    // with the quit: its flags and its records. The hall alone ends nothing.
    EXPECT_TRUE(g->isStartedExhibitionHallGuide);
    EXPECT_EQ(engine::Preferences::GetInt("isStartedExhibitionHallGuide"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("canStartExhibitionGuide"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("isStartedMaterialCollectionGuide"), 0);
    EXPECT_EQ(engine::Preferences::GetInt("GuideIsAllComplete", -1), 0);
    stored = engine::SaveStore::Current().LoadJson(GuideManager::SaveKey);
    ASSERT_EQ(stored->size(), 4u);
    EXPECT_EQ((*stored)[1]["status"], 2);

    // The next run reads them back: a flag is true only as exactly 1.
    engine::Preferences::SetInt("canStartMaterialCollectionGuide", 2);
    engine::Object::DestroyImmediate(g->gameObject());
    g = GuideManager::Instance();
    ASSERT_EQ(g->stepDatas.size(), 4u);
    EXPECT_EQ(g->stepDatas[2].mainId, M::BuildCounter);
    EXPECT_TRUE(g->isStartedExhibitionHallGuide);
    EXPECT_TRUE(g->canStartExhibitionGuide);
    EXPECT_FALSE(g->canStartMaterialCollectionGuide);
}

TEST_F(GuideFixture, TheMaterialGuideLeftByAnUnfocusedQuitEndsTheTutorialAfterTheRelaunch) {
    GuideManager* g =
        With({Rec(11, 0, Status::Complete, true), Rec(12, 0, Status::Start), Rec(12, 11, Status::None, true)});
    // A focused quit keeps the records but not the flag that allowed the
    // guide: its started record stands for it at the next launch.
    EXPECT_FALSE(engine::Preferences::HasKey("canStartMaterialCollectionGuide"));
    g->OnApplicationQuit();
    engine::Object::DestroyImmediate(g->gameObject());
    g = GuideManager::Instance();
    EXPECT_TRUE(g->canStartMaterialCollectionGuide);
    EXPECT_TRUE(g->IsMaterialGuideBegun());

    g->OnApplicationFocus(false);
    g->OnApplicationQuit();
    EXPECT_EQ(engine::Preferences::GetInt("GuideIsAllComplete", -1), 1);
    engine::Object::DestroyImmediate(g->gameObject());
    g = GuideManager::Instance();
    EXPECT_TRUE(g->isAllComplete);
    EXPECT_TRUE(g->IsCompleteMainGuide(M::MaterialCollection));
    EXPECT_FALSE(g->CheckTrigger(M::MaterialCollection, 0, false));
}

TEST_F(GuideFixture, AnsweringDoneKeepsANewSaveOutOfTheTutorialAndStoresNothing) {
    GuideManager::answerAsDone = true;
    GuideManager* g = GuideManager::Instance();
    EXPECT_TRUE(g->isAllComplete);
    EXPECT_FALSE(g->CheckTrigger(M::PlatformVisit, 0, false));
    EXPECT_TRUE(g->IsCompleteMainGuide(M::LevelUpTechnology));
    g->OnApplicationFocus(false);
    g->OnApplicationQuit();
    EXPECT_FALSE(engine::SaveStore::Current().HasKey(GuideManager::SaveKey));
}

}  // namespace

namespace {

TEST_F(GuideFixture, TheDeveloperButtonDoesNothingWithoutTheDebugSetting) {
    auto db = ConfigManager::Instance().GetDatabase<MainTaskConfigDatabase>();
    ASSERT_TRUE(db);
    auto* tasks = MainLineTaskData::Instance();
    for (const auto& row : db->GetAllDataList()) {
        auto task = tasks->GetMainTaskData(row->id);
        if (!task) {
            task = std::make_shared<MainTaskData>();
            task->id = row->id;
            tasks->mainTaskData.push_back(task);
        }
        task->status = TaskStatus::Reward;
    }
    UserData::Instance()->technologyLevel = 1;
    UserData::Instance()->coin = 5;
    engine::GameObject* go = engine::GameObject::Create("guideTestBtn");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<guideTestBtn>();
    GuideManager* g = With({});

    button->onClick().Invoke();
    EXPECT_EQ(UserData::Instance()->coin, 5);
    EXPECT_EQ(tasks->mainTaskData.front()->status, TaskStatus::Reward);

    engine::Settings::Set("debug_tools", "true");
    button->onClick().Invoke();
    EXPECT_EQ(UserData::Instance()->coin, 2000);
    EXPECT_EQ(UserData::Instance()->converterMaterial, 10000);
    for (const auto& row : db->GetAllDataList())
        EXPECT_EQ(tasks->GetMainTaskData(row->id)->status,
                  row->technologyLevel == 1 ? TaskStatus::Complete : TaskStatus::Reward)
            << row->id;
    EXPECT_FALSE(g->isAllComplete) << "the hall's end is not the tutorial's";
}

}  // namespace
