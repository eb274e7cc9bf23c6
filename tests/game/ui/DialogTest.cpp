/*
 * Exercises the dialogs and the helpers they share: opening and closing animations, listeners,
 * load screen, tips, rewards, settings, spinner, scrolling list and carousel. A test places a
 * dialog with the child nodes it looks up by path, gives it a frame, shows it through the
 * UIManager and reads the texts and active flags. Showing and hiding are animated, so tests run
 * game time before pressing a button or expecting a layer to be gone. Amounts are compared with
 * values read beforehand, because the user data does not start from zero for certain.
 */
#include "HudFixture.h"

#include "engine/core/Settings.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/PoolManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/CommonRewardDlg.h"
#include "game/ui/DlgBg.h"
#include "game/ui/Extend.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/SetDlg.h"

using namespace game;
using ui_test::HudFixture;

namespace {

// Base for the dialog tests. The derived settings fixture relies on ui being set here first.
class DialogTest : public HudFixture {
protected:
    UIManager* ui = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        LightTemplate();
        ui = UiRoot();
    }

    NoticeDlg* Notices() {
        auto* notice = PlaceDlg<NoticeDlg>(ui, LayerEnum::TipLayer, "NoticeDlg");
        notice->gameObject()->AddComponent<engine::Image>();
        Add<engine::Text>(notice->transform(), "NoticeText");
        return notice;
    }
    // Gives the text only while the notice layer is on screen, so an old text in a hidden notice
    // does not count as a notice.
    std::string Notice() {
        NoticeDlg* notice = ui->GetLayer<NoticeDlg>();
        return notice && ui->IsShowLayer(notice) ? TextAt(notice->transform(), "NoticeText") : "";
    }
    // Game time until the routine calls back.
    double Timed(engine::Routine routine, bool& done) {
        // The start is taken before the routine is handed over, so its first step is included.
        // done is the caller's flag, set by the routine's own callback. A routine that never calls
        // back fails the expectation at the limit instead of hanging the test.
        const double start = engine::Time::timeAsDouble();
        CoroutineManager::Instance()->ExecuteOnce(std::move(routine));
        EXPECT_TRUE(FramesUntil([&done] { return done; }, 200));
        return engine::Time::timeAsDouble() - start;
    }
};

}  // namespace

// The expected times are sums of the animation's stages. A Bg child adds one stage of 0.2 s, about
// 0.87 s against 0.67 s, while a button makes no difference. The tolerance of 0.05 s covers the
// frame steps.
TEST_F(DialogTest, OpenAniTimingsAndTheLightGoesBackToItsPool) {
    Frame();
    struct Case {
        bool bg, button;
        double seconds;
    };
    const Case cases[] = {{true, true, 0.2 + 0.2 + 0.2 + 0.2 / 3 + 0.2}, {false, true, 0.2 + 0.2 + 0.2 / 3 + 0.2},
                          {false, false, 0.2 + 0.2 + 0.2 / 3 + 0.2}};
    for (const Case& c : cases) {
        engine::GameObject* dlg = Node(ui->transform(), c.bg ? "WithBg" : (c.button ? "WithButton" : "Plain"));
        Add<engine::Text>(dlg->transform(), "Label");
        if (c.bg) Add<engine::Image>(dlg->transform(), "Bg");
        if (c.button) Add<engine::Button>(dlg->transform(), "Bt");
        bool done = false;
        const double took = Timed(Extend::OpenAni(dlg->transform(), [&done] { done = true; }), done);
        EXPECT_NEAR(took, c.seconds, 0.05) << c.bg << c.button;
        for (engine::Transform* child : dlg->transform()->Children())
            EXPECT_EQ(child->localScale(), glm::vec3(1)) << child->gameObject()->name();
        const auto* pooled = PoolManager::Instance()->Pooled(Extend::LightSign);
        ASSERT_NE(pooled, nullptr);
        Frame();
        // Checked after every opening: a light that was created anew instead of taken from the
        // pool would make this 2 the second time round.
        EXPECT_EQ(pooled->size(), 1u);  // one light, reused
        EXPECT_FALSE((*pooled)[0]->activeSelf());
    }
}

