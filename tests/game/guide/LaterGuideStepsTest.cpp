// Main steps 7 to 9 over the shipped overlay template: the paper chain from
// the making dialog's tab, the chips added once, the last paper sub-step
// freeing the camera, main step 9 chaining itself after the pan, and the
// sub-steps on an architecture's model acting only for their own one. Then
// the two side guides (main steps 11 and 12) chained from start to end on
// the events their features raise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/config/DistrictRows.h"
#include "game/core/UserData.h"
#include "game/economy/PaperDlgs.h"
#include "game/guide/BuildProductionGuide.h"
#include "game/guide/GuideDlg.h"
#include "game/guide/LevelUpCounterGuideStep.h"
#include "game/guide/UnlockPaperGuide.h"
#include "game/guide/ExhibitionHallStep.h"
#include "game/guide/MaterialCollectionStep.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/guide/GuideFixture.h"

using namespace game;
using guide_test::GuideFixture;
using guide_test::Status;

namespace {

// The value behind kPaper is 8 and the one behind kCounter is 9, so the log line
// "EventGuideMainStepOver 8,7" speaks of kPaper and its sub-step 7, and "EventGuideSubStepOver
// 9,4" of kCounter and its sub-step 4.
constexpr GuideMainStep kPaper = GuideMainStep::UnlockPaper;
constexpr GuideMainStep kCounter = GuideMainStep::LevelUpCounter;

// A test first picks the records of finished sub-steps, then Start() brings the overlay up over
// them. From there it plays the part of the features with Raise() and of the player with Press().
// Results are read in three places: the record through StatusOf(), the picture through Shown(),
// and the events through the lines of Seen().
class LaterGuideStepsTest : public GuideFixture {
protected:
    UIManager* ui = nullptr;
    GuideDlg* guide = nullptr;
    // Counts the AddUnlockRes events. Its address also serves as the key under which the listener
    // is registered.
    int chipLists = 0;

