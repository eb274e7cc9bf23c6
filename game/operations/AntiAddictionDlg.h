#pragma once
// The dialog of the anti-addiction flow: the real-name form (a name and an
// 18-character identity number, checked here first, then by the service)
// and the health tip that tells a player under 18 when the game may next be
// played.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/DateTime.h"
#include "game/operations/AntiAddictionManager.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace game {

class AntiAddictionDlg : public BaseLayer {
public:
    static constexpr const char* kHealthTipHead =
        "【健康系统】您今日的游戏时间已经很长了，根据健康系统规则，您在一段时间内无法登录游戏。您下次可登录的时间为";
    static constexpr const char* kHealthTipTail = "日20时0分，请合理安排游戏时间。";

    engine::Ref<engine::GameObject> authenticationPanel;
    engine::Ref<engine::GameObject> inputPanel;
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::InputField> nameInput;
    engine::Ref<engine::InputField> numInput;
    engine::Ref<engine::Button> authenticationBt;
    engine::Ref<engine::GameObject> healthTipPanel;
    engine::Ref<engine::Text> healthExplainText;
    AntiAddictionDlgEnum dlgEnum = AntiAddictionDlgEnum::Authentication;

    void InitProperty() override;
    // The parameter is an AntiAddictionDlgEnum; anything else closes the dialog.
    void OnShow(const std::any& obj) override;

    void OnAuthenticationBtClick();
    void OnStartGameBtClick();
    void OnConfirmBtClick();
    // The answer of the real-name check.
    void OnAuthenticationAnswer(bool success, const std::string& message);

    // The local check of an 18-character resident identity number.
    static bool IsIdentityRight(const std::string& id);
    // Adult on `now`: born (characters 7 to 14, "yyyyMMdd") 18 years before or earlier.
    static bool IsAdult(const std::string& id, const DateTime& now);
    static std::string HealthTipText(const DateTime& day);

private:
    void ShowAuthentication();
    void ShowHealthTip();
    engine::Routine SearchOpenDay(DateTime day);
};

}  // namespace game