TEST_F(DialogTest, CloseThenOpenRestoresEveryWidget) {
    Frame();
    engine::GameObject* dlg = Node(ui->transform(), "Dlg");
    auto* label = Add<engine::Text>(dlg->transform(), "Bg/Label");
    // An alpha other than 1 shows whether opening brings back the label's own value or simply full
    // opacity.
    label->SetColor({1, 1, 1, 0.6f});
    Add<engine::Button>(dlg->transform(), "Bg/Bt");
    Add<engine::Image>(dlg->transform(), "BlackBg");
    // A child that was inactive before closing must still be inactive after the next opening.
    engine::GameObject* hidden = Node(dlg->transform(), "Bg/Hidden");
    hidden->SetActive(false);

    bool closed = false;
    const double closing = Timed(Extend::CloseAni(dlg->transform(), [&closed] { closed = true; }), closed);
    EXPECT_NEAR(closing, 0.4, 0.05);
    EXPECT_FALSE(dlg->activeSelf());
    EXPECT_EQ(dlg->transform()->Find("Bg")->localScale(), glm::vec3(1, 0, 1));  // folded until the next opening

    bool opened = false;
    // The dialog is inactive at this point and the test does not activate it, so OpenAni has to do
    // that itself.
    Timed(Extend::OpenAni(dlg->transform(), [&opened] { opened = true; }), opened);
    Frame();
    EXPECT_TRUE(dlg->activeSelf());
    for (const char* path : {"Bg", "Bg/Label", "Bg/Bt", "BlackBg"}) {
        engine::Transform* t = dlg->transform()->Find(path);
        EXPECT_TRUE(t->gameObject()->activeSelf()) << path;
        EXPECT_EQ(t->localScale(), glm::vec3(1)) << path;
    }
    EXPECT_NEAR(label->color().a, 0.6f, 1e-4);
    EXPECT_FALSE(hidden->activeSelf());
}

// Changing the copy must leave the source alone, so the elements cannot be shared.
TEST_F(DialogTest, CopyIsIndependentAndListenersCheckTheirArguments) {
    std::vector<GoodsInfo> rewards{{0, 0, 5}, {1, 0, 7}};
    auto copy = Extend::Copy(rewards);
    ASSERT_TRUE(copy.has_value());
    (*copy)[0].count = 99;
    EXPECT_EQ(rewards[0].count, 5);
    EXPECT_EQ((*copy)[1].count, 7);

    auto* button = Add<engine::Button>(ui->transform(), "Bt");
    std::vector<int32_t> got;
    Extension::CsButtonAddListener(button, std::function<void(int32_t)>([&got](int32_t v) { got.push_back(v); }), false,
                                   {std::any(3)});
    // A string holding 3 is not converted to a number. With a wrong type, or with no argument as
    // in the next listener, the callback is left out, so one press yields a single value.
    Extension::CsButtonAddListener(button, std::function<void(int32_t)>([&got](int32_t v) { got.push_back(v); }), false,
                                   {std::any(std::string("3"))});
    Extension::CsButtonAddListener(button, std::function<void(int32_t)>([&got](int32_t v) { got.push_back(v); }), false,
                                   {});
    button->onClick().Invoke();
    EXPECT_EQ(got, std::vector<int32_t>{3});
}

