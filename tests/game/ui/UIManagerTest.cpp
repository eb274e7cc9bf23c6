/*
 * Drives the UI manager frame by frame and checks when a dialog is registered, loaded, shown, made
 * to wait, hidden or destroyed. Dialogs reach the manager in two ways: placed under a layer root
 * before the first frame, or loaded from a bundle on the first show. Tests of the second kind pack
 * the bundle, start the resource manager, build the UI root and step one frame before they ask for
 * anything. Results are read from the probe dialogs' own records and from the fixture's lists of
 * announced shows and hides.
 */
#include "UiFixture.h"

#include "engine/ui/Graphic.h"
#include "game/core/SplashLayer.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/NoticeDlg.h"

using namespace game;
using ui_test::DlgA;
using ui_test::DlgB;
using ui_test::DlgC;
using ui_test::UiFixture;

// Bundles writes prefabs that name their component by class, so a template's name has to equal a
// class name registered here.
ENGINE_REGISTER_CLASS(DlgA);
ENGINE_REGISTER_CLASS(DlgB);
ENGINE_REGISTER_CLASS(DlgC);

namespace {
// A dialog whose pages switch by showing it again.
class StepDlg : public ui_test::ProbeDlg {
public:
    // With true, a show of the already visible dialog reaches OnShow again; the plain probes only
    // come to the front.
    bool ShowsAgainWhenOpen() const override { return true; }
};
}  // namespace
ENGINE_REGISTER_CLASS(StepDlg);

namespace {

class UIManagerTest : public UiFixture {
protected:
    // Shows T and waits for its template.
    template <class T>
    T* ShowLoaded(UIManager* ui, const std::string& param) {
        // The wait ends when the dialog is registered, not when it is visible, so a dialog queued
        // behind another is returned too. If the template doesn't arrive in time the expectation
        // fails, but the test runs on with null, so a caller that uses the pointer needs its own
        // check.
        ui->ShowLayer<T>(param);
        EXPECT_TRUE(FramesUntil([ui] { return ui->GetLayer<T>() != nullptr; }));
        return ui->GetLayer<T>();
    }
};

// The show and hide events carry the dialog's type, so the recorded lists are compared with these.
const std::type_index kA = typeid(DlgA);
const std::type_index kB = typeid(DlgB);
const std::type_index kC = typeid(DlgC);

}  // namespace

TEST_F(UIManagerTest, SceneDialogsAreRegisteredOnceAndHiddenButTheSplash) {
    UIManager* ui = UiRoot();
    DlgA* first = Place<DlgA>(ui, LayerEnum::NormalLayer, "DlgA");
    // A second dialog of a type that is already placed: the manager keeps one per type, and this
    // one must not even be initialised.
    DlgA* second = Place<DlgA>(ui, LayerEnum::NormalLayer, "DlgA2");
    SplashLayer* splash = Place<SplashLayer>(ui, LayerEnum::TopLayer, "SplashLayer");
    // Adding the manager doesn't register the placed dialogs yet; that happens in the first frame.
    EXPECT_FALSE(ui->isLoaded);
    Frame();

    EXPECT_TRUE(ui->isLoaded);
    EXPECT_TRUE(engine::Log::Contains("LoadUI"));
    EXPECT_EQ(ui->GetLayer<DlgA>(), first);
    EXPECT_EQ(first->initCount, 1);
    EXPECT_EQ(second->initCount, 0);
    EXPECT_FALSE(ui->IsShowLayer<DlgA>());
    EXPECT_EQ(ui->GetStatus<DlgA>(), ResInfo::ResStatus::Loaded);
    EXPECT_TRUE(ui->IsShowLayer<SplashLayer>());
    EXPECT_EQ(ui->GetLayer<SplashLayer>(), splash);
    EXPECT_TRUE(ui->isSetBorder);
    // The splash is visible because it was left so, not because it was shown, and therefore
    // nothing is announced.
    EXPECT_TRUE(shown.empty());
}

