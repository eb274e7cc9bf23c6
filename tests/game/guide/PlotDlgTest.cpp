// The teaching sequence on a small fixture: the plot dialog and the
// teaching station built in code, the talk rows, the script's taps and
// step handlers, the platform's repair walk and the ship scene.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/guide/AirShipGroup.h"
#include "game/guide/BuildManager1.h"
#include "game/guide/EndShip.h"
#include "game/guide/LevelEnd.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/guide/PlotDlg.h"
#include "game/guide/PlotStep.h"
#include "game/guide/TeachBuildPanel.h"
#include "game/guide/UnLockArea.h"
#include "tests/game/guide/TeachFixture.h"

using namespace game;
using guide_test::TeachFixture;

namespace {

// A scene object at `path` under `parent` (or at the root), made where missing.
engine::GameObject* SceneNode(engine::Transform* parent, const std::string& path) {
    // Walks the path one part at a time. "End/WarpGate" first finds or makes End, then WarpGate
    // below it. Without a parent the first part is not looked up but created, so asking twice for
    // the same root name makes two objects.
    engine::Transform* at = parent;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        engine::Transform* next = at ? at->Find(part) : nullptr;
        if (!next) {
            engine::GameObject* go = engine::GameObject::Create(part);
            // Passing false keeps the local position, so a new node sits at its parent's origin.
            if (at) go->transform()->SetParent(at, false);
            next = go->transform();
        }
        at = next;
        if (slash == std::string::npos) return at->gameObject();
        start = slash + 1;
    }
}

// SetUp() builds three separate things: the dialog with its parts, the station "BuildManager2"
// with the repair platform, and the holder of the two speaker models. Tests show the dialog, set
// the teaching step in AppData, and then call or tap the dialog's handlers.
class PlotDlgTest : public TeachFixture {
protected:
    PlotDlg* dlg = nullptr;
    engine::GameObject* station = nullptr;
    UnLockArea* platform = nullptr;
    PlotStep* roles = nullptr;
    // Counts the EventTeach events, so a test can tell that progress was announced exactly once.
    int teachEvents = 0;