// With a load time of 1 the first handler runs at about 0.2 s and the second at about 1.4 s,
// leaving 1.2 s between them for the counter.
TEST_F(DialogTest, LoadRunsItsHandlersAroundTheCounter) {
    auto* load = PlaceDlg<LoadDlg>(ui, LayerEnum::TopLayer, "LoadDlg");
    Add<engine::Image>(load->transform(), "Back");
    Add<engine::Text>(load->transform(), "LoadSliderText");
    Add<engine::Text>(load->transform(), "TIP1");
    Add<LoadTip>(load->transform(), "TIP1");
    Frame();
    const double start = engine::Time::timeAsDouble();
    // -1 means not called yet. The loop below uses it to stop at the second handler, with 3 s as
    // the limit if that handler never runs.
    double started = -1, over = -1;
    std::vector<int32_t> percents;
    load->Load(1, [&] { started = engine::Time::timeAsDouble() - start; },
               [&] { over = engine::Time::timeAsDouble() - start; });
    EXPECT_TRUE(ui->IsShowLayer<LoadDlg>());
    const std::string tip = TextAt(load->transform(), "TIP1");
    EXPECT_FALSE(tip.empty());
    while (over < 0 && engine::Time::timeAsDouble() - start < 3) {
        Frame();
        const std::string t = TextAt(load->transform(), "LoadSliderText");
        // Cuts off the last character, so 37% is read as 37. stoi throws on text without a number,
        // which means the counter must have its text from the first frame on.
        const int32_t p = std::stoi(t.substr(0, t.size() - 1));
        // Keeps a value only when it changes. A step backwards would still be stored and would
        // break the sorted order checked below.
        if (percents.empty() || percents.back() != p) percents.push_back(p);
    }
    EXPECT_NEAR(started, 0.2, 0.05);
    EXPECT_NEAR(over, 1.4, 0.06);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_FALSE(ui->IsShowLayer<LoadDlg>());
}

TEST_F(DialogTest, LittleTipShowsItsDefaultsForAnyOtherParameter) {
    auto* tip = PlaceDlg<LittleTipDlg>(ui, LayerEnum::TipLayer, "LittleTipDlg");
    Add<engine::Text>(tip->transform(), "Bg/TitleText");
    Add<engine::Button>(tip->transform(), "Bg/CloseBt");
    Add<engine::Text>(tip->transform(), "LackTip/DescText");
    Add<engine::Button>(tip->transform(), "LackTip/GoBt");
    Add<engine::Text>(tip->transform(), "LackTip/GoBt/Text");
    Frame();
    int32_t calls = 0;
    LittleTipDlg::LittleTipArgs args;
    args.title = "飞船";
    args.content = "去升级";
    args.getBtnText = "去看看";
    args.callBack = [&calls](bool) { ++calls; };
    // This first showing fills in every text and a callback, so leftovers from it would be noticed
    // in the later showings.
    ui->ShowLayer<LittleTipDlg>(args);
    EXPECT_EQ(TextAt(tip->transform(), "LackTip/DescText"), "去升级");
    ui->HideLayer<LittleTipDlg>();
    // Lets the closing finish before the dialog is shown again.
    Run(1.2);

    // A parameter that is not a LittleTipArgs gets the default title and button text. Of these
    // three only Energy has a body text of its own.
    const std::pair<std::any, const char*> shows[] = {{std::any(7), ""},
                                                      {std::any(GoodsType::Energy), "能源不足，需要修建更多的能源存储舱！"},
                                                      {std::any(GoodsType::Food), ""}};
    for (const auto& [param, body] : shows) {
        ui->ShowLayer<LittleTipDlg>(param);
        EXPECT_EQ(TextAt(tip->transform(), "Bg/TitleText"), "提示");
        EXPECT_EQ(TextAt(tip->transform(), "LackTip/GoBt/Text"), "现在就去");
        EXPECT_EQ(TextAt(tip->transform(), "LackTip/DescText"), body);
        // The button is pressed only after the opening has had time to finish, and the layer is
        // checked only after the closing has had the same time.
        Run(1.2);
        Press(tip->transform(), "LackTip/GoBt");
        Run(1.2);
        EXPECT_FALSE(ui->IsShowLayer<LittleTipDlg>());
    }
    EXPECT_EQ(calls, 0);  // the first showing's callback is not run for later ones
}

