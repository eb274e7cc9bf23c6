/*
 * Runs the real-name form and the health tip as panels of one dialog. OnShow picks the panel from
 * its argument. A number that passes the local check goes to AntiAddictionManager, whose answer
 * comes back through OnAuthenticationAnswer and either opens the success panel or frees the button
 * for another try. From the success panel the game starts, or the health tip opens when a player
 * under age comes outside the playing hour. The health tip looks for the next open day by asking
 * about one day after another.
 */
#include "game/operations/AntiAddictionDlg.h"

#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/SplashLayer.h"
#include "game/core/TimeManager.h"
#include "game/core/AppData.h"
#include "game/operations/AntiAddictionUtil.h"
#include "game/operations/RecodeTimeManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(AntiAddictionDlg);

namespace {

// Gives an empty reference when the root, the path or the component is missing, so users of the
// result test it before use. A GameObject is not a component and needs its own branch.
template <class T>
engine::Ref<T> Part(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t) return {};
    if constexpr (std::is_same_v<T, engine::GameObject>) return engine::Ref<T>(t->gameObject());
    else return engine::Ref<T>(t->gameObject()->GetComponent<T>());
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.get()) g->SetActive(active);
}

// Digits only, as a 64-bit integer.
std::optional<int64_t> ReadInteger(const std::string& s) {
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the loop needs no overflow test.
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Reads the eight characters from offset 6, so a number that begins 11010120060310 gives 10 March
// 2006. A text too short to hold them gives none.
std::optional<DateTime> BirthDate(const std::string& id) {
    if (id.size() < 14) return std::nullopt;
    return DateTime::ParseExact(id.substr(6, 8), "yyyyMMdd");
}

}  // namespace

void AntiAddictionDlg::InitProperty() {
    engine::Transform* root = transform();
    authenticationPanel = Part<engine::GameObject>(root, "PanelBg/Authentication");
    inputPanel = Part<engine::GameObject>(root, "PanelBg/Authentication/Input");
    successPanel = Part<engine::GameObject>(root, "PanelBg/Authentication/Success");
    nameInput = Part<engine::InputField>(root, "PanelBg/Authentication/Input/NameInput");
    numInput = Part<engine::InputField>(root, "PanelBg/Authentication/Input/NumInput");
    authenticationBt = Part<engine::Button>(root, "PanelBg/Authentication/Input/AuthenticationBt");
    healthTipPanel = Part<engine::GameObject>(root, "PanelBg/HealthTip");
    healthExplainText = Part<engine::Text>(root, "PanelBg/HealthTip/ExplainText");
    // A button that is not found is skipped, and the rest of the dialog still works.
    auto bind = [this, root](const std::string& path, void (AntiAddictionDlg::*handler)()) {
        if (engine::Button* bt = Part<engine::Button>(root, path).get())
            bt->onClick().AddListener(this, [this, handler] { (this->*handler)(); });
    };
    bind("PanelBg/Authentication/Input/AuthenticationBt", &AntiAddictionDlg::OnAuthenticationBtClick);
    bind("PanelBg/Authentication/Success/StartGameBt", &AntiAddictionDlg::OnStartGameBtClick);
    bind("PanelBg/HealthTip/ConfirmBt", &AntiAddictionDlg::OnConfirmBtClick);
}

void AntiAddictionDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    const auto* kind = std::any_cast<AntiAddictionDlgEnum>(&obj);
    if (!kind) {
        gameObject()->SetActive(false);
        return;
    }
    dlgEnum = *kind;
    // Showing the dialog ends one measured span and begins the next, for the form and the health
    // tip alike. A successful answer ends the second span in turn.
    RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_StartGameToRealName, false);
    RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_PopupRealNameToPass, true);
    if (dlgEnum == AntiAddictionDlgEnum::HealthTip) ShowHealthTip();
    else ShowAuthentication();
}

