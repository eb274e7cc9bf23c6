/*
 * Takes the player from the splash dialog into the "Game" scene. Awake starts the Begin coroutine,
 * which waits for the asset index and then plays the logo and the bar; when the bar completes,
 * Init starts the services and StartGame picks a route by channel. The routes that lead on meet in
 * StartGameCoroutine, whose loaded scene arrives in OnGameSceneLoaded, where the managers are set
 * up and the first screen is chosen. Login answers come from the host and real-name answers from
 * the event bus, in no fixed order, so isLogin, isStartLoadGame and isLoadGameScene let each stage
 * run once.
 */
#include "game/core/SplashLayer.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/host/HostBridge.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/config/ConfigManager.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/res/ResManager.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Tool.h"
#include "game/core/UserData.h"
#include "game/economy/OrderManager.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/StrangerPersonMgr.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/MonsterPool.h"
#include "game/guide/BaseGuideStep.h"
#include "game/guide/GuideDlg.h"
#include "game/guide/GuideManager.h"
#include "game/operations/RecodeTimeManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ModelClickMgr.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

// The strings are what the host sends, so a renamed method must keep its string here.
ENGINE_REGISTER(SplashLayer) {
    r.Method("OnLoginSuccess", &SplashLayer::OnLoginSuccess);
    r.Method("OnLoginFail", &SplashLayer::OnLoginFail);
    r.Method("PelloraRealNameSuccess", &SplashLayer::PelloraRealNameSuccess);
}

namespace {

// A child that is not found gives an empty Ref, which is why the callers test the result before
// using it.
template <class C>
engine::Ref<C> ChildComponent(engine::Transform* root, const std::string& name) {
    engine::Transform* t = Tool::FindChild(root, name);
    return engine::Ref<C>(t ? t->gameObject()->GetComponent<C>() : nullptr);
}

// One step of the start-up; a failure is logged and the next step still runs,
// so the player is never left on the splash by one broken manager.
void Step(const char* what, const std::function<void()>& step) {
    // The success line is logged after the step returns, so the last one in the log names the last
    // step that finished. Only std::exception and its subclasses are caught; anything else thrown
    // leaves this function.
    try {
        step();
        engine::Log::Debug(std::string("SplashLayer: ") + what);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SplashLayer: ") + what + ": " + e.what());
    }
}

}  // namespace

// LoadingText(42) gives "加载中42%...".
std::string SplashLayer::LoadingText(int32_t percent) { return "加载中" + std::to_string(percent) + "%..."; }

// Just the two bar fields are stored values; the other references are filled at run time in Awake
// and InitProperty.
void SplashLayer::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    v("loadSlider", loadSlider);
    v("loadSliderText", loadSliderText);
}

void SplashLayer::Awake() {
    ormelLogo = ChildComponent<engine::Image>(transform(), "OrmelLogo");
    ormelLogoBg = ChildComponent<engine::Image>(transform(), "OrmelLogoBg");
    // The arguments are the alpha to reach and the seconds to take: the background fades out
    // within one second, starting before the asset index is loaded.
    if (engine::Image* bg = ormelLogoBg.get()) engine::DOFade(bg, 0.0f, 1.0f).SetEase(engine::Ease::Linear);
    engine::Transform* first = Tool::FindChild(transform(), "First");
    engine::Transform* second = Tool::FindChild(transform(), "Second");
    back0 = engine::Ref<engine::GameObject>(first ? first->gameObject() : nullptr);
    back1 = engine::Ref<engine::GameObject>(second ? second->gameObject() : nullptr);
    // Exactly one of the two pictures is shown: a draw of 0.3 shows "First", a draw of 0.5 or more
    // shows "Second".
    const bool showFirst = engine::Random::value() < 0.5f;
    if (back0) back0->SetActive(showFirst);
    if (back1) back1->SetActive(!showFirst);
    // Started last, because the coroutine goes on to use the references found above.
    StartCoroutine(Begin());
}