TEST_F(UIManagerTest, TemplateAskedForTwiceBeforeItArrivesIsMadeOnce) {
    Bundles({{"DlgB"}});
    StartRes();
    UIManager* ui = UiRoot();
    Frame();

    ui->ShowLayer<DlgB>(std::string("p"));
    // This request falls into the load started by the first one. It neither starts a second load
    // nor replaces the parameter, so "q" is dropped and the dialog opens with "p".
    ui->ShowLayer<DlgB>(std::string("q"));
    EXPECT_EQ(ui->GetStatus<DlgB>(), ResInfo::ResStatus::Loading);
    EXPECT_EQ(ui->GetLayer<DlgB>(), nullptr);
    EXPECT_TRUE(shown.empty());  // announced when it arrives, not at the request

    ASSERT_TRUE(FramesUntil([ui] { return ui->GetLayer<DlgB>() != nullptr; }));
    // The extra frames give a second copy, or a second show, time to turn up before the counts are
    // taken.
    Frames(5);
    DlgB* b = ui->GetLayer<DlgB>();
    ASSERT_TRUE(b);
    EXPECT_EQ(CountInWorld<DlgB>(), 1u);
    EXPECT_EQ(b->initCount, 1);
    ASSERT_EQ(b->shows.size(), 1u);
    EXPECT_EQ(b->LastParam(), "p");
    EXPECT_TRUE(ui->IsShowLayer<DlgB>());
    // The template keeps the default layer 2, which is also the index of its root in rootList.
    EXPECT_EQ(b->transform()->parent(), ui->rootList[2].get());
    EXPECT_EQ(shown, std::vector<std::type_index>{kB});
}

TEST_F(UIManagerTest, OneByOneDialogsWaitTheirTurn) {
    // Both templates carry show value 1, the one-by-one mode. A's hide delay of 0.5 s is what B
    // has to sit out later.
    Bundles({{"DlgA", 2, 1, 0.5f}, {"DlgB", 2, 1, 0.0f}});
    StartRes();
    UIManager* ui = UiRoot();
    Frame();
    DlgA* a = ShowLoaded<DlgA>(ui, "a");
    DlgB* b = ShowLoaded<DlgB>(ui, "b");
    ASSERT_TRUE(a && b);

    EXPECT_TRUE(ui->IsShowLayer<DlgA>());
    EXPECT_FALSE(ui->IsShowLayer<DlgB>());
    // While B waits, its parameter is stored on the dialog but OnShow has not run; the stored
    // value is handed over when its turn comes.
    EXPECT_TRUE(b->shows.empty());
    EXPECT_EQ(std::any_cast<std::string>(b->param), "b");
    EXPECT_EQ(shown, (std::vector<std::type_index>{kA, kB}));  // both at once

    ui->HideLayer<DlgA>();
    EXPECT_FALSE(ui->IsShowLayer<DlgA>());
    // 0.4 s is short of A's 0.5 s, and the further 0.2 s makes 0.6 s, which is past it.
    Run(0.4);
    EXPECT_FALSE(ui->IsShowLayer<DlgB>());  // A's hide takes 0.5 s
    Run(0.2);
    EXPECT_TRUE(ui->IsShowLayer<DlgB>());
    EXPECT_EQ(b->LastParam(), "b");
    EXPECT_EQ(shown.size(), 2u);  // no second announcement
    EXPECT_EQ(a->shows.size(), 1u);
}