void AntiAddictionDlg::ShowAuthentication() {
    GameMgr::Instance()->DoUserBehaviourStatistics("弹出实名认证");
    SetActive(authenticationPanel, true);
    SetActive(inputPanel, true);
    SetActive(healthTipPanel, false);
    SetActive(successPanel, false);
    if (engine::InputField* f = nameInput.get()) f->SetText("");
    if (engine::InputField* f = numInput.get()) f->SetText("");
    GameMgr::Instance()->DoAuthenticationStatistics("进入实名用户数");
}

void AntiAddictionDlg::OnAuthenticationBtClick() {
    SoundManager::Instance()->Play("Button");
    const std::string num = numInput ? numInput->text() : "";
    // A number that fails here costs no request: the player gets the notice and the form stays
    // usable.
    if (!IsIdentityRight(num)) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("身份证错误，请重新输入"));
        return;
    }
    // The answer comes after a network wait in which the dialog may have gone, so the callback
    // tests this reference before it uses the dialog.
    engine::Ref<AntiAddictionDlg> self(this);
    AuthenticationParams params{nameInput ? nameInput->text() : "", num,
                                Callback<void(bool, std::string)>([self](bool success, std::string message) {
                                    if (self) self->OnAuthenticationAnswer(success, message);
                                })};
    CoroutineManager::Instance()->ExecuteOnce(AntiAddictionManager::Instance()->Authentication(std::move(params)));
    // The disabled button keeps a second request from starting while one is under way; a failed
    // answer enables it again.
    if (engine::Button* bt = authenticationBt.get()) bt->SetInteractable(false);
    UIManager::Instance()->ShowLayer<WaitDlg>(std::string("网络连接中..."));
}

void AntiAddictionDlg::OnAuthenticationAnswer(bool success, const std::string& message) {
    if (success) {
        // The age is taken from the number field as it stands when the answer arrives, and from
        // network time, not the device's clock. The result travels with the success event.
        const bool adult = IsAdult(numInput ? numInput->text() : "", TimeManager::Instance()->CurNetTime());
        GameMgr::Instance()->DoAuthenticationStatistics("通过用户数");
        SetActive(inputPanel, false);
        SetActive(successPanel, true);
        EventManager::Instance()->TriggerEvent("RealNameAuthSuccess", false, adult);
        RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_PopupRealNameToPass, false);
        RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_RealNameToStartGuide, true);
        GameMgr::Instance()->UpdateDiamond(20);
    } else {
        if (engine::Button* bt = authenticationBt.get()) bt->SetInteractable(true);
        EventManager::Instance()->TriggerEvent("RealNameAuthFail", int32_t{0}, message);
        GameMgr::Instance()->DoAuthenticationStatistics("未通过用户数");
    }
    // Also when the waiting dialog's template is still loading: that cancels its show.
    UIManager::Instance()->HideLayer<WaitDlg>();
}

void AntiAddictionDlg::OnStartGameBtClick() {
    SoundManager::Instance()->Play("Button");
    // The adult flag is read from AppData, which this dialog does not write; its own finding
    // leaves only through the success event.
    if (AppData::Instance()->isAdult || AntiAddictionManager::Instance()->IsOpenGameTime()) {
        // The start is handed over as the hide callback, so the splash screen's routine is not
        // launched directly from the click.
        UIManager::Instance()->HideLayer<AntiAddictionDlg>([] {
            SplashLayer* splash = UIManager::Instance()->GetLayer<SplashLayer>();
            if (splash) CoroutineManager::Instance()->ExecuteOnce(splash->StartGameCoroutine());
        });
        return;
    }
    ShowHealthTip();
}

void AntiAddictionDlg::ShowHealthTip() {
    SetActive(healthTipPanel, true);
    SetActive(authenticationPanel, false);
    const DateTime now = TimeManager::Instance()->CurNetTime();
    // Before 20:00 today's playing hour may still come, so the search starts today; from 20:00 on
    // it starts tomorrow. At 19:59 on the 3rd it begins with the 3rd, at 20:05 with the 4th.
    const DateTime first = now.Hour() < 20 ? now.Date() : now.Date().AddDays(1);
    StartCoroutine(SearchOpenDay(first));
}