    // The bundles are declared before StartRes(), and the canvas root with its five layer nodes is
    // complete before UIManager is added to it. Tests that need a CameraManager create it
    // themselves.
    void SetUp() override {
        GuideFixture::SetUp();
        // Built from the source directory, so the path does not depend on where the test binary is
        // started. The tests depend on node names inside this prefab, such as "Bg", "MaskBg" and
        // "Steps/11_5", and renaming one there breaks them here.
        std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) /
                         "data/bundles/guidedlg_prefab.assetbundle/GuideDlg.prefab.json");
        Bundles({{"StoryDlg", 4}}, {{"GuideDlg", std::string(std::istreambuf_iterator<char>(in), {})}});
        StartRes();
        engine::GameObject* root = engine::GameObject::Create("UIManager");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::GraphicRaycaster>();
        for (const char* name : {"SceneLayer", "BackLayer", "NormalLayer", "TipLayer", "TopLayer"}) Node(root->transform(), name);
        ui = root->AddComponent<UIManager>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        EventManager::Instance()->AddEvent("AddUnlockRes", &chipLists,
                                           [this](const std::vector<ResEnum>&) { ++chipLists; });
        WatchGuide();
    }
    // The overlay up with its steps set up over `records`.
    void Start(std::vector<GuideStepData> records) {
        // Records go in before the layer is shown, so the overlay's steps find them when they are
        // set up.
        With(std::move(records));
        ui->ShowLayer<GuideDlg>();
        // The layer comes up over several frames. The condition also stores the pointer in
        // `guide`, which the tests use afterwards. A failed ASSERT here leaves only Start(), not
        // the test that called it.
        ASSERT_TRUE(FramesUntil([this] { return (guide = ui->GetLayer<GuideDlg>()) != nullptr; }));
        Run(0.2);
        // Whatever the setup logged is dropped, so Seen() holds only what the test itself causes.
        engine::Log::ClearLines();
    }
    // Adds sub-steps 0 to 7 of main step 8 to everything before it. Only sub-step 7 carries the
    // last-step flag, the fourth argument of Rec().
    static std::vector<GuideStepData> DoneThroughPaper() {
        auto out = DoneBefore(8);
        for (int32_t s = 0; s <= 7; ++s) out.push_back(Rec(8, s, Status::Complete, s == 7));
        return out;
    }
    // Sends the event with the same pair of main step and sub-step that a feature would send,
    // without needing that feature in the test.
    static void Raise(const char* key, GuideMainStep main, int32_t step) {
        EventManager::Instance()->TriggerEvent(key, main, step);
    }
    // Reads None for a sub-step that has no record yet, which the tests use to show that something
    // has not started.
    static Status StatusOf(GuideMainStep main, int32_t step) { return GuideManager::Instance()->GetMinStepStatus(main, step); }
    // With the guided build's sub-step started, another build runs: the build
    // button steps the overlay aside, and the sub-step comes back with the
    // build dialog once that build is complete.
    void ExpectRefusedBuildStepsAside(ArchitectureBuildLayer* buildDlg, CameraManager* camera, GuideMainStep main,
                                      int32_t step) {
        // Precondition of the whole helper: the caller has already started the sub-step and the
        // overlay is up. Otherwise the later check that it went away would prove nothing.
        ASSERT_TRUE(ui->IsShowLayer<GuideDlg>());
        // One unfinished entry in the architecture list is all it takes to make another build
        // count as running.
        auto other = std::make_shared<ArchitectureInfo>();
        other->isComplete = false;
        ArchitectureData::Instance()->architectureInfos.push_back(other);

        buildDlg->OnLevelUpBtn();
        Frame();
        EXPECT_EQ(StatusOf(main, step), Status::Start) << "not ended by a refused build";
        EXPECT_FALSE(ui->IsShowLayer<GuideDlg>()) << "no mask keeps the player from the running build";
        EXPECT_FALSE(camera->isBanCamera);
        // Two seconds of waiting show that the offer does not come back by itself while the other
        // build is unfinished.
        Run(2);
        // Loaded, together with IsShowLayer being false, means the dialog still exists but is
        // hidden, so it can return without being placed again.
        EXPECT_EQ(ui->GetStatus<ArchitectureBuildLayer>(), UIManager::ResStatus::Loaded) << "nothing offered while it runs";
        EXPECT_FALSE(ui->IsShowLayer<ArchitectureBuildLayer>());
        EXPECT_FALSE(ui->IsShowLayer<GuideDlg>());

        // The list holds the same shared object, so changing the flag here is what the game sees
        // as the end of the build.
        other->isComplete = true;
        // The sub-step was already started once before the refusal. Clearing the log makes sure
        // that the start line found below belongs to the second start.
        engine::Log::ClearLines();
        Run(1);
        EXPECT_TRUE(ui->IsShowLayer<ArchitectureBuildLayer>()) << "the build dialog comes back";
        const auto seen = Seen();
        // For main step 7 and sub-step 4 this gives "EventGuideSubStepStart 7,4", which must match
        // a log line exactly.
        const std::string started =
            "EventGuideSubStepStart " + std::to_string(static_cast<int32_t>(main)) + "," + std::to_string(step);
        EXPECT_NE(std::find(seen.begin(), seen.end(), started), seen.end());
        EXPECT_TRUE(ui->IsShowLayer<GuideDlg>());
    }
    // Asks for activeInHierarchy, so a node under a hidden parent counts as not shown. A path that
    // does not exist gives false as well, so a false result alone does not prove that the node is
    // there.
    bool Shown(const char* path) const {
        engine::Transform* t = guide->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
};

// Only main steps before 8 have records, so (8, 1) begins at None and is ended without ever having
// started. The end must still complete it and start (8, 2), whose start announces the chips. The
// tap on the background then ends the talk and starts (8, 3).
TEST_F(LaterGuideStepsTest, TabTwoEndsTheFirstPaperSubStepBeforeItsMainStepAndChainsToTheChipsTalkOnce) {
    Start(DoneBefore(8));
    ASSERT_EQ(StatusOf(kPaper, 1), Status::None);
    // What the making dialog raises when tab 2 comes on and (8, 1) is not complete.
    Raise("EventGuideSubStepOver", kPaper, 1);
    EXPECT_EQ(StatusOf(kPaper, 1), Status::Complete);
    EXPECT_EQ(StatusOf(kPaper, 2), Status::Start) << "autoNext chains the chips talk";
    EXPECT_EQ(chipLists, 1);
    EXPECT_TRUE(Shown("Bg/ContinueTip"));

    Press(guide->transform(), "Bg");
    EXPECT_EQ(StatusOf(kPaper, 2), Status::Complete);
    EXPECT_EQ(StatusOf(kPaper, 3), Status::Start);
    // The same start is sent a second time. Neither the event count nor the list of unlocked
    // resources may grow from it.
    Raise("EventGuideSubStepStart", kPaper, 2);
    EXPECT_EQ(chipLists, 1) << "the chips join the shown resources once";
    EXPECT_EQ(std::count(UserData::Instance()->unlockResList.begin(), UserData::Instance()->unlockResList.end(),
                         ResEnum::PaperChip),
              1);
}