TEST_F(UIManagerTest, HidingAWaitingDialogRunsItsCallbackAndItStillComesUp) {
    Bundles({{"DlgA", 2, 1, 0.0f}, {"DlgB", 2, 1, 0.0f}});
    StartRes();
    UIManager* ui = UiRoot();
    Frame();
    ShowLoaded<DlgA>(ui, "a");
    ShowLoaded<DlgB>(ui, "b");

    bool called = false;
    // B is registered but not visible, so the callback runs inside the call and no hide is
    // announced. Its place in the queue is untouched.
    ui->HideLayer<DlgB>([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(hidden.empty());

    // A has no hide delay, so two frames are enough for the queue to move on to B.
    ui->HideLayer<DlgA>();
    Frames(2);
    EXPECT_TRUE(ui->IsShowLayer<DlgB>());
}

TEST_F(UIManagerTest, HidingADialogWhoseTemplateIsLoadingCancelsItsShow) {
    // Steps before the template arrives: "s:P" shows with P, "h" hides.
    const struct {
        // A hide withdraws whatever has been asked for so far, and the first show after it counts
        // as a new first request. For "s:p", "h", "s:q", "s:r" the hide drops p, q takes its place
        // and r is ignored, so the dialog opens with "q". For "s:p", "s:q", "h" the single hide
        // drops both.
        std::vector<std::string> steps;
        bool shownAtEnd;
        const char* param;
    } cases[] = {
        {{"s:p", "h"}, false, ""},
        {{"s:p", "h", "h"}, false, ""},
        {{"s:p", "h", "s:q"}, true, "q"},
        {{"s:p", "s:q", "h"}, false, ""},
        {{"s:p", "h", "s:q", "s:r"}, true, "q"},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& step : c.steps) what += step + " ";
        // Each case needs an unloaded DlgB, so the world and folders are rebuilt by hand inside
        // the one test.
        TearDown();
        SetUp();
        // SetUp doesn't empty these two lists, so entries of the previous case would otherwise
        // leak into this one.
        shown.clear();
        hidden.clear();
        Bundles({{"DlgB"}});
        StartRes();
        UIManager* ui = UiRoot();
        Frame();
        int callbacks = 0, hides = 0;
        for (const auto& step : c.steps) {
            if (step == "h") {
                ++hides;
                ui->HideLayer<DlgB>([&] { ++callbacks; });
            } else {
                // Cuts off the "s:" prefix: "s:q" shows with "q".
                ui->ShowLayer<DlgB>(step.substr(2));
            }
        }
        EXPECT_EQ(callbacks, hides) << what;  // nothing was up to hide
        ASSERT_TRUE(FramesUntil([ui] { return ui->GetLayer<DlgB>() != nullptr; })) << what;
        // The template still arrives after a cancelled show. These frames would let a show that
        // was wrongly kept come through.
        Frames(5);
        DlgB* b = ui->GetLayer<DlgB>();
        EXPECT_EQ(ui->GetStatus<DlgB>(), ResInfo::ResStatus::Loaded) << what;
        EXPECT_EQ(ui->IsShowLayer<DlgB>(), c.shownAtEnd) << what;
        EXPECT_EQ(b->shows.size(), c.shownAtEnd ? 1u : 0u) << what;
        // LastParam gives "" for a dialog that was never shown, which is what the cancelled cases
        // expect.
        EXPECT_EQ(b->LastParam(), c.param) << what;
        EXPECT_EQ(shown, c.shownAtEnd ? std::vector<std::type_index>{kB} : std::vector<std::type_index>{}) << what;
        EXPECT_TRUE(hidden.empty()) << what;
        // A later show brings the registered dialog up as usual.
        ui->ShowLayer<DlgB>(std::string("later"));
        EXPECT_TRUE(ui->IsShowLayer<DlgB>()) << what;
    }
}

// The parameter is the destroy flag of HideLayer: false keeps the dialog registered, true removes
// it.
class HideTest : public UIManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HideTest, KeepsOrDestroysTheDialog) {
    const bool destroy = GetParam();
    Bundles({{"DlgC", 2, 0, 0.3f}});
    StartRes();
    UIManager* ui = UiRoot();
    Frame();
    // Held through a Ref because it turns false once the dialog is destroyed, where a raw pointer
    // would dangle.
    engine::Ref<DlgC> first(ShowLoaded<DlgC>(ui, "x"));

    bool called = false;
    // Announcement, status change and destruction all take effect inside the call; only the
    // callback waits for the hide delay, even when the dialog itself is already gone.
    ui->HideLayer<DlgC>([&] { called = true; }, destroy);
    EXPECT_FALSE(called);
    EXPECT_EQ(hidden, std::vector<std::type_index>{kC});
    EXPECT_EQ(ui->GetLayer<DlgC>() == nullptr, destroy);
    EXPECT_EQ(static_cast<bool>(first), !destroy);
    EXPECT_EQ(ui->GetStatus<DlgC>(), destroy ? ResInfo::ResStatus::UnLoad : ResInfo::ResStatus::Loaded);
    // The callback is due at 0.3 s: 0.2 s is too early, 0.2 + 0.15 = 0.35 s is past it.
    Run(0.2);
    EXPECT_FALSE(called);
    Run(0.15);
    EXPECT_TRUE(called);  // after the hide animation's 0.3 s