void SplashLayer::OnDestroy() {
    // At a restart the bus may already be gone; no new one is made for this.
    if (EventManager::HasInstance()) {
        // Undoes the two AddEvent calls of StartLogoAndBar; the bus would otherwise keep handlers
        // that point to a destroyed layer.
        EventManager::Instance()->DelEvent("RealNameAuthSuccess", this, &SplashLayer::OnRealNameAuthSuccess);
        EventManager::Instance()->DelEvent("RealNameAuthFail", this, &SplashLayer::OnRealNameAuthFail);
    }
    // An id of 0 means there is no subscription: either the load was never started, or
    // OnGameSceneLoaded has already removed it.
    if (mSceneLoadedId) engine::SceneManager::RemoveSceneLoaded(mSceneLoadedId);
    mSceneLoadedId = 0;
}

void SplashLayer::InitProperty() {
    BaseLayer::InitProperty();
    loginBt = ChildComponent<engine::Button>(transform(), "LoginBt");
    if (engine::Button* bt = loginBt.get()) {
        bt->onClick().AddListener(this, [this] { OnLoginBtClick(); });
        // Hidden until StartGame finds a player who has not logged in, or until a login goes
        // unanswered.
        bt->gameObject()->SetActive(false);
    }
}

void SplashLayer::OnShow(const std::any& obj) { BaseLayer::OnShow(obj); }

void SplashLayer::OnHide() {
    BaseLayer::OnHide();
    gameObject()->SetActive(false);
}

engine::Routine SplashLayer::Begin() {
    // The failure flag below has a meaning only after this wait, when Initialize has finished.
    co_yield ResManager::Instance()->Initialize();
    if (ResManager::Instance()->isInitializeFailed) {
        // Without the asset index nothing can be shown: stop here and say why.
        engine::Log::Error("SplashLayer: start-up stopped: " + ResManager::Instance()->initializeError);
        if (loadSliderText) loadSliderText->SetText("资源加载失败");
        co_return;
    }
    StartLogoAndBar();
}

void SplashLayer::StartLogoAndBar() {
    // The storage has logged why; the player is told once, before playing.
    if (engine::Storage::Unsaved())
        Step("the notice", [] { UIManager::Instance()->ShowLayer<NoticeDlg>(std::string(UnsavedNotice)); });
    // Subscribed before the bar starts, so the handlers are in place by the time StartGame leaves
    // some channels waiting for the real-name answer.
    EventManager* events = EventManager::Instance();
    events->AddEvent("RealNameAuthSuccess", this, &SplashLayer::OnRealNameAuthSuccess, EventOrderEnum::First);
    events->AddEvent("RealNameAuthFail", this, &SplashLayer::OnRealNameAuthFail, EventOrderEnum::First);

    // The sequence below is bound to this layer and its fade to the logo, so
    // none of these callbacks runs once either is gone.
    engine::Tween logo;
    // The logo is deactivated once it has faded in fully. Without an image a timer of the same
    // length takes its place, so the bar starts after three seconds either way.
    if (engine::Image* image = ormelLogo.get()) {
        logo = engine::DOFade(image, 1.0f, LogoTime).OnComplete([image] { image->gameObject()->SetActive(false); });
    } else {
        logo = engine::Tweens::Timer(LogoTime);
    }
    // Here too a timer stands in for a missing slider: Init and StartGame hang on this tween's
    // completion and must run without a bar to show.
    engine::Tweener bar = loadSlider ? engine::DOValue(loadSlider.get(), 1.0f, BarTime, false) : engine::Tweens::Timer(BarTime);
    bar.OnUpdate([this] {
        // The percent comes from summed frame times, not from the slider: 1.5 s of 3 s gives 50.
        // The clamp is for the last frame, which can overshoot: 3.05 s would give 101.
        tempTime += engine::Time::deltaTime();
        const int32_t percent = std::clamp(static_cast<int32_t>(tempTime / BarTime * 100.0f), 0, 100);
        if (engine::Text* text = loadSliderText.get()) text->SetText(LoadingText(percent));
    });
    bar.OnComplete([this] {
        // The last update may have stopped short of 100. This is written before Init because
        // StopStartup puts its notice into the same text, and the notice has to remain.
        if (engine::Text* text = loadSliderText.get()) text->SetText(LoadingText(100));
        if (!Init()) return;
        Step("StartGame", [this] { StartGame(); });
    });
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this).SetOwner(this);
    // Appended tweens run one after the other, so the bar fills from second 3 to second 6.
    seq.Append(logo).Append(bar);

    GameMgr::Instance()->DoUserBehaviourStatistics("澄穹坊Logo");
    RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_StartGameToGuideOver, true);
    RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_StartGameToRealName, true);
}