// One button has two outcomes, chosen by the guide records. With main steps 1 and 2 done, it
// starts (3, 0). With everything up to (8, 4) done, it ends (8, 5) instead. Each pass checks that
// the other event is absent.
TEST_F(LaterGuideStepsTest, TheGotPaperButtonStartsTheFirstMakingWhileItMayStartElseEndsItsPaperSubStep) {
    auto* dlg = PlaceDlg<GetPaperLayer>(ui, LayerEnum::NormalLayer, "GetPaperLayer");
    auto records = DoneBefore(8);
    for (int32_t s = 0; s <= 4; ++s) records.push_back(Rec(8, s, Status::Complete));
    // The order matters: the first pass brings the overlay up through Start(), the second only
    // changes the records under it. The checks after the loop read the state that the second pass
    // leaves.
    for (bool makingMayStart : {true, false}) {
        SCOPED_TRACE(makingMayStart);
        if (makingMayStart) Start(DoneBefore(3));
        else With(records);
        // Without this the second pass would still find the "3,0" line of the first one.
        engine::Log::ClearLines();
        dlg->OnGetBtClick();
        const auto seen = Seen();
        const bool startedMaking = std::find(seen.begin(), seen.end(), "EventGuideSubStepStart 3,0") != seen.end();
        const bool endedPaper = std::find(seen.begin(), seen.end(), "EventGuideSubStepOver 8,5") != seen.end();
        EXPECT_EQ(startedMaking, makingMayStart);
        EXPECT_EQ(endedPaper, !makingMayStart);
    }
    // Holds for the second pass only, where (8, 5) had no record before the button was pressed.
    EXPECT_EQ(StatusOf(kPaper, 5), Status::Complete);
    EXPECT_EQ(StatusOf(kPaper, 6), Status::Start) << "autoNext to the details button";
}

// Sub-steps 0 to 6 are recorded as complete, so ending sub-step 7 is all that is left of main step
// 8. The start must take the camera, and the end must give it back, hide the overlay's parts and
// close the main step.
TEST_F(LaterGuideStepsTest, TheStarUpEndsMainStepEightAndFreesTheCamera) {
    auto records = DoneBefore(8);
    for (int32_t s = 0; s <= 6; ++s) records.push_back(Rec(8, s, Status::Complete));
    auto* camera = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    Start(records);
    // Sub-step 6 is only written as a record and never ended by an event, so nothing chains to 7
    // and the start is sent by hand.
    Raise("EventGuideSubStepStart", kPaper, 7);
    EXPECT_TRUE(camera->isBanCamera) << "the overlay holds the camera";
    // Raised by the details dialog's star-up button, whether or not the star rose.
    Raise("EventGuideSubStepOver", kPaper, 7);
    EXPECT_FALSE(camera->isBanCamera);
    EXPECT_TRUE(GuideManager::Instance()->IsCompleteMainGuide(kPaper));
    EXPECT_FALSE(Shown("Bg"));
    EXPECT_FALSE(Shown("MaskBg"));
    const auto seen = Seen();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "EventGuideMainStepOver 8,7"), seen.end());
}