// The rewards are shown one per press but credited together on the last, so the amounts seen on
// the way must not change the stock. The type numbers 0, 1 and 3 end up as metal, diamond and
// food.
TEST_F(DialogTest, ThreeRewardsInThreePressesCreditedOnce) {
    auto* dlg = PlaceDlg<CommonRewardDlg>(ui, LayerEnum::TipLayer, "CommonRewardDlg");
    dlg->metalSp = "Prefabs/UI/Sprite/jinshi";
    dlg->diamondSp = "Prefabs/UI/Sprite/zuanshi";
    dlg->foodSp = "Prefabs/UI/Sprite/tu_shiwu";
    for (const char* path : {"ResImg", "RibbonEffect"}) Add<engine::Image>(dlg->transform(), path);
    Add<engine::Text>(dlg->transform(), "NumText");
    Add<engine::Button>(dlg->transform(), "GetBt");
    Node(dlg->transform(), "RoleRawImage");
    Frame();
    AppData* app = AppData::Instance();
    const int32_t metal = app->metal, diamond = app->diamond, food = app->food;
    ui->ShowLayer<CommonRewardDlg>(std::vector<GoodsInfo>{{0, 0, 300}, {1, 0, 20}, {3, 0, 40}});
    std::vector<std::string> amounts;
    for (int32_t press = 0; press < 3; ++press) {
        Frames(3);
        EXPECT_TRUE(dlg->transform()->Find("RibbonEffect")->gameObject()->activeSelf());
        amounts.push_back(TextAt(dlg->transform(), "NumText"));
        EXPECT_EQ(app->metal, metal);  // nothing before the last press
        Press(dlg->transform(), "GetBt");
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"300", "20", "40"}));
    EXPECT_EQ(app->metal, metal + 300);
    EXPECT_EQ(app->diamond, diamond + 20);
    EXPECT_EQ(app->food, food + 40);
    EXPECT_FALSE(ui->IsShowLayer<CommonRewardDlg>());
    // The default for a missing key is 1, so a 0 proves that the key was really written.
    EXPECT_EQ(engine::Preferences::GetInt(CommonRewardDlg::FirstGetKey, 1), 0);

    // A spaceman shows his picture and no amount.
    ui->ShowLayer<CommonRewardDlg>(std::vector<GoodsInfo>{{4, 2, 1}});
    EXPECT_TRUE(dlg->transform()->Find("RoleRawImage")->gameObject()->activeSelf());
    EXPECT_FALSE(dlg->transform()->Find("NumText")->gameObject()->activeSelf());
    Press(dlg->transform(), "GetBt");

    // Shown with nothing, one press hides it and credits nothing.
    ui->ShowLayer<CommonRewardDlg>(std::vector<GoodsInfo>{});
    Press(dlg->transform(), "GetBt");
    EXPECT_FALSE(ui->IsShowLayer<CommonRewardDlg>());
    // Still only the 300 from the first showing: neither the spaceman nor the empty list added
    // metal.
    EXPECT_EQ(app->metal, metal + 300);
}

namespace {

// Adds the settings dialog to the dialog fixture, with the tables and the notice dialog in place
// before it.
class SetDlgTest : public DialogTest {
protected:
    SetDlg* dlg = nullptr;

