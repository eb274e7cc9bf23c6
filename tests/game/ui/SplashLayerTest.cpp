/*
 * Runs the start-up from the first scene to the station and checks when the station load is
 * allowed to begin. Boot loads a small start scene, chooses the channel and counts loads of the
 * Game scene; the tests then advance time in 0.05 s steps and send the answers a host would give.
 * Product goes on by itself after the bar, Dunmeri waits for a real-name event, and Pellora waits
 * for a login and a real-name pass. The last test damages a table and expects the start-up to stop
 * without storing anything.
 */
#include "UiFixture.h"

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/SplashLayer.h"
#include "game/core/StringEncrypt.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "game/economy/OrderManager.h"
#include "game/guide/GuideManager.h"
#include "game/ui/MainLayer.h"

using namespace game;
using ui_test::UiFixture;
namespace fs = std::filesystem;

namespace {

// The first scene: the UI root with the splash on the top layer.
const char* kStartScene = R"({"objects": [
  {"name": "UIManager", "components": [{"class": "RectTransform"}, {"class": "UIManager"}],
   "children": [
    {"name": "SceneLayer"}, {"name": "BackLayer"}, {"name": "NormalLayer"}, {"name": "TipLayer"},
    {"name": "TopLayer", "children": [
      {"name": "SplashLayer", "components": [
         {"class": "RectTransform"},
         {"class": "SplashLayer", "fields": {"layerEnum": 4,
           "loadSlider": {"ref": "UIManager/TopLayer/SplashLayer/LoadSlider", "component": "Slider"},
           "loadSliderText": {"ref": "UIManager/TopLayer/SplashLayer/LoadSliderText", "component": "Text"}}}],
       "children": [
         {"name": "First"}, {"name": "Second"},
         {"name": "OrmelLogoBg", "components": [{"class": "RectTransform"}, {"class": "Image"}]},
         {"name": "OrmelLogo", "components": [{"class": "RectTransform"}, {"class": "Image", "fields": {"color": "#FFFFFF00"}}]},
         {"name": "LoadSlider", "components": [{"class": "RectTransform"}, {"class": "Slider"}]},
         {"name": "LoadSliderText", "components": [{"class": "RectTransform"}, {"class": "Text"}]},
         {"name": "LoginBt", "components": [{"class": "RectTransform"}, {"class": "Image"}, {"class": "Button"}]}]}]}]}
]})";

// One parent with one child is enough: the first test checks that entering the station switches
// this child off.
const char* kGameScene = R"({"objects": [{"name": "TempCoustomer", "children": [{"name": "Stranger1"}]}]})";

class SplashLayerTest : public UiFixture {
protected:
    // Counts finished loads of the Game scene. The tests compare it with 1 and not just with more
    // than 0, since a repeated answer must not load the station twice.
    int32_t gameLoads = 0;
    std::vector<std::pair<GuideMainStep, int32_t>> guideStarts;

    // Tables, bundle and both scene files must be on disk before Boot, which loads the start scene
    // at once.
    void SetUp() override {
        UiFixture::SetUp();
        // The shipped tables, which the order manager takes at the end of the bar.
        fs::create_directories(install / "Resources");
        fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / "Config", install / "Resources" / "Config",
                 fs::copy_options::recursive);
        Bundles({{"MainLayer", 1}});
        Write(dir / "Scenes" / "Start.json", kStartScene);
        Write(dir / "Scenes" / "Game.json", kGameScene);
    }

    // Must be followed by frames in the test: the channel is set and the listeners are added after
    // the scene is loaded but before the first frame, so the splash starts with the right channel
    // and no event is missed.
    SplashLayer* Boot(ChannelEnum channel) {
        EXPECT_TRUE(engine::SceneManager::LoadScene("Start"));
        App::Instance()->channelEnum = channel;
        engine::SceneManager::AddSceneLoaded([this](engine::Scene* s, engine::LoadSceneMode) {
            if (s && s->name() == "Game") ++gameLoads;
        });
        EventManager::Instance()->AddEvent("EventGuideSubStepStart", this, [this](GuideMainStep m, int32_t s) {
            guideStarts.emplace_back(m, s);
        });
        // The true argument also finds a splash that is inactive.
        auto* splash = engine::World::Get().FindObjectOfType<SplashLayer>(true);
        EXPECT_NE(splash, nullptr);
        return splash;
    }
    // Gives an empty string while the label is not there, so the tests can poll it at any time.
    static std::string Text(SplashLayer* splash) { return splash->loadSliderText ? splash->loadSliderText->text() : ""; }
    // Cuts the number out of the loading text by byte length. In "加载中37%..." the head takes 9
    // bytes and the tail 4 of 15, which leaves the two digits 37. A text of another form, such as
    // a failure notice, gives -1.
    static int32_t Percent(const std::string& text) {
        const std::string head = "加载中", tail = "%...";
        if (text.rfind(head, 0) != 0 || text.size() < head.size() + tail.size()) return -1;
        if (text.compare(text.size() - tail.size(), tail.size(), tail) != 0) return -1;
        return std::stoi(text.substr(head.size(), text.size() - head.size() - tail.size()));
    }
};

}  // namespace