// Sub-step 4 is started by event and ended by a tap. The test raises nothing after that, so a
// started sub-step 5 can only come from the guide itself.
TEST_F(LaterGuideStepsTest, MainStepNineStartsItsWorkbenchSubStepItselfAfterTheTap) {
    auto records = DoneThroughPaper();
    for (int32_t s = 0; s <= 3; ++s) records.push_back(Rec(9, s, Status::Complete));
    Start(records);
    Raise("EventGuideSubStepStart", kCounter, 4);
    EXPECT_EQ(StatusOf(kCounter, 5), Status::None);
    Press(guide->transform(), "Bg");
    EXPECT_EQ(StatusOf(kCounter, 4), Status::Complete);
    EXPECT_EQ(StatusOf(kCounter, 5), Status::Start) << "no feature starts it: the step does, after the pan";
    const auto seen = Seen();
    // The second search begins where the end of (9, 4) was found, so a start of (9, 5) logged
    // before that end would not satisfy it. This checks the order as well as the presence of the
    // two events.
    const auto over = std::find(seen.begin(), seen.end(), "EventGuideSubStepOver 9,4");
    ASSERT_NE(over, seen.end());
    EXPECT_NE(std::find(over, seen.end(), "EventGuideSubStepStart 9,5"), seen.end());
}

// Runs the shared refusal check on (7, 4), with sub-steps 0 to 3 recorded as complete.
TEST_F(LaterGuideStepsTest, AGuidedBuildRefusedWhileAnotherRunsStepsAsideAndIsOfferedAgainAfterIt) {
    constexpr GuideMainStep kProduction = GuideMainStep::BuildProductionUnits;
    auto* buildDlg = PlaceDlg<ArchitectureBuildLayer>(ui, LayerEnum::NormalLayer, "ArchitectureBuildLayer");
    auto* camera = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    auto records = DoneBefore(7);
    for (int32_t s = 0; s <= 3; ++s) records.push_back(Rec(7, s, Status::Complete));
    Start(records);
    Raise("EventGuideSubStepStart", kProduction, 4);
    ExpectRefusedBuildStepsAside(buildDlg, camera, kProduction, 4);
}

// Each case puts a step component on a model of a given type and id, raises the start of its pair,
// and looks at the mask. The mask may appear only if both type and id fit the sub-step, while the
// record moves to Start in either case.
TEST_F(LaterGuideStepsTest, SubStepsOnAModelActOnlyForTheirOwnArchitecture) {
    struct Case {
        GuideMainStep main;
        int32_t step;
        ArchitectureType type;
        int32_t id;
        // True if the step should point at this model, seen as an active "MaskBg".
        bool acts;
    };
    // Each sub-step has one matching model and one that differs in a single value. For (7, 5),
    // production unit 17 acts and 18 does not, which tests the id. For (7, 7), a counter with the
    // same id 17 must not act, which tests the type.
    const Case cases[] = {
        {GuideMainStep::BuildProductionUnits, 5, ArchitectureType::ProductionUnits, 17, true},
        {GuideMainStep::BuildProductionUnits, 5, ArchitectureType::ProductionUnits, 18, false},
        {GuideMainStep::BuildProductionUnits, 7, ArchitectureType::ProductionUnits, 17, true},
        {GuideMainStep::BuildProductionUnits, 7, ArchitectureType::Counter, 17, false},
        {kCounter, 3, ArchitectureType::Counter, 21, true},
        {kCounter, 3, ArchitectureType::Counter, 22, false},
    };
    Start(DoneThroughPaper());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int32_t>(c.main)) + "," + std::to_string(c.step) + " on id " +
                     std::to_string(c.id));
        // Clears what the previous case left on the overlay, so a visible mask can only come from
        // the current one.
        guide->ClearAll();
        engine::GameObject* arch = engine::GameObject::Create("no" + std::to_string(c.id));
        // The architecture gets its data before the step is added and set up below it.
        auto* a = arch->AddComponent<BaseArchitecture>();
        a->architectureData = std::make_shared<ArchitectureConfigData>();
        a->architectureData->architectureType = static_cast<int32_t>(c.type);
        a->architectureData->id = c.id;
        engine::GameObject* at = Node(arch->transform(), "build/BuildAfter_1/step");
        // The two branches create different classes, and a conditional expression needs one common
        // type. Casting the first to the base class lets the second convert to it.
        GuideTargetStep* step = c.main == kCounter ? static_cast<GuideTargetStep*>(at->AddComponent<LevelUpCounterGuideStep>())
                                                   : at->AddComponent<BuildProductionGuide>();
        // The pair is assigned before InitData(), so the step is set up for this case's sub-step
        // and not for its defaults.
        step->mainId = c.main;
        step->stepIndex = c.step;
        step->InitData();
        Raise("EventGuideSubStepStart", c.main, c.step);
        EXPECT_EQ(Shown("MaskBg"), c.acts);
        EXPECT_EQ(StatusOf(c.main, c.step), Status::Start) << "the record changes either way";
        // Destroyed at once, because neighbouring cases use the same pair. A surviving step on
        // counter 21 would still answer the start of (9, 3) and show the mask in the case for
        // counter 22.
        engine::Object::DestroyImmediate(arch);
    }
}