    void SetUp() override {
        DialogTest::SetUp();
        Tables();
        Notices();
        // The paths must match those the dialog looks up. Each switch needs an On and an Off
        // child, of which one is shown at a time.
        dlg = PlaceDlg<SetDlg>(ui, LayerEnum::NormalLayer, "SetDlg");
        Add<engine::Button>(dlg->transform(), "BlackBg");
        Add<engine::Text>(dlg->transform(), "BlackBg/DIdText");
        Add<engine::Button>(dlg->transform(), "BlackBg/GMBt");
        for (const char* t : {"MusicToggle", "EffectToggle", "ShakeToggle"}) {
            Add<engine::Button>(dlg->transform(), std::string("Panel/") + t);
            Node(dlg->transform(), std::string("Panel/") + t + "/On");
            Node(dlg->transform(), std::string("Panel/") + t + "/Off");
        }
        Add<engine::InputField>(dlg->transform(), "Panel/InputField");
        // Runs after the children are complete, so the dialog finds them when it starts.
        Frame();
    }
    // The second of game time lets the opening finish before a test presses anything.
    void Open() {
        ui->ShowLayer<SetDlg>();
        Run(1.0);
    }
};

}  // namespace

// A trailing space and lower case are both refused, so the input is neither trimmed nor folded.
// The right code passes without a notice, and the same code again is reported as used.
TEST_F(SetDlgTest, ACodeWorksOnceAndOnlyExactly) {
    Open();
    UserData* user = UserData::Instance();
    const int32_t coin = user->coin, diamond = user->diamond;
    const std::pair<const char*, const char*> tries[] = {
        {"XINGJI666 ", "兑换码不正确"}, {"xingji666", "兑换码不正确"}, {"XINGJI666", ""}, {"XINGJI666", "兑换码已使用"}};
    for (const auto& [code, notice] : tries) {
        dlg->CheckExchangeCode(code);
        Frame();
        EXPECT_EQ(Notice(), notice) << code;
        // Waits until the notice has gone. Otherwise the accepted code, which must show none,
        // would still find the text of the try before it.
        Run(2.1);
    }
    // One reward for four tries.
    EXPECT_EQ(user->coin, coin + 2000);
    EXPECT_EQ(user->diamond, diamond + 50);
    EXPECT_EQ(engine::Preferences::GetInt("ExchangeCode_XINGJI666", 1), 0);
}

TEST_F(SetDlgTest, TheFifthBackgroundPressShowsTheDeviceLineOnlyWithDebugTools) {
    for (const bool debug : {false, true}) {
        engine::Settings::Set(SetDlg::DebugToolsSetting, debug ? "true" : "false");
        Open();
        engine::GameObject* line = dlg->transform()->Find("BlackBg/DIdText")->gameObject();
        for (int32_t press = 1; press <= 5; ++press) {
            // Checked before the press, so the fifth check still sees the state after four
            // presses.
            EXPECT_FALSE(line->activeSelf()) << press;
            Press(dlg->transform(), "BlackBg");
        }
        // In the second round the dialog has already had five presses from the first, yet it again
        // takes five. The count therefore starts over with each opening.
        EXPECT_EQ(line->activeSelf(), debug);
        // Not in this channel.
        EXPECT_FALSE(dlg->transform()->Find("BlackBg/GMBt")->gameObject()->activeSelf());
        ui->HideLayer<SetDlg>();
        Run(0.6);
        EXPECT_FALSE(ui->IsShowLayer<SetDlg>());
    }
    // A line that was shown does not stay for the next opening.
    Open();
    EXPECT_FALSE(dlg->transform()->Find("BlackBg/DIdText")->gameObject()->activeSelf());
}

TEST_F(SetDlgTest, SwitchesDriveTheSoundSettings) {
    Open();
    SoundManager* sound = SoundManager::Instance();
    // The expectations are the opposite of whatever was set before, so the test does not depend on
    // the defaults.
    const bool music = sound->IsMusicOn(), effect = sound->IsEffectOn();
    Press(dlg->transform(), "Panel/MusicToggle");
    Press(dlg->transform(), "Panel/EffectToggle");
    EXPECT_EQ(sound->IsMusicOn(), !music);
    EXPECT_EQ(sound->IsEffectOn(), !effect);
    EXPECT_EQ(dlg->transform()->Find("Panel/MusicToggle/On")->gameObject()->activeSelf(), !music);
    EXPECT_EQ(dlg->transform()->Find("Panel/MusicToggle/Off")->gameObject()->activeSelf(), music);
}