    // Each part is created under the exact path by which the dialog or the tests look for it. The
    // scene objects exist before a test shows the dialog, since that is when the dialog searches
    // for the station.
    void SetUp() override {
        TeachFixture::SetUp();
        AppData::Instance()->teachStep = 3;
        dlg = PlaceDlg<PlotDlg>(ui, LayerEnum::NormalLayer, "PlotDlg");
        engine::Transform* d = dlg->transform();
        for (const char* side : {"LeftTalkImg", "RightTalkImg"}) {
            Add<engine::Text>(d, std::string(side) + "/TalkAni/TalkTex/TalkText");
            Animated(Node(d, std::string(side) + "/TalkAni"), {"duihuakuang"});
        }
        for (const char* part : {"Bg", "CircleImg", "MaskBg", "MaskBg2/center", "TaskContainer"}) Node(d, part);
        Add<engine::Button>(d, "ClickImg");
        Add<engine::Button>(d, "BubbleImg");
        Add<engine::Text>(d, "BubbleImg/Text");
        Animated(Node(d, "GuideAni"), {"jiaoxue"});
        Add<engine::Image>(d, "BuildPanel/Content/IconImage");
        Add<engine::Text>(d, "BuildPanel/Content/NameText");
        Add<engine::Button>(d, "BuildPanel/BuildBt");
        Add<TeachBuildPanel>(d, "BuildPanel");

        station = SceneNode(nullptr, "BuildManager2");
        for (const char* path : {"Energy/keyanshi/StandPos", "Energy/xudianchi0", "Energy/paota0", "Crop/Crop_0",
                                 "Ship/ship1", "TeachObj"})
            SceneNode(station->transform(), path);
        // A position away from the origin, so the log line "(10.00, 0.00, 20.00)" proves that the
        // guide pointed at this object.
        SceneNode(station->transform(), "Energy/xudianchi0")->transform()->SetPosition({10, 0, 20});
        // Both granaries begin hidden; the finished platform repair is expected to show them.
        for (const char* granary : {"Energy/liangcang0", "Floor/liangcang1"})
            SceneNode(station->transform(), granary)->SetActive(false);
        engine::GameObject* base = SceneNode(station->transform(), "taikongdajizuo");
        platform = base->AddComponent<UnLockArea>();
        platform->role = engine::Ref<engine::Transform>(SceneNode(base->transform(), "Role")->transform());
        platform->points = engine::Ref<engine::Transform>(SceneNode(base->transform(), "Points")->transform());
        platform->goods = engine::Ref<engine::Transform>(SceneNode(base->transform(), "Goods")->transform());
        platform->worns = engine::Ref<engine::Transform>(SceneNode(base->transform(), "Worns")->transform());
        // Five positions, 4 units apart along x: P0 at 0, P1 at 4, up to P4 at 16. There are only
        // three parts to repair, so two of the positions are walked through without work.
        for (int i = 0; i < 5; ++i)
            SceneNode(platform->points.get(), "P" + std::to_string(i))->transform()->SetPosition({i * 4.0f, 0, 1});
        // At the start the new parts are hidden and the worn ones visible. A repair swaps the pair
        // with the same index.
        for (int i = 0; i < 3; ++i) {
            SceneNode(platform->goods.get(), "G" + std::to_string(i))->SetActive(false);
            SceneNode(platform->worns.get(), "W" + std::to_string(i));
        }

        engine::GameObject* holder = SceneNode(nullptr, "PlotRoles");
        // Both models are hidden before PlotStep is added, so a visible one later means that an
        // event chose it.
        SceneNode(holder->transform(), "Role_1")->SetActive(false);
        SceneNode(holder->transform(), "Role_2")->SetActive(false);
        roles = holder->AddComponent<PlotStep>();
        Animated(holder->transform()->Find("Role_1")->gameObject(), {"talk", "sigh"});
        Animated(holder->transform()->Find("Role_2")->gameObject(), {"talk", "sigh"});

        EventManager::Instance()->AddEvent("EventTeach", &teachEvents, [this] { ++teachEvents; });
        Frame();
        // Two talk rows. Row 0 is spoken on the right and leads to row 1; row 1 is spoken on the
        // left, and its last value 0 means that no row follows.
        dlg->plotConfigData = {{0, "右边先说", "sigh", true, 1}, {1, "左边接着说", "talk", false, 0}};
    }
    // Reads the node's own active flag and ignores its parents, so a part can count as shown while
    // the dialog itself is hidden.
    bool Shown(const char* path) const {
        engine::Transform* t = dlg->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
    static bool Active(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
    // Lists the active flag of each child in child order, so a whole group can be compared in one
    // check.
    std::vector<bool> Parts(const engine::Ref<engine::Transform>& group) const {
        std::vector<bool> out;
        for (engine::Transform* c : group->Children()) out.push_back(c->gameObject()->activeSelf());
        return out;
    }
    // The check comes first because a tap on a hidden bubble would test nothing. When it fails,
    // only this helper returns and the test goes on.
    void TapBubble() {
        ASSERT_TRUE(Shown("BubbleImg")) << "no bubble to tap";
        Press(dlg->transform(), "BubbleImg");
        Frame();
    }
};

// Shows the dialog empty, then walks the two rows by clicks: row 0 on the right, row 1 on the
// left, and a third click that closes. The end of the test sends a guide talk row through the same
// event key to reach the other handler of the speaker holder.
TEST_F(PlotDlgTest, TalkRowsShowTheirSpeakerAndWalkTheTableUntilARowWithoutANext) {
    ui->ShowLayer<PlotDlg>();
    Frame();
    ASSERT_TRUE(ui->IsShowLayer<PlotDlg>());
    for (const char* part : {"LeftTalkImg", "RightTalkImg", "Bg", "BubbleImg", "GuideAni", "MaskBg", "MaskBg2",
                             "ClickImg", "BuildPanel"})
        EXPECT_FALSE(Shown(part)) << part << ": a show without a step shows nothing";
    EXPECT_TRUE(Logged("Find buildManager"));
    EXPECT_EQ(dlg->technologyRoom.get(), station->transform()->Find("Energy/keyanshi"));

    // The station lookup is done by now. This shows the first row, and the clicks below do the
    // rest.
    dlg->OnStepStart(0);
    EXPECT_TRUE(Shown("RightTalkImg"));
    EXPECT_FALSE(Shown("LeftTalkImg"));
    EXPECT_EQ(TextAt(dlg->transform(), "RightTalkImg/TalkAni/TalkTex/TalkText"), "右边先说");
    EXPECT_EQ(State(dlg->transform()->Find("RightTalkImg/TalkAni")->gameObject()->GetComponent<engine::Animator>()),
              "duihuakuang");
    EXPECT_TRUE(Shown("Bg"));
    EXPECT_TRUE(Shown("ClickImg"));
    EXPECT_TRUE(roles->role_2->activeSelf()) << "the plot row reached the right speaker's model";
    EXPECT_FALSE(roles->role_1->activeSelf());
    EXPECT_FALSE(roles->gameObject()->activeSelf()) << "a plot row does not activate the holder";

    Press(dlg->transform(), "ClickImg");
    EXPECT_EQ(dlg->stepIndex, 1);
    EXPECT_TRUE(Shown("LeftTalkImg"));
    EXPECT_FALSE(Shown("RightTalkImg"));
    EXPECT_EQ(TextAt(dlg->transform(), "LeftTalkImg/TalkAni/TalkTex/TalkText"), "左边接着说");
    Press(dlg->transform(), "ClickImg");
    EXPECT_FALSE(ui->IsShowLayer<PlotDlg>()) << "the row without a next closes the talk";

    // The same key with a guide talk row reaches the other handler.
    GuideTalkConfigData talk;
    // Role 0 selects role_1, the left model. Unlike a plot row, this kind of row also activates
    // the holder.
    talk.role = 0;
    talk.ani = "sigh";
    EventManager::Instance()->TriggerEvent("EventPlotShowRole", talk);
    EXPECT_TRUE(roles->gameObject()->activeSelf());
    EXPECT_TRUE(roles->role_1->activeSelf());
    EXPECT_FALSE(roles->role_2->activeSelf());
    EXPECT_EQ(State(roles->role_1->GetComponent<engine::Animator>()), "sigh");
    EventManager::Instance()->TriggerEvent("EventPlotHideRole");
    EXPECT_FALSE(roles->gameObject()->activeSelf());
    EXPECT_FALSE(roles->role_1->activeSelf());
}

// Three taps cover five positions. The first passes 0 and works at 1, so stepCount is 2. The
// second works at 2 and gives 3. The third passes 3 and works at 4, giving 5. Each tap repairs one
// part, and only the third moves the teaching step on to 42.
TEST_F(PlotDlgTest, ThePlatformRolePassesPositionsZeroAndThreeAndRepairsThreeParts) {
    ui->ShowLayer<PlotDlg>();
    Frame();
    AppData::Instance()->teachStep = 41;
    // Nothing has led up to the bubble in this test, so it is switched on by hand for the first
    // tap. The later taps need the bubble that the repair brings back.
    dlg->bubbleImg->gameObject()->SetActive(true);
    TapBubble();
    EXPECT_TRUE(Shown("MaskBg2/center")) << "the full cover while the role works";
    // Time for the walk, the work and the return. The checks after it need the whole trip to be
    // over, including the way back to the waiting place.
    Run(3.5);
    EXPECT_EQ(platform->stepCount, 2) << "position 0 passed, position 1 worked";
    EXPECT_EQ(Parts(platform->goods), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Parts(platform->worns), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(platform->role->position(), glm::vec3(14, 7, 33)) << "back to its waiting place";
    ASSERT_TRUE(Shown("BubbleImg"));
    EXPECT_EQ(TextAt(dlg->transform(), "BubbleImg/Text"), "维修");

    TapBubble();
    Run(3);
    EXPECT_EQ(platform->stepCount, 3);
    EXPECT_EQ(Parts(platform->goods), (std::vector<bool>{true, true, false}));
    // Two of three parts are done, so neither the teaching step nor the event may have moved yet.
    EXPECT_EQ(AppData::Instance()->teachStep, 41);
    EXPECT_EQ(teachEvents, 0);

    TapBubble();
    Run(4);
    EXPECT_EQ(platform->stepCount, 5) << "position 3 passed, position 4 worked";
    EXPECT_EQ(platform->unlockPart, 3);
    EXPECT_EQ(Parts(platform->goods), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Parts(platform->worns), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(AppData::Instance()->teachStep, 42);
    EXPECT_EQ(teachEvents, 1);
    EXPECT_FALSE(platform->role->gameObject()->activeSelf());
    EXPECT_FALSE(Shown("BubbleImg")) << "no bubble after the last part";
    for (const char* granary : {"Energy/liangcang0", "Floor/liangcang1"})
        EXPECT_TRUE(Active(station->transform()->Find(granary))) << granary;

    // One call too many, made directly because no bubble is left to tap. The part count has to
    // stay at 3.
    platform->StartRepair();
    Run(3);
    EXPECT_EQ(platform->unlockPart, 3) << "nothing beyond the last position";
}

// Each case sets the teaching step, performs one action, and compares the step afterwards and the
// parts that are visible. A step may move on, stay, or go back, as talk step 13 does from 12 to
// 11.
TEST_F(PlotDlgTest, TheScriptsTapsAndStepHandlersMoveTheTeachingProgress) {
    struct Case {
        const char* name;
        int32_t teachStep;
        std::function<void(PlotDlg*)> act;
        int32_t after;
        // Parts that must be visible after the action. An empty list asks only that the pointing
        // finger is hidden and says nothing of the other parts.
        std::vector<const char*> shown;
    };
    const auto bubble = [](PlotDlg* d) { d->OnClickBubbleImg(); };
    // Returns an action that remembers its talk step, so the table can write bgAt(14) for "set
    // stepIndex to 14, then click the background".
    const auto bgAt = [](int32_t step) {
        return [step](PlotDlg* d) {
            d->stepIndex = step;
            d->OnClickBg();
        };
    };
    // Two numbers play a part here: the teaching step in AppData and the dialog's own talk step.
    // With teaching step 9 the talk step does not matter, so the case uses 2; with teaching step
    // 12 it decides between 11 and 14.
    const std::vector<Case> cases = {
        {"bubble at 5 only moves on", 5, bubble, 6, {}},
        {"bubble at 6 opens the build panel", 6, bubble, 6, {"BuildPanel", "GuideAni", "MaskBg2"}},
        {"bubble at 11 opens it on the accumulator", 11, bubble, 11, {"BuildPanel", "GuideAni", "MaskBg2"}},
        {"bubble with no entry", 30, bubble, 30, {}},
        {"any talk step at 9 runs the platform step", 9, bgAt(2), 10, {}},
        {"talk step 13", 12, bgAt(13), 11, {}},
        {"talk step 14 points at the accumulator", 12, bgAt(14), 14, {"GuideAni", "MaskBg2"}},
        {"talk step 5 centres the mask", 4, bgAt(5), 5, {"MaskBg"}},
        {"talk step 7 places the repair bubble", 7, bgAt(7), 7, {"BubbleImg", "GuideAni"}},
        {"phase 3 of step 40", 40, [](PlotDlg* d) { d->TeachStep40(3); }, 41, {"MaskBg2", "MaskBg2/center"}},
        {"phase 3 of step 43", 43, [](PlotDlg* d) { d->TeachStep43(3); }, 44, {}},
        {"phase 2 of step 44", 44, [](PlotDlg* d) { d->TeachStep44(2); }, 45, {"MaskBg2", "MaskBg2/center"}},
        {"phase 3 of step 44", 45, [](PlotDlg* d) { d->TeachStep44(3); }, 46, {"MaskBg2"}},
    };
    ui->ShowLayer<PlotDlg>();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one dialog. Clearing it first keeps parts shown by one case from passing
        // for the result of the next.
        dlg->CloseAllUI();
        AppData::Instance()->teachStep = c.teachStep;
        c.act(dlg);
        Frame();
        EXPECT_EQ(AppData::Instance()->teachStep, c.after);
        for (const char* part : c.shown) EXPECT_TRUE(Shown(part)) << part;
        if (c.shown.empty()) {
            EXPECT_FALSE(Shown("GuideAni"));
        }
    }
    EXPECT_TRUE(Logged("SetGuide  123:(10.00, 0.00, 20.00)"));

    // The centred mask waits 2 s for its place and shows no finger.
    dlg->CloseAllUI();
    dlg->stepIndex = 5;
    dlg->OnClickBg();
    EXPECT_FLOAT_EQ(dlg->maskBg->localScale().x, 6.0f);
    // Slightly more than the wait of 2 s, so the mask has been placed by then and the missing
    // finger is not just late.
    Run(2.05);
    EXPECT_FALSE(Shown("GuideAni"));
}

// Only one tracking routine may move the finger at a time. The test starts a second while the
// first is running, then clears the dialog, and each time lets a few frames pass in which a
// leftover routine would show itself.
TEST_F(PlotDlgTest, ANewGuideReplacesTheOldTrackingAndClearingStopsIt) {
    ui->ShowLayer<PlotDlg>();
    Frame();
    engine::Transform* finger = dlg->guideAni->transform();
    dlg->SetGuide({100, 50, 0}, 2, false);
    // Lets the first routine run for a frame, so there is really something to replace.
    Frame();
    dlg->SetGuide({-80, 20, 0}, 1.3f, false);
    // Several frames, because two competing routines could agree with the expected position in a
    // single one.
    Frames(3);
    EXPECT_EQ(finger->position(), glm::vec3(-80, 20, 0)) << "the first routine no longer pulls the finger back";
    EXPECT_EQ(dlg->maskBg2->position(), glm::vec3(-80, 20, 0));
    EXPECT_FLOAT_EQ(dlg->maskBg2->localScale().x, 1.3f);
    EXPECT_FALSE(Shown("MaskBg2/center"));

    dlg->CloseAllUI();
    Frames(3);
    EXPECT_FALSE(Shown("GuideAni")) << "no tracking survives the clearing";
    EXPECT_FALSE(Shown("MaskBg2"));

    // A bubble with a wait shows nothing before it.
    dlg->StartCoroutine(dlg->SetBubblePos(station->transform(), "维修", 2, nullptr));
    // Stops just short of the 2 s wait. The next 0.2 s bring the total to 2.1 s, past the limit.
    Run(1.9);
    EXPECT_FALSE(Shown("BubbleImg"));
    Run(0.2);
    ASSERT_TRUE(Shown("BubbleImg"));
    // The bubble sits 50 units above the place that the station's position has in the dialog.
    EXPECT_FLOAT_EQ(dlg->bubbleImg->localPosition().y, dlg->LocalUiPos(station->transform()->position()).y + 50);
}

// Without the station, steps that need one of its objects must log the gap, leave the teaching
// step alone and open nothing.
TEST_F(PlotDlgTest, AMissingTeachingObjectIsLoggedAndItsStepDoesNothing) {
    // Has to come before the dialog is shown, because the search for the station happens then.
    engine::Object::DestroyImmediate(station);
    ui->ShowLayer<PlotDlg>();
    Frame();
    EXPECT_TRUE(Logged("PlotDlg: no scene object \"BuildManager2\""));
    struct Case {
        int32_t teachStep;
        int32_t stepIndex;  // -1: a bubble tap
    };
    // Pairs of teaching step and talk step taken from situations that work when the station
    // exists. For example, 12 with talk step 14 normally ends at 14; here it must stay at 12.
    for (const Case& c : {Case{5, 5}, Case{12, 14}, Case{6, -1}, Case{41, -1}, Case{7, 7}}) {
        SCOPED_TRACE(std::to_string(c.teachStep) + "/" + std::to_string(c.stepIndex));
        // The message of the failed station search has the same "PlotDlg: " prefix. Without
        // clearing, it would satisfy the check in each case.
        engine::Log::ClearLines();
        AppData::Instance()->teachStep = c.teachStep;
        if (c.stepIndex < 0) {
            dlg->OnClickBubbleImg();
        } else {
            dlg->stepIndex = c.stepIndex;
            dlg->OnClickBg();
        }
        Frames(2);
        EXPECT_EQ(AppData::Instance()->teachStep, c.teachStep);
        EXPECT_TRUE(Logged("PlotDlg: ")) << "the missing object is named in the log";
        EXPECT_FALSE(Shown("GuideAni"));
        EXPECT_FALSE(Shown("BuildPanel"));
    }
}

// Covers two parts of one scene. The ship speeds up by itself on the first frame, and repeated
// calls count the two statistics events differently. After that the repair walk is followed over
// its four positions, with the camera change falling after the second.
TEST_F(PlotDlgTest, TheShipSceneSpeedsUpOnceAtStartAndMovesTheCameraFromTheSecondRepair) {
    engine::GameObject* scene = SceneNode(nullptr, "BuildManager");
    engine::GameObject* shipGo = SceneNode(scene->transform(), "EndShip");
    for (const char* path : {"End/WarpGate", "End/FX_WarpTunnel", "jiashicang001"}) SceneNode(shipGo->transform(), path);
    // The tunnel starts hidden and the gate visible, the opposite of what the speed-up must leave.
    SceneNode(shipGo->transform(), "End/FX_WarpTunnel")->SetActive(false);
    SceneNode(scene->transform(), "Planet");
    engine::Animator* shipAni = Animated(shipGo, {"Run", "SpeedUp", "Run_3"});
    shipGo->AddComponent<EndShip>();
    SceneNode(scene->transform(), "Role");
    engine::GameObject* worn = SceneNode(scene->transform(), "Worn");
    auto* repair = scene->AddComponent<BuildManager1>();
    // Four positions, each with a hidden fixed part and a visible worn part of the same index.
    for (int i = 0; i < 4; ++i) {
        SceneNode(scene->transform(), "Point/P" + std::to_string(i))->transform()->SetPosition({i * 3.0f, 0, 2});
        engine::GameObject* fixed = SceneNode(scene->transform(), "Fixed" + std::to_string(i));
        fixed->SetActive(false);
        repair->group.emplace_back(fixed);
        SceneNode(worn->transform(), "W" + std::to_string(i));
    }
    repair->feichuanposun = engine::Ref<engine::Transform>(worn->transform());
    engine::GameObject* temp = SceneNode(nullptr, "TempCamera");
    repair->tempCamera = engine::Ref<engine::Camera>(temp->AddComponent<engine::Camera>());
    repair->tempCamera->SetFieldOfView(60);
    engine::GameObject* cut = SceneNode(nullptr, "Camera001");
    repair->camera001 = engine::Ref<engine::Camera>(cut->AddComponent<engine::Camera>());
    // The cutscene camera begins inactive, so its activation marks the moment of the change.
    cut->SetActive(false);
    // The first frame runs the ship's start. The test has not called PlayEndShip_2() yet, so the
    // one logged call comes from there.
    Frame();

    EXPECT_EQ(CountLogged("PlayEndShip_2"), 1);
    EXPECT_EQ(State(shipAni), "SpeedUp");
    EXPECT_TRUE(Active(shipGo->transform()->Find("End/FX_WarpTunnel")));
    EXPECT_FALSE(Active(shipGo->transform()->Find("End/WarpGate")));
    EXPECT_FALSE(Active(scene->transform()->Find("Planet")));
    EXPECT_EQ(CountLogged("DoStatisticsEvent:user_action,启航动画第二镜头"), 1);
    shipGo->GetComponent<EndShip>()->PlayEndShip_2();
    EXPECT_EQ(CountLogged("DoStatisticsEvent:user_action,启航动画第二镜头"), 2) << "sent at every call";
    EXPECT_EQ(CountLogged("DoStatisticsEvent:guide_action,启航动画第二镜头"), 1) << "once per installation";

    repair->StartRepair();
    Run(4.5);
    EXPECT_EQ(repair->stepCount, 1);
    EXPECT_TRUE(repair->group[0]->activeSelf());
    EXPECT_FALSE(worn->transform()->GetChild(0)->gameObject()->activeSelf());
    // Makes 7 s since the first repair began, longer than the 6.5 s in which the second one
    // reaches the cutscene camera.
    Run(2.5);
    EXPECT_FALSE(cut->activeSelf()) << "no camera change after the first repair";
    repair->StartRepair();
    Run(6.5);
    EXPECT_EQ(repair->stepCount, 2);
    EXPECT_TRUE(cut->activeSelf()) << "the cutscene camera after the second repair";
    EXPECT_FALSE(temp->activeSelf());
    EXPECT_NEAR(repair->tempCamera->fieldOfView(), 34.51588f, 1e-3);
    // Two repairs are done and three more are requested. Only two positions are left, so the count
    // ends at 4 and not at 5.
    for (int i = 0; i < 3; ++i) {
        repair->StartRepair();
        Run(4.5);
    }
    EXPECT_EQ(repair->stepCount, 4) << "four positions, then nothing";
}

// Sends the game-over event twice. Before InitLevel() it must have no effect. Afterwards it flies
// the main camera to the cutscene ship, then switches that camera and the old ship off and the
// cutscene ship on.
TEST_F(PlotDlgTest, TheShipGroupSetsUpTheFlightThatGameOverRunsToTheCutsceneShip) {
    engine::GameObject* scene = SceneNode(nullptr, "Departure");
    auto* flight = scene->AddComponent<LevelEnd>();
    engine::GameObject* shipGo = SceneNode(scene->transform(), "EndShip");
    // A place far from the origin, which InitLevel() must hand to the flight as its center.
    SceneNode(shipGo->transform(), "jiashicang001")->transform()->SetPosition({-40, 70, -45});
    engine::Animator* shipAni = Animated(shipGo, {"SpeedUp", "Run"});
    shipGo->AddComponent<EndShip>();
    // The cutscene ship is hidden until the flight ends, so its "Run" state can only be reached
    // after the switch.
    shipGo->SetActive(false);
    engine::GameObject* airShip = SceneNode(scene->transform(), "AirShip");
    auto* group = SceneNode(scene->transform(), "Ships")->AddComponent<AirShipGroup>();
    engine::GameObject* camGo = SceneNode(nullptr, "Main Camera");
    // The tag marks this object as the scene's main camera.
    camGo->SetTag("MainCamera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    Frame();

    EventManager::Instance()->TriggerEvent("EventGameOver");
    Run(1);
    EXPECT_TRUE(camGo->activeSelf()) << "nothing before the group sets the flight up";
    group->InitLevel();
    EXPECT_EQ(group->buildType, BuildType::BuildShip);
    EXPECT_TRUE(Logged("AirShipGroup:"));
    EXPECT_EQ(flight->center.get(), shipGo->transform()->Find("jiashicang001"));

    EventManager::Instance()->TriggerEvent("EventGameOver");
    EXPECT_FALSE(BuildGlobal::isCanRotate);
    // About half of the 5 s flight. The view has already narrowed below 60 but the camera is still
    // on. The next wait brings the total to 5.2 s, just past the end.
    Run(2.5);
    EXPECT_LT(camera->fieldOfView(), 60.0f);
    EXPECT_TRUE(camGo->activeSelf()) << "the flight takes 5 s";
    Run(2.7);
    EXPECT_FALSE(camGo->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 65.0f);
    EXPECT_FALSE(airShip->activeSelf());
    EXPECT_TRUE(shipGo->activeSelf());
    EXPECT_EQ(State(shipAni), "Run") << "the cutscene ship set up";
    // This flag is static and outlives the test. It is set back so that later tests in the same
    // process do not begin with rotation switched off.
    BuildGlobal::isCanRotate = true;
}

}  // namespace