bool SplashLayer::Init() {
    // Without every table the game cannot run: the start-up stops here, before
    // anything is stored, and says so. The registry has logged the table and
    // the reason; a new game has met the failure in its first frames already.
    try {
        // Called for its side effect: the first access loads the tables, and a ConfigError from it
        // ends the start-up. The steps below are reached only with the tables in place.
        ConfigManager::Instance();
    } catch (const ConfigError&) {
        StopStartup(ConfigFailedNotice);
        return false;
    }
    // From here a failing step is logged by Step and Init still returns true; only the tables are
    // indispensable.
    Step("TimeManager.Init", [] { TimeManager::Instance()->Init(); });
    Step("OrderManager.Init", [] { OrderManager::Instance()->Init(); });
    Step("MonsterPool.Init", [] { MonsterPool::Instance()->Init(); });
    // The tutorial's overlay carries its steps: it is there, hidden, before
    // the station scene raises the first of them.
    Step("GuideDlg", [] {
        // With the tutorial finished the overlay is not loaded at all, so OnGameSceneLoaded has to
        // cope with its absence.
        if (GuideManager::Instance()->isAllComplete) return;
        UIManager* ui = UIManager::Instance();
        ui->ShowLayer<GuideDlg>();
        ui->HideLayer<GuideDlg>();
    });
    return true;
}

void SplashLayer::StopStartup(const std::string& notice) {
    // The bar text is set first and outside the Step, so the reason stays readable even if the
    // notice dialog fails to open. Step runs its function before returning, which is why `notice`
    // can be captured by reference.
    if (loadSliderText) loadSliderText->SetText(notice);
    Step("the notice", [&notice] { UIManager::Instance()->ShowLayer<NoticeDlg>(notice); });
}

// Chooses what the scene load waits for: a real-name answer, a host login, or nothing.
void SplashLayer::StartGame() {
    switch (App::Instance()->channelEnum) {
        case ChannelEnum::Dunmeri:
        case ChannelEnum::Halvex:
            // The load waits for "RealNameAuthSuccess".
            break;
        case ChannelEnum::Pellora:
            // A player known from an earlier login is sent to the host at once, with the bar still
            // showing; a new one gets the button in place of the bar and starts the same login by
            // pressing it.
            if (UserData::Instance()->isLogin) {
                OnLoginBtClick();
            } else {
                if (loadSlider) loadSlider->gameObject()->SetActive(false);
                if (loginBt) loginBt->gameObject()->SetActive(true);
            }
            break;
        default:
            StartCoroutine(StartGameCoroutine());
            break;
    }
}

void SplashLayer::OnLoginBtClick() {
    engine::HostBridge::CallStatic(SDKControl::kHostActivity, "login");
    // Each press gets its own number. After two quick presses the counter is 2, so the wait with
    // number 1 ends silently and only the second can show the notice.
    StartCoroutine(WaitLoginAnswer(++mLoginAttempts));
}