// The hall and material-collection guides: their pile sub-steps sit on the
// piles, here a bare object each.
class SideGuidesTest : public LaterGuideStepsTest {
protected:
    CameraManager* camera = nullptr;
    void SetUp() override {
        LaterGuideStepsTest::SetUp();
        camera = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    }
    // T has to be a guide step with mainId, stepIndex, isLastStep and StepData(). The object
    // stands at the scene root, and the tests ignore the returned pointer because the pile is
    // reached through events.
    template <class T>
    static T* Pile(GuideMainStep main, int32_t step, bool last) {
        auto* s = engine::GameObject::Create("Pile")->AddComponent<T>();
        s->mainId = main;
        s->stepIndex = step;
        s->isLastStep = last;
        // Awake took its record before the pair was set.
        s->StepData().isLastStep = last;
        return s;
    }
    // Continues DoneThroughPaper() with sub-steps 0 to 6 of main step 9, the last one flagged, so
    // both side guides start from a finished main line.
    static std::vector<GuideStepData> DoneThroughCounter() {
        auto out = DoneThroughPaper();
        for (int32_t s = 0; s <= 6; ++s) out.push_back(Rec(9, s, Status::Complete, s == 6));
        return out;
    }
    // Goods may be spread over several stacks, so their counts are added up: stacks of 3 and 2
    // give 5. Empty slots are skipped, and goods that are not stored give 0.
    static int32_t Held(int32_t goodsId) {
        int32_t n = 0;
        for (const auto& stack : WarehouseData::Instance()->goodsinfo)
            if (stack && stack->resEnum == goodsId) n += stack->num;
        return n;
    }
    // The record of (main, step) has `status`.
    void Expect(GuideMainStep main, int32_t step, Status status) {
        // A failure is reported at this line for every caller, so the pair is added to the message
        // to tell which check it was.
        EXPECT_EQ(StatusOf(main, step), status) << static_cast<int32_t>(main) << "," << step;
    }
};

// These are main steps 11 and 12, so the prefab node "Steps/11_5" is sub-step 5 of kHall.
constexpr GuideMainStep kHall = GuideMainStep::ExhibitionHall;
constexpr GuideMainStep kMaterial = GuideMainStep::MaterialCollection;