TEST_F(SplashLayerTest, LoadingBarThenTheHeldLoadOfTheStation) {
    SplashLayer* splash = Boot(ChannelEnum::Product);
    ASSERT_TRUE(splash);
    Frame();
    UIManager* ui = UIManager::Instance();
    EXPECT_TRUE(ui->IsShowLayer<SplashLayer>());

    // 3 s of logo, then 3 s of bar whose text follows the time spent on it.
    std::vector<std::pair<double, int32_t>> bar;  // (time, percent)
    // Stops at the full bar, or at 8 s so that a stuck bar fails the checks below and does not
    // hang the test.
    while (engine::Time::timeAsDouble() < 8.0 && Text(splash) != SplashLayer::LoadingText(100)) {
        Frame(0.05f);
        // Nothing is recorded during the logo, when the label is empty, so the first entry marks
        // the start of the bar.
        if (!Text(splash).empty()) bar.emplace_back(engine::Time::timeAsDouble(), Percent(Text(splash)));
    }
    ASSERT_GE(bar.size(), 10u);
    EXPECT_EQ(Text(splash), "加载中100%...");
    const double barStart = bar.front().first;
    EXPECT_GE(barStart, 3.0);
    // The allowance is about two steps of 0.05 s, one for each end of the bar.
    EXPECT_NEAR(bar.back().first - barStart, 3.0, 0.11);
    for (size_t i = 1; i < bar.size(); ++i) {
        EXPECT_GE(bar[i].second, bar[i - 1].second);
        // The percentage is compared with the time elapsed: 1.5 s into the bar should read about
        // 50. One step is worth about 1.7 points, so 4 points allow for a lag of two steps.
        EXPECT_NEAR(bar[i].second, (bar[i].first - barStart) / 3.0 * 100.0, 4.0);
    }
    ASSERT_TRUE(splash->ormelLogo);
    EXPECT_FALSE(splash->ormelLogo->gameObject()->activeSelf());
    EXPECT_TRUE(OrderManager::Instance()->orderDatabase != nullptr);

    // The station loads in the background and is let in once it is ready.
    ASSERT_TRUE(FramesUntil([this] { return gameLoads > 0; }));
    // Ten further frames give a second load the chance to show up before the count is compared.
    Frames(10);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_TRUE(splash->isLoadGameScene);
    EXPECT_FALSE(ui->IsShowLayer<SplashLayer>());
    EXPECT_TRUE(OrderManager::Instance()->IsStartAddOrder);
    EXPECT_TRUE(App::Instance()->isCanFocusFalse);
    // Until the tutorial exists a new player lands on the main screen.
    EXPECT_TRUE(guideStarts.empty());
    EXPECT_TRUE(ui->IsShowLayer<MainLayer>());
    engine::GameObject* stranger = engine::GameObject::Find("TempCoustomer");
    ASSERT_NE(stranger, nullptr);
    ASSERT_GT(stranger->transform()->childCount(), 0);
    EXPECT_FALSE(stranger->transform()->GetChild(0)->gameObject()->activeSelf());  // district 8 is closed
}

// Sends the success event twice. The second one may still update the stored flags but must not
// start another load.
TEST_F(SplashLayerTest, RealNameSuccessLoadsTheStationOnce) {
    SplashLayer* splash = Boot(ChannelEnum::Dunmeri);
    ASSERT_TRUE(splash);
    // Logo and bar take 6 s together, so after 8 s the bar has been full for a while and only the
    // check holds the load back.
    Run(8.0, 0.05f);
    EXPECT_EQ(Text(splash), "加载中100%...");
    EXPECT_EQ(gameLoads, 0);  // waits for the real-name check however long it takes

    EventManager::Instance()->TriggerEvent("RealNameAuthSuccess", true, true);
    Frames(2);
    // The second argument is now false, and isAdult is false at the end: the later answer wins,
    // while the first one had already opened the way.
    EventManager::Instance()->TriggerEvent("RealNameAuthSuccess", true, false);
    ASSERT_TRUE(FramesUntil([this] { return gameLoads > 0; }));
    Frames(20);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_TRUE(AppData::Instance()->isPassAntiAddictionSystem);
    EXPECT_FALSE(AppData::Instance()->isAdult);
    EXPECT_TRUE(UIManager::Instance()->IsShowLayer<MainLayer>());
}