// Uses no fixture, so it resets the world and the statics itself. The switch is set after that
// reset and before the guide is first asked for, so that the new guide is created with it.
TEST(GuideSwitch, AnswersAsDoneOnlyWhileTurnedOn) {
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
    GuideManager::answerAsDone = false;
    GuideManager* guide = GuideManager::Instance();
    EXPECT_FALSE(guide->isAllComplete);
    EXPECT_TRUE(guide->CheckTrigger(GuideMainStep::PlatformVisit, 0, false));
    EXPECT_TRUE(guide->CheckTriggerOver(GuideMainStep::PlatformVisit, 0, false));
    // The step must have been triggered before it can be over, which PlatformVisit was and
    // BuildCounter was not. With true as the last argument the same question is answered with yes.
    EXPECT_FALSE(guide->CheckTriggerOver(GuideMainStep::BuildCounter, 0, false));
    EXPECT_TRUE(guide->CheckTriggerOver(GuideMainStep::BuildCounter, 0, true));
    EXPECT_FALSE(guide->IsCompleteMainGuide(GuideMainStep::LevelUpTechnology));

    // The second half needs a new guide. The old pointer is not used after this and is fetched
    // again below.
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
    GuideManager::answerAsDone = true;
    guide = GuideManager::Instance();
    EXPECT_TRUE(guide->isAllComplete);
    EXPECT_TRUE(guide->IsCompleteMainGuide(GuideMainStep::LevelUpTechnology));
    EXPECT_TRUE(guide->IsCompleteGuide(GuideMainStep::MaterialCollection, 2));
    // Being done also means that nothing starts or triggers any more, even with true as the last
    // argument.
    EXPECT_FALSE(guide->IsStartMainGuide(GuideMainStep::PlatformVisit, true));
    EXPECT_FALSE(guide->CheckTrigger(GuideMainStep::PlatformVisit, 0, true));
    EXPECT_FALSE(guide->CheckTriggerOver(GuideMainStep::PlatformVisit, 0, true));
    GuideManager::answerAsDone = false;
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
}

// The step is 3 degrees clockwise per frame, whatever the frame time: ten frames of 0.05 s and ten
// of 0.01 s both add -30.
TEST_F(DialogTest, TheSpinnerTurnsAFixedStepEachFrame) {
    auto* wait = PlaceDlg<WaitDlg>(ui, LayerEnum::TopLayer, "WaitDlg");
    auto* circle = Add<engine::Image>(wait->transform(), "CircleImg");
    Add<engine::Text>(wait->transform(), "TipText");
    Frame();
    ui->ShowLayer<WaitDlg>(std::string("连接中"));
    EXPECT_EQ(TextAt(wait->transform(), "TipText"), "连接中");
    Frames(10, 0.05f);
    EXPECT_NEAR(circle->transform()->localEulerAngles().z, -30.0f, 0.01f);
    Frames(10, 0.01f);  // faster frames turn it just as far each
    EXPECT_NEAR(circle->transform()->localEulerAngles().z, -60.0f, 0.01f);
    ui->HideLayer<WaitDlg>();
    // A parameter that is not a string clears the text, so the one from the first showing does not
    // remain.
    ui->ShowLayer<WaitDlg>(42);
    EXPECT_EQ(TextAt(wait->transform(), "TipText"), "");
}