    // A kept dialog is found at once, while a destroyed one has status UnLoad and goes through
    // loading again.
    DlgC* again = ShowLoaded<DlgC>(ui, "y");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(ui->IsShowLayer<DlgC>());
    EXPECT_EQ(again->LastParam(), "y");
    EXPECT_EQ(CountInWorld<DlgC>(), 1u);
    // A kept dialog is reused; a destroyed one comes back as a fresh copy.
    EXPECT_EQ(again == first.get(), !destroy);
    // One in both cases: the kept dialog is not initialised a second time, and the fresh copy is
    // initialised once.
    EXPECT_EQ(again->initCount, 1);
    // The kept dialog has recorded "x" and "y", the fresh copy just "y".
    EXPECT_EQ(again->shows.size(), destroy ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Destroy, HideTest, ::testing::Bool());

TEST_F(UIManagerTest, HideCallbackTiming) {
    UIManager* ui = UiRoot();
    Place<DlgA>(ui, LayerEnum::NormalLayer, "DlgA");
    Frame();

    bool hiddenOne = false, unknown = false, shownOne = false;
    ui->HideLayer<DlgA>([&] { hiddenOne = true; });
    EXPECT_TRUE(hiddenOne);  // not shown: at once
    ui->HideLayer<DlgB>([&] { unknown = true; });

    ui->ShowLayer<DlgA>(std::string("p"));
    ui->HideLayer<DlgA>([&] { shownOne = true; });
    EXPECT_FALSE(shownOne);  // never inside HideLayer, even for a delay of 0
    Frame();
    EXPECT_TRUE(shownOne);
    Frames(5);
    EXPECT_FALSE(unknown);  // never registered: never
    // One entry for three hides: neither the hide of a dialog that wasn't up nor that of an
    // unknown one is announced.
    EXPECT_EQ(hidden, std::vector<std::type_index>{kA});
}

TEST_F(UIManagerTest, VisibleDialogOnlyComesToTheFront) {
    UIManager* ui = UiRoot();
    DlgA* a = Place<DlgA>(ui, LayerEnum::NormalLayer, "DlgA");
    Place<DlgB>(ui, LayerEnum::NormalLayer, "DlgB");
    Frame();
    ui->ShowLayer<DlgA>(std::string("p"));
    ui->ShowLayer<DlgB>(std::string("x"));
    // Confirms that B covers A first; otherwise the check after the second show would prove
    // nothing.
    EXPECT_NE(a->transform()->GetSiblingIndex(), a->transform()->parent()->childCount() - 1);

    ui->ShowLayer<DlgA>(std::string("q"));
    EXPECT_EQ(a->transform()->GetSiblingIndex(), a->transform()->parent()->childCount() - 1);
    EXPECT_EQ(a->shows.size(), 1u);
    // The second show's "q" is discarded altogether: no OnShow, no stored parameter and no
    // announcement.
    EXPECT_EQ(std::any_cast<std::string>(a->param), "p");
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(UIManagerTest, AStepDialogShownWhileOpenTakesTheNewShowWithoutOpeningAgain) {
    UIManager* ui = UiRoot();
    StepDlg* step = Place<StepDlg>(ui, LayerEnum::NormalLayer, "StepDlg");
    Place<DlgB>(ui, LayerEnum::NormalLayer, "DlgB");
    Frame();
    ui->ShowLayer<StepDlg>(std::string("p"));
    ui->ShowLayer<DlgB>(std::string("x"));
    ui->ShowLayer<StepDlg>(std::string("q"));
    EXPECT_EQ(step->transform()->GetSiblingIndex(), step->transform()->parent()->childCount() - 1);
    // Showing by class name has to behave like the typed call, so this makes the third OnShow
    // after p and q.
    ui->ShowLayerByName("StepDlg", std::string("r"));
    ASSERT_EQ(step->shows.size(), 3u);
    EXPECT_EQ(step->LastParam(), "r");
    EXPECT_EQ(std::any_cast<std::string>(step->param), "r");
    // The two entries are the first show of StepDlg and the one of DlgB.
    EXPECT_EQ(shown.size(), 2u);  // it opened once
}

TEST_F(UIManagerTest, MissingTemplateIsAskedForAgain) {
    // The bundle index is empty, so the request for DlgB cannot be met.
    Bundles({});
    StartRes();
    UIManager* ui = UiRoot();
    Frame();
    ui->ShowLayer<DlgB>(std::string("p"));
    // After a failure the status returns to UnLoad instead of staying at Loading, and that is what
    // lets a later show ask again.
    ASSERT_TRUE(FramesUntil([ui] { return ui->GetStatus<DlgB>() != ResInfo::ResStatus::Loading; }));
    EXPECT_EQ(ui->GetStatus<DlgB>(), ResInfo::ResStatus::UnLoad);
    EXPECT_TRUE(engine::Log::Contains("\"DlgB\" could not be loaded"));
    EXPECT_EQ(ui->GetLayer<DlgB>(), nullptr);

    // Asked for again, and refused again.
    ui->ShowLayer<DlgB>(std::string("p"));
    FramesUntil([ui] { return ui->GetStatus<DlgB>() != ResInfo::ResStatus::Loading; });
    size_t refusals = 0;
    // Each comparison adds 0 or 1, so this counts log lines: one refusal for each of the two
    // requests.
    for (const auto& line : engine::Log::Lines()) refusals += line.text.find("\"DlgB\" could not be loaded") != std::string::npos;
    EXPECT_EQ(refusals, 2u);
}

TEST_F(UIManagerTest, NewNoticeReplacesTheVisibleOne) {
    // The prefab is stored inactive and has a NoticeText child, whose Text component ends up as
    // the dialog's noticeText.
    Bundles({}, {{"NoticeDlg", R"({"root": {"name": "NoticeDlg", "active": false,
        "components": [{"class": "RectTransform"}, {"class": "Image"}, {"class": "NoticeDlg", "fields": {"layerEnum": 3}}],
        "children": [{"name": "NoticeText", "components": [{"class": "RectTransform"}, {"class": "Text"}]}]}})"}});
    StartRes();
    UIManager* ui = UiRoot();
    Frame();
    ui->ShowLayer<NoticeDlg>(std::string("资源不足"));
    ASSERT_TRUE(FramesUntil([ui] { return ui->IsShowLayer<NoticeDlg>(); }));
    NoticeDlg* notice = ui->GetLayer<NoticeDlg>();
    ASSERT_TRUE(notice && notice->noticeText);
    EXPECT_EQ(notice->noticeText->text(), "资源不足");

    Run(1.0);
    // The new text appears at once and the countdown starts over. The check 1.9 s later is 2.9 s
    // after the first show, when the first countdown alone would have closed the box.
    ui->ShowLayer<NoticeDlg>(std::string("有建筑建造中"));
    EXPECT_EQ(notice->noticeText->text(), "有建筑建造中");
    Run(1.9);
    EXPECT_TRUE(ui->IsShowLayer<NoticeDlg>());  // 2.0 s from the second show
    Run(0.2);
    EXPECT_FALSE(ui->IsShowLayer<NoticeDlg>());
    EXPECT_FALSE(notice->isShowing);

    ui->ShowLayer<NoticeDlg>(5);  // not a text: an empty box
    EXPECT_TRUE(ui->IsShowLayer<NoticeDlg>());
    EXPECT_EQ(notice->noticeText->text(), "");
}

TEST_F(UIManagerTest, AnyShownDialogTakesTheTutorialFingerAway) {
    UIManager* ui = UiRoot();
    GuideDlg* guide = Place<GuideDlg>(ui, LayerEnum::TopLayer, "GuideDlg");
    engine::GameObject* finger = engine::GameObject::Create("GuideAni");
    finger->transform()->SetParent(guide->transform(), false);
    Place<DlgA>(ui, LayerEnum::NormalLayer, "DlgA");
    Frame();
    // Raised after the registering frame, so it is the show of DlgA that has to clear it.
    guide->isFinger = true;

    // DlgA has nothing to do with the guide, yet showing it clears the flag and deactivates the
    // finger object within the call, before another frame.
    ui->ShowLayer<DlgA>(std::string("p"));
    EXPECT_FALSE(guide->isFinger);
    EXPECT_FALSE(finger->activeSelf());
}