// Follows one complete run: starting (11, 1) bans the camera, taps and feature events walk through
// to 7, and the end of 7 closes the guide. Only sub-step 1 is started by the test; each later
// start has to come from the end before it.
TEST_F(SideGuidesTest, TheHallGuideChainsItselfFromTheBoothToTheFirstCoins) {
    Start(DoneThroughCounter());
    Pile<ExhibitionHallStep>(kHall, 7, true);
    engine::GameObject* row = engine::GameObject::Create("btnChange");
    // The suit's row of the exhibition list, wired in place of the lookup.
    guide->transform()->Find("Steps/11_5")->gameObject()->GetComponent<ExhibitionHallStep>()->target =
        engine::Ref<engine::Transform>(row->transform());
    // Counted beforehand, so the later check measures what the guide itself adds.
    const int32_t before = Held(ExhibitionHallStep::FreeGoodsId);
    // The completed booth, once the camera is back.
    Raise("EventGuideSubStepStart", kHall, 1);
    EXPECT_FALSE(GuideManager::Instance()->canStartExhibitionGuide) << "a quit now keeps the guide";
    EXPECT_TRUE(camera->isBanCamera);
    Run(2);
    Press(guide->transform(), "Bg");
    Expect(kHall, 1, Status::Complete);
    Expect(kHall, 2, Status::Start);
    Press(guide->transform(), "Bg");
    Expect(kHall, 2, Status::Complete);
    Expect(kHall, 3, Status::None);  // a frame later
    Frame();
    Expect(kHall, 3, Status::Start);
    Run(2);
    EXPECT_GT(Held(ExhibitionHallStep::FreeGoodsId), before) << "the free suit reached the warehouse";

    // The booth's "+", the armour tab, the suit's "展示": each end starts the next sub-step.
    for (int32_t step : {3, 4}) {
        // Asks first whether the guide accepts this end, then sends it. Ending 3 must start 4, and
        // ending 4 must start 5.
        ASSERT_TRUE(GuideManager::Instance()->CheckTriggerOver(kHall, step, false));
        Raise("EventGuideSubStepOver", kHall, step);
        Expect(kHall, step + 1, Status::Start);
    }
    EXPECT_TRUE(Shown("MaskBg")) << "sub-step 5 found the suit's row";
    Raise("EventGuideSubStepOver", kHall, 5);
    Expect(kHall, 6, Status::Start);
    Press(guide->transform(), "Bg");
    Expect(kHall, 6, Status::Complete);
    Expect(kHall, 7, Status::Start);
    EXPECT_TRUE(Shown("MaskBg"));
    Raise("EventGuideSubStepOver", kHall, 7);
    EXPECT_TRUE(GuideManager::Instance()->IsCompleteMainGuide(kHall));
    EXPECT_TRUE(GuideManager::Instance()->isStartedExhibitionHallGuide);
    EXPECT_TRUE(GuideManager::Instance()->canStartExhibitionGuide);
    EXPECT_FALSE(ui->IsShowLayer<GuideDlg>());
    EXPECT_FALSE(camera->isBanCamera);

    // Once run, a start shows nothing and an end changes no record.
    Raise("EventGuideSubStepStart", kHall, 1);
    EXPECT_FALSE(Shown("Bg"));
    Raise("EventGuideSubStepOver", kHall, 1);
    // The repeated start has moved the finished record back to Start, and the end that follows
    // does not complete it again.
    Expect(kHall, 1, Status::Start);
}

// The same guide with no room for the gift and no row wired for sub-step 5. It must not stall:
// sub-step 3 starts without the suit, and at sub-step 5 all records from 1 to 7 are completed at
// once.
TEST_F(SideGuidesTest, WithAFullWarehouseTheHallGuideEndsCleanlyAtTheDisplay) {
    Start(DoneThroughCounter());
    Pile<ExhibitionHallStep>(kHall, 7, true);
    WarehouseMgr* store = WarehouseMgr::Instance();
    // Adds one item at a time until no capacity is left. The loop also stops when an add is
    // refused, so it cannot run forever, and the ASSERT below tells the two endings apart.
    while (store->GetRemainCapacity() > 0 && store->AddGoodsItem(1100, 1, 1)) {}
    ASSERT_EQ(store->GetRemainCapacity(), 0);
    Raise("EventGuideSubStepStart", kHall, 1);
    Run(2);
    Press(guide->transform(), "Bg");
    engine::Log::ClearLines();
    Press(guide->transform(), "Bg");
    Run(2);
    EXPECT_EQ(Held(ExhibitionHallStep::FreeGoodsId), 0);
    Expect(kHall, 3, Status::Start);  // the guide goes on without the suit
    Raise("EventGuideSubStepOver", kHall, 3);
    // Ending 4 leads to sub-step 5, which points at a goods row. Here none was wired, unlike in
    // the full run above.
    Raise("EventGuideSubStepOver", kHall, 4);
    // No goods row to point at: the guide ends where it stands.
    for (int32_t step = 1; step <= 7; ++step) Expect(kHall, step, Status::Complete);
    EXPECT_TRUE(GuideManager::Instance()->isStartedExhibitionHallGuide);
    EXPECT_FALSE(ui->IsShowLayer<GuideDlg>());
    EXPECT_FALSE(camera->isBanCamera);
}