engine::Routine AntiAddictionDlg::SearchOpenDay(DateTime day) {
    // A Friday always counts, so this ends within seven days.
    for (;;) {
        bool holiday = false;
        // The callback writes to a local of this coroutine by reference. That holds because the
        // local lives in the coroutine's frame, which stays suspended at the yield while the
        // question runs. Without an answer the day counts as closed.
        engine::Routine ask = AntiAddictionUtil::IsHoliday(day, Callback<void(bool)>([&holiday](bool h) { holiday = h; }));
        co_yield std::move(ask);
        if (holiday) break;
        day = day.AddDays(1);
    }
    if (engine::Text* text = healthExplainText.get()) text->SetText(HealthTipText(day));
}

std::string AntiAddictionDlg::HealthTipText(const DateTime& day) {
    // Month and day carry no leading zero, as in 2024/5/3, and the tail supplies the hour.
    return std::string(kHealthTipHead) + day.ToString("yyyy/M/d") + kHealthTipTail;
}

void AntiAddictionDlg::OnConfirmBtClick() {
    SoundManager::Instance()->Play("Button");
    engine::Application::Quit();
}

// The order of the tests matters: the length test makes the fixed offsets valid, and the digit
// test lets the checksum subtract '0' from the first 17 characters.
bool AntiAddictionDlg::IsIdentityRight(const std::string& id) {
    if (id.size() != 18) return false;
    const auto head = ReadInteger(id.substr(0, 17));
    // The lower bound is the smallest 17-digit number, so a leading zero is refused.
    if (!head || *head < 10'000'000'000'000'000) return false;
    // The first 17 characters are known to be digits by now, so this can only admit an x in last
    // place.
    std::string zeroed = id;
    for (char& c : zeroed)
        if (c == 'x' || c == 'X') c = '0';
    if (!ReadInteger(zeroed)) return false;
    // The x between the codes keeps a search from matching across two neighbours: with 45 and 54
    // run together, the unlisted 55 would be found.
    static const std::string kProvinces =
        "11x22x35x44x53x12x23x36x45x54x13x31x37x46x61x14x32x41x50x62x15x33x42x51x63x21x34x43x52x64x65x71x81x82x91";
    if (kProvinces.find(id.substr(0, 2)) == std::string::npos) return false;
    if (!DateTime::ParseExact(id.substr(6, 4) + "-" + id.substr(10, 2) + "-" + id.substr(12, 2), "yyyy-MM-dd"))
        return false;
    static const int32_t kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char kCheck[11] = {'1', '0', 'x', '9', '8', '7', '6', '5', '4', '3', '2'};
    int32_t sum = 0;
    // Each digit is multiplied by the weight of its place, and the sum's remainder by 11 picks the
    // expected last character. A sum of 167 leaves 2, which asks for x.
    for (int i = 0; i < 17; ++i) sum += (id[i] - '0') * kWeights[i];
    // The table holds a small x, so a capital one is lowered before the comparison.
    const char last = id[17] == 'X' ? 'x' : id[17];
    return kCheck[sum % 11] == last;
}

// Counts from midnight of the 18th birthday: someone born on 10 March 2006 is adult from the start
// of 10 March 2024. An unreadable birth date counts as under age.
bool AntiAddictionDlg::IsAdult(const std::string& id, const DateTime& now) {
    const auto birth = BirthDate(id);
    if (!birth) return false;
    const int32_t year = birth->Year() + 18;
    // Born on 29 February: of age on 28 February in a common year.
    const int32_t day = std::min(birth->Day(), DateTime::DaysInMonth(year, birth->Month()));
    return now >= DateTime(year, birth->Month(), day);
}

}  // namespace game