engine::Routine SplashLayer::WaitLoginAnswer(int32_t attempt) {
    // Measured in real time, so a changed game time scale does not stretch or shorten the wait.
    co_yield engine::WaitForSecondsRealtime(LoginAnswerSeconds);
    // Entered meanwhile, or a later press waits on its own.
    if (isLogin || attempt != mLoginAttempts) co_return;
    engine::Log::Warn("SplashLayer: the login got no answer in " +
                      std::to_string(static_cast<int>(LoginAnswerSeconds)) + " s; the login button is offered again");
    // After an automatic login the bar is still visible and has to make room for the button.
    if (loadSlider) loadSlider->gameObject()->SetActive(false);
    if (loginBt) loginBt->gameObject()->SetActive(true);
    UIManager::Instance()->ShowLayer<NoticeDlg>(std::string(LoginNoAnswerNotice));
}

// Enters only if the real-name check has already passed; otherwise PelloraRealNameSuccess does the
// entering later.
void SplashLayer::OnLoginSuccess(const std::string& /*message*/) {
    if (AppData::Instance()->isPassAntiAddictionSystem) EnterGame();
}

// Nothing happens at once: the wait started with the login brings the button back when its time is
// up.
void SplashLayer::OnLoginFail(const std::string& /*message*/) {}

void SplashLayer::PelloraRealNameSuccess() {
    engine::Log::Info("PelloraRealNameSuccess");
    // Set before entering, so a login success that arrives later also finds the check passed;
    // isLogin then stops it from entering twice.
    AppData::Instance()->isPassAntiAddictionSystem = true;
    EnterGame();
}

void SplashLayer::EnterGame() {
    engine::Log::Info("EnterGame1");
    if (isLogin) return;
    engine::Log::Info("EnterGame2");
    // Besides blocking a second entry, this flag makes a pending WaitLoginAnswer end without its
    // notice.
    isLogin = true;
    UserData* user = UserData::Instance();
    // The creation time is stamped at the first login only, from the network time; later logins
    // keep the stored value.
    if (!user->isLogin) {
        user->isLogin = true;
        user->creatTime = TimeManager::DateTimeToUnixTime(TimeManager::Instance()->CurNetTime());
    }
    StartCoroutine(StartGameCoroutine());
}

// Starts the load directly and not through EnterGame, so isLogin and the user's creation time are
// left untouched. Should a login have started the load already, isStartLoadGame ends the new
// coroutine at once.
void SplashLayer::OnRealNameAuthSuccess(bool /*isRealNameValid*/, bool isAdult) {
    AppData* app = AppData::Instance();
    app->isPassAntiAddictionSystem = true;
    app->isAdult = isAdult;
    CoroutineManager::Instance()->ExecuteOnce(StartGameCoroutine());
    SDKControl::Instance()->DoStatisticsEvent("user_action", std::string("通过实名认证"));
    GameMgr::Instance()->DoGuideStatistics("通过实名认证");
}

// An empty message opens no dialog, but the failure is still counted. No load is started, so the
// player stays on the splash.
void SplashLayer::OnRealNameAuthFail(int32_t /*errCode*/, const std::string& errMsg) {
    if (!errMsg.empty()) UIManager::Instance()->ShowLayer<NoticeDlg>(errMsg);
    SDKControl::Instance()->DoStatisticsEvent("user_action", std::string("实名认证失败"));
    GameMgr::Instance()->DoGuideStatistics("实名认证失败");
}

engine::Routine SplashLayer::StartGameCoroutine() {
    // A further real-name success, or a login after one, must not load "Game" again.
    if (isStartLoadGame) co_return;
    isStartLoadGame = true;
    SDKControl::Instance()->DoEnterGame();
    // Subscribed before the load begins, so the scene's arrival cannot be missed. The id is kept
    // for OnGameSceneLoaded or OnDestroy to remove.
    mSceneLoadedId = engine::SceneManager::AddSceneLoaded(
        this, [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnGameSceneLoaded(scene, mode); });
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync("Game");
    // While activation is withheld, progress stops at 0.9, so the loop below waits for that value
    // and not for 1, which it would never see. A failed load also ends the loop.
    op->allowSceneActivation = false;
    while (op->progress() < 0.9f && !op->failed()) co_yield nullptr;
    if (op->failed()) {
        engine::Log::Error("SplashLayer: the scene \"Game\" could not be loaded");
        co_return;
    }
    co_yield nullptr;
    op->allowSceneActivation = true;
}