TEST_F(SplashLayerTest, FirstPelloraLoginWaitsForTheRealNamePass) {
    SplashLayer* splash = Boot(ChannelEnum::Pellora);
    ASSERT_TRUE(splash);
    Run(8.0, 0.05f);
    ASSERT_TRUE(splash->loginBt && splash->loadSlider);
    // On this channel the login button stands where the loading bar would otherwise be shown.
    EXPECT_TRUE(splash->loginBt->gameObject()->activeSelf());
    EXPECT_FALSE(splash->loadSlider->gameObject()->activeSelf());

    // The host answers by message name on the object "SplashLayer".
    engine::World::Get().PostMessage("SplashLayer", "OnLoginSuccess", std::string("{}"));
    // Five frames in which a load could begin. The login alone must neither load the station nor
    // mark the user as logged in.
    Frames(5);
    EXPECT_EQ(gameLoads, 0);  // no anti-addiction pass yet
    EXPECT_FALSE(UserData::Instance()->isLogin);

    // This message carries no argument. It supplies the missing pass, and the login received
    // earlier then counts without being sent again.
    engine::World::Get().PostMessage("SplashLayer", "PelloraRealNameSuccess", std::nullopt);
    ASSERT_TRUE(FramesUntil([this] { return gameLoads > 0; }));
    EXPECT_TRUE(engine::Log::Contains("EnterGame2"));
    EXPECT_TRUE(AppData::Instance()->isPassAntiAddictionSystem);
    EXPECT_TRUE(UserData::Instance()->isLogin);
    EXPECT_GE(UserData::Instance()->creatTime, 1710043200);
}

// Runs the same failure for two kinds of player in one test. The splash must stay up with its
// notice, the station must not load, and quitting must leave the save as it was.
TEST_F(SplashLayerTest, ATableThatCannotLoadStopsTheStartUpOnTheSplashAndStoresNothing) {
    // Bytes that decipher to no table, for a new player (whose record needs
    // the tables in the first frames) and for a returning one.
    const std::string garbled = game::StringEncrypt::EncryptDES(std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    Write(install / "Resources" / "Config" / "GoodsConfig.bytes", garbled);
    for (bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning player" : "new player");
        // Both passes share one fixture object, so the world is cleaned and the counter reset by
        // hand. Each pass also opens its own save directory, or the second would find what the
        // first one left.
        Clean();
        gameLoads = 0;
        engine::Settings::Set("offline", "true");
        engine::Storage::Open(dir / (returning ? "save-returning" : "save-new"));
        if (returning) {
            // Written before Boot, so the start-up finds a player who has been here before. The
            // exit time \"1\" is a recognisable value that would be overwritten by a normal quit.
            engine::SaveStore::Current().StoreJson("UserData", engine::Json{{"isInit", true}, {"isLogin", true}});
            engine::Preferences::SetString("lastExitTime", "1");
        }
        SplashLayer* splash = Boot(ChannelEnum::Product);
        Run(10.0, 0.05f);
        UIManager* ui = UIManager::Instance();
        EXPECT_TRUE(ui->IsShowLayer<SplashLayer>());
        EXPECT_EQ(Text(splash), SplashLayer::ConfigFailedNotice);
        EXPECT_EQ(gameLoads, 0);
        // HasInstance is asked first, so Instance is not called when there is no time manager.
        EXPECT_FALSE(TimeManager::HasInstance() && TimeManager::Instance()->IsInit());
        // The broken table must be named exactly once per pass: a second line would mean it was
        // tried or reported again, and none would hide the cause.
        size_t named = 0;
        for (const auto& line : engine::Log::Lines())
            if (line.text.find("GoodsConfigDatabase") != std::string::npos) {
                ++named;
                EXPECT_NE(line.text.find("the deciphered text is not a table"), std::string::npos) << line.text;
            }
        EXPECT_EQ(named, 1u);
        // Taken just before the quit and compared after it. For a new player both readings are
        // empty, for a returning one both hold the same text.
        const auto userBefore = engine::SaveStore::Current().LoadText("UserData");
        engine::World::Get().Quit();
        // No store-all and no exit time: what the player had stays as it was.
        EXPECT_EQ(engine::Log::Count("OnApplicationQuit 数据保存结束"), 0u);
        EXPECT_EQ(engine::SaveStore::Current().LoadText("UserData"), userBefore);
        EXPECT_EQ(userBefore.has_value(), returning);  // a new player's half-made record was not kept
        // The returning player keeps the \"1\" stored above and the new one has no exit time, so
        // the quit wrote neither.
        EXPECT_EQ(engine::Preferences::GetString("lastExitTime"), returning ? "1" : "");
    }
}
