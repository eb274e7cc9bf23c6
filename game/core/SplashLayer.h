#pragma once
// The dialog shown when the game starts; it drives the start-up: the asset
// index, the logo and the loading bar, the services, the login by channel,
// the held load of the station scene "Game" and the set-up of its managers,
// then the hand-over to the tutorial or the main screen.
//
// The host reaches it by message name on the object "SplashLayer":
// OnLoginSuccess, OnLoginFail and PelloraRealNameSuccess.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class SplashLayer : public BaseLayer {
public:
    static constexpr float LogoTime = 3.0f;
    static constexpr float BarTime = 3.0f;

    // Stored on the dialog.
    engine::Ref<engine::Slider> loadSlider;
    engine::Ref<engine::Text> loadSliderText;
    // Found by child name.
    engine::Ref<engine::Image> ormelLogo;
    engine::Ref<engine::Image> ormelLogoBg;
    // Game time since the bar started.
    float tempTime = 0;
    engine::Ref<engine::GameObject> back0;
    engine::Ref<engine::GameObject> back1;
    engine::Ref<engine::GameObject> back2;
    engine::Ref<engine::Button> loginBt;
    // Set by the first EnterGame.
    bool isLogin = false;
    // Set once the station scene's set-up has run.
    bool isLoadGameScene = false;
    // Set once the load of "Game" has started: it is never started twice.
    bool isStartLoadGame = false;

    // The loading text for a percent.
    static std::string LoadingText(int32_t percent);

    void Awake() override;
    void OnDestroy() override;
    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void VisitFields(engine::Visitor& v) override;

    // Shown when the config tables cannot be loaded.
    static constexpr const char* ConfigFailedNotice = "配置表加载失败，无法进入游戏";
    // A login the host leaves unanswered this long is given up: the player
    // is told and may press the login button again.
    static constexpr float LoginAnswerSeconds = 10.0f;
    static constexpr const char* LoginNoAnswerNotice = "登录没有回应，请再点一次登录";
    // Shown at launch when the save folder's stores cannot be written.
    static constexpr const char* UnsavedNotice = "存档无法写入，本次游戏进度不会保存";

    // The services that start when the bar is full, in order. False when the
    // start-up stopped because the config tables cannot be loaded.
    bool Init();
    void StartGame();
    void OnLoginBtClick();
    void OnLoginSuccess(const std::string& message);
    void OnLoginFail(const std::string& message);
    void PelloraRealNameSuccess();
    void EnterGame();
    void OnRealNameAuthSuccess(bool isRealNameValid, bool isAdult);
    void OnRealNameAuthFail(int32_t errCode, const std::string& errMsg);
    // The held background load of "Game".
    engine::Routine StartGameCoroutine();
    void OnGameSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);

private:
    engine::Routine Begin();
    void StartLogoAndBar();
    // Leaves the player on the splash with `notice` on the bar and in a notice.
    void StopStartup(const std::string& notice);
    // Waits for the answer to login number `attempt`.
    engine::Routine WaitLoginAnswer(int32_t attempt);
    int32_t mSceneLoadedId = 0;
    int32_t mLoginAttempts = 0;
};

}  // namespace game