void SplashLayer::OnGameSceneLoaded(engine::Scene* scene, engine::LoadSceneMode /*mode*/) {
    // The callback hears of every loaded scene, so others are ignored and the subscription stays
    // until "Game" arrives.
    if (!scene || scene->name() != "Game" || isLoadGameScene) return;
    // Raised before the set-up and not after it, so a repeated notification during the steps below
    // returns at the check above.
    isLoadGameScene = true;
    engine::SceneManager::RemoveSceneLoaded(mSceneLoadedId);
    mSceneLoadedId = 0;
    LevelManager::Instance()->IsInLevelScene = false;

    // The managers are set up only now because the scene's objects exist from this point. Each has
    // its own Step, so one that throws does not hold back those after it.
    Step("WarehouseMgr.Init", [] { WarehouseMgr::Instance()->Init(); });
    Step("ArchitectureManager.Init", [] { ArchitectureManager::Instance()->Init(); });
    Step("OrderManager.ShowAllOrdersInScene", [] {
        // Both lines share one step: if showing the orders throws, IsStartAddOrder is not set.
        // OrderManager itself was initialised earlier, in Init.
        OrderManager::Instance()->ShowAllOrdersInScene();
        OrderManager::Instance()->IsStartAddOrder = true;
    });
    Step("ModelClickMgr.Init", [] { ModelClickMgr::Instance()->Init(); });
    Step("BatteryAttactMgr.Init", [] { BatteryAttactMgr::Instance()->Init(); });
    Step("CollectionMgr.Init", [] { CollectionMgr::Instance()->Init(); });
    Step("UnlockDistrictManager.Init", [] { UnlockDistrictManager::Instance()->Init(); });
    Step("StrangerPersonMgr.Init", [] { StrangerPersonMgr::Instance()->Init(); });
    Step("ExhibitionMgr.Init", [] { ExhibitionMgr::Instance()->Init(); });
    Step("CollectoToolMgr.Init", [] { CollectoToolMgr::Instance()->Init(); });

    UIManager* ui = UIManager::Instance();
    ui->HideLayer<SplashLayer>();
    Step("the first screen", [ui] {
        // The overlay sets its steps up a moment after it loads; the first
        // start must find them listening. Loaded hidden, it is put on its
        // layer, where a step that shows it without the layer manager needs it.
        if (GuideDlg* overlay = ui->GetLayer<GuideDlg>()) {
            for (BaseGuideStep* step : overlay->GetComponentsInChildren<BaseGuideStep>(true)) step->InitData();
            // A negative layer value turns into a huge size_t, so the single comparison below
            // rejects it as well as one beyond the list.
            const auto layer = static_cast<size_t>(overlay->layerEnum);
            if (layer < ui->rootList.size() && ui->rootList[layer])
                overlay->transform()->SetParent(ui->rootList[layer].get(), false);
        }
        // The event must come after the InitData calls above, since the steps listen only from
        // then on. If the trigger check says no, the main screen opens instead, so the player gets
        // one or the other.
        if (GuideManager::Instance()->CheckTrigger(GuideMainStep::PlatformVisit, 0, false))
            EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::PlatformVisit, 0);
        else
            ui->ShowLayer<MainLayer>();
    });
    SoundManager::Instance()->Play("BGM_3");
    // Set last, after the managers and the first screen have had their turn.
    App::Instance()->isCanFocusFalse = true;
}

}  // namespace game