TEST_F(DialogTest, TheFirstSevenCellsAreDealtInAndTheRestLaidOutAtTheEnd) {
    engine::GameObject* bgObj = Node(ui->transform(), "Bg");
    engine::GameObject* view = Node(bgObj->transform(), "ScrollView");
    engine::GameObject* content = Node(view->transform(), "Viewport/Content");
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    for (int32_t i = 0; i < 10; ++i) {
        auto* cell = dynamic_cast<engine::RectTransform*>(Node(content->transform(), "Cell" + std::to_string(i))->transform());
        cell->SetSizeDelta({100, 50});
    }
    auto* bg = bgObj->AddComponent<DlgBg>();
    // The list has to be filled before Init, and the cells have to be in the content node by then.
    bg->scrollViewArr.emplace_back(view->transform());
    Frame();
    bg->Init();
    Frames(2);
    bg->PlayEnterAni();
    // Each cell is put out of sight at x 2000 and leaves it when dealt.
    std::vector<double> left(10, -1);
    // wasOut guards against the frames before the animation takes hold, when a cell still stands
    // in its own place and would count as having left already. A time of -1 in left means the cell
    // has not come in yet.
    std::vector<bool> wasOut(10, false);
    const double start = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - start < 1.5) {
        // Finer than the usual frame, because gaps of 0.07 s are measured to within 0.015 s.
        Frame(0.01f);
        for (int32_t i = 0; i < 10; ++i) {
            const float x = content->transform()->GetChild(i)->localPosition().x;
            if (x == 2000) wasOut[i] = true;
            else if (wasOut[i] && left[i] < 0) left[i] = engine::Time::timeAsDouble() - start;
        }
    }
    // Compares neighbours only, so the delay before the first cell does not matter.
    for (int32_t i = 1; i < 7; ++i) EXPECT_NEAR(left[i] - left[i - 1], 0.07, 0.015) << i;
    // The last three stay out until the layout puts everything in place, 0.07 s after the seventh.
    for (int32_t i = 7; i < 10; ++i) EXPECT_NEAR(left[i] - left[6], 0.07, 0.015) << i;
    for (int32_t i = 0; i < 10; ++i) {
        engine::Transform* cell = content->transform()->GetChild(i);
        // The test adds no DlgGrid itself, so the cells must have been given one, holding the
        // place the cell had before it was moved out.
        EXPECT_NEAR(cell->localPosition().x, cell->GetComponent<DlgGrid>()->initLocalPos.x, 0.5f) << i;
    }
}

TEST_F(DialogTest, TheCarouselStopsAtItsEnds) {
    engine::GameObject* parent = Node(ui->transform(), "Items");
    auto* templ = dynamic_cast<engine::RectTransform*>(Node(ui->transform(), "Item")->transform());
    templ->SetSizeDelta({200, 100});
    auto* carousel = parent->AddComponent<UIAnimation>();
    // The number of infos decides the number of items, so it is set before Init.
    carousel->allInfos.resize(3);
    carousel->gaps = 20;
    carousel->reduceSize = 0.1f;
    carousel->Init(templ, parent->transform());
    ASSERT_EQ(carousel->allItems.size(), 3u);
    // An item one place from the front is smaller by reduceSize: 1 - 0.1 = 0.9.
    EXPECT_NEAR(carousel->allItems[1]->localScale().x, 0.9f, 1e-5);
    // The first item is at the front, so there is nothing further this way and the index stays 0.
    carousel->Right();
    EXPECT_EQ(carousel->CurrentItem(), 0);
    // Three steps with only two possible: 0 becomes 1, then 2, and the third changes nothing. No
    // frames pass between them, so calls made during a running move must count too.
    for (int32_t i = 0; i < 3; ++i) carousel->Left();
    EXPECT_EQ(carousel->CurrentItem(), 2);
    Run(0.6);
    // The front item is where the first stood, at full size.
    EXPECT_NEAR(carousel->allItems[2]->position().x, carousel->rightPos[0].first.x, 1e-3);
    EXPECT_NEAR(carousel->allItems[2]->localScale().x, 1.0f, 1e-5);
    // The index into leftPos and rightPos is the distance from the front. The first item is now
    // two places to the left, hence leftPos[2].
    EXPECT_NEAR(carousel->allItems[0]->position().x, carousel->leftPos[2].first.x, 1e-3);
}