// Sub-steps 0 to 2 are checked one by one, the table drives the middle, and the end of (12, 11)
// closes the tutorial. The flags are read just before and just after that last event, so the
// change is tied to it.
TEST_F(SideGuidesTest, TheMaterialGuideRunsFromTheMineToTheTurretAndCompletesTheTutorial) {
    PlaceDlg<ArchitectureBuildLayer>(ui, LayerEnum::NormalLayer, "ArchitectureBuildLayer");
    Start(DoneThroughCounter());
    Pile<MaterialCollectionStep>(kMaterial, 5, false);
    GuideManager* g = GuideManager::Instance();
    // Comes before the start check, which is asserted on the next line.
    g->SetExhibitionValue();
    ASSERT_TRUE(g->IsStartMainGuide(kMaterial, false));
    Raise("EventGuideSubStepStart", kMaterial, 0);
    Run(1);
    Raise("EventGuideSubStepOver", kMaterial, 0);
    // The build button's own path ends (12, 1) before it started.
    Expect(kMaterial, 1, Status::None);
    Raise("EventGuideSubStepOver", kMaterial, 1);
    Expect(kMaterial, 1, Status::Complete);
    Expect(kMaterial, 2, Status::Start);
    // One action of the run. With `tap` set, `event` is null and must not be raised.
    struct Beat {
        const char* event;
        int32_t step;
        bool tap;  // the overlay's own catcher ends it
    };
    // Starts are sent only for 3, 4, 7 and 11. Sub-steps 5, 6, 8, 9 and 10 get just an end or a
    // tap. Sub-steps 4 and 9 are the two ended by tapping the overlay.
    const Beat beats[] = {
        {"EventGuideSubStepOver", 2, false}, {"EventGuideSubStepStart", 3, false}, {"EventGuideSubStepOver", 3, false},
        {"EventGuideSubStepStart", 4, false}, {nullptr, 4, true},                  {"EventGuideSubStepOver", 5, false},
        {"EventGuideSubStepOver", 6, false}, {"EventGuideSubStepStart", 7, false}, {"EventGuideSubStepOver", 7, false},
        {"EventGuideSubStepOver", 8, false}, {nullptr, 9, true},                   {"EventGuideSubStepOver", 10, false},
        {"EventGuideSubStepStart", 11, false},
    };
    for (const Beat& b : beats) {
        SCOPED_TRACE(b.step);
        // Gives each sub-step half a second to set itself up before the next action reaches it.
        Run(0.5);
        if (b.tap) Press(guide->transform(), "Bg");
        else Raise(b.event, kMaterial, b.step);
    }
    Expect(kMaterial, 5, Status::Complete);
    Expect(kMaterial, 9, Status::Complete);
    Expect(kMaterial, 10, Status::Complete);
    Expect(kMaterial, 11, Status::Start);
    // Sub-step 11 has started but not ended, so neither completion nor the raid may have been set
    // yet.
    EXPECT_FALSE(g->isAllComplete);
    EXPECT_FALSE(CollectionMgr::Instance()->IsAttackTime);
    Raise("EventGuideSubStepOver", kMaterial, 11);
    EXPECT_TRUE(g->isAllComplete);
    EXPECT_TRUE(g->isStartedMaterialCollectionGuide);
    EXPECT_TRUE(CollectionMgr::Instance()->IsAttackTime) << "the first raid is forced";
    EXPECT_FALSE(camera->isBanCamera);

    // Once run, the records still follow the events; nothing shows.
    guide->ClearAll();
    Raise("EventGuideSubStepStart", kMaterial, 3);
    Expect(kMaterial, 3, Status::Start);
    EXPECT_FALSE(Shown("MaskBg"));
    Raise("EventGuideSubStepOver", kMaterial, 3);
    Expect(kMaterial, 3, Status::Complete);
}

// Repeats the refusal check for (12, 2), to show that the side guide steps aside in the same way
// as main step 7.
TEST_F(SideGuidesTest, AGuidedCollectorBuildRefusedWhileAnotherRunsStepsAsideAndReturns) {
    auto* buildDlg = PlaceDlg<ArchitectureBuildLayer>(ui, LayerEnum::NormalLayer, "ArchitectureBuildLayer");
    // The dialog is placed directly and not opened from a building, so its type is set by hand.
    buildDlg->architectureType = ArchitectureType::MetalDivertor;
    Start(DoneThroughCounter());
    GuideManager::Instance()->SetExhibitionValue();
    // Ending (12, 1) starts (12, 2), the sub-step that the helper expects to be running.
    Raise("EventGuideSubStepOver", kMaterial, 1);
    Run(0.5);
    ExpectRefusedBuildStepsAside(buildDlg, camera, kMaterial, 2);
}

}  // namespace
