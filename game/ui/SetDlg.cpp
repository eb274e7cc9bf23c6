/*
 * Runs the switches, the hidden test tools and the code redemption of the settings dialog.
 * InitProperty finds the widgets and wires each button path to a handler; OnShow then brings the
 * switches to the current state and hides the test tools again. Music and effect states live in
 * SoundManager, the vibration state in this object, and UpdateToggle draws all three. A code goes
 * from OnExchangeBtClick to CheckExchangeCode, which looks it up in the config table, checks the
 * device's Preferences and hands the rewards to UserCtrl.
 */
#include "game/ui/SetDlg.h"

#include <optional>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/App.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/operations/SDKControl.h"
#include "game/ui/Extend.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SetDlg);

namespace {

engine::Button* ButtonAt(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void SetDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    musicToggle = engine::Ref<engine::Transform>(root->Find("Panel/MusicToggle"));
    effectToggle = engine::Ref<engine::Transform>(root->Find("Panel/EffectToggle"));
    shakeToggle = engine::Ref<engine::Transform>(root->Find("Panel/ShakeToggle"));
    if (engine::Transform* t = root->Find("BlackBg/DIdText"))
        dIdText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    gmBt = engine::Ref<engine::Button>(ButtonAt(root, "BlackBg/GMBt"));
    // The handler pointer is copied into the listener, because this lambda's own parameters are
    // gone by the time a click comes. A path without a Button is skipped.
    auto bind = [&](const char* path, void (SetDlg::*handler)()) {
        if (engine::Button* b = ButtonAt(root, path)) b->onClick().AddListener(this, [this, handler] { (this->*handler)(); });
    };
    bind("Panel/MusicToggle", &SetDlg::OnMusicToggle);
    bind("Panel/EffectToggle", &SetDlg::OnEffectToggle);
    bind("Panel/ShakeToggle", &SetDlg::OnShakeToggle);
    bind("BlackBg", &SetDlg::OnBlackBgClick);
    bind("Panel/CloseBt", &SetDlg::OnCloseBtClick);
    bind("BlackBg/GMBt", &SetDlg::OnGMBtClick);
    bind("Panel/ExchangeBt", &SetDlg::OnExchangeBtClick);
}

void SetDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    SoundManager* sound = SoundManager::Instance();
    sound->Play("ShowWindow");
    UpdateToggle(musicToggle.get(), sound->IsMusicOn());
    UpdateToggle(effectToggle.get(), sound->IsEffectOn());
    UpdateToggle(shakeToggle.get(), isShakeOn);
    blackBgClickCount = 0;
    if (dIdText) dIdText->gameObject()->SetActive(false);
    if (gmBt) gmBt->gameObject()->SetActive(false);
}

float SetDlg::ShowAni() {
    StartCoroutine(Extend::OpenAni(transform()));
    return 1;
}

float SetDlg::HideAni() {
    StartCoroutine(Extend::CloseAni(transform()));
    // UIManager::HideLayer waits this long before it runs its callback or shows the next queued
    // dialog, so a longer closing animation needs a larger value here.
    return 0.5f;
}

void SetDlg::UpdateToggle(engine::Transform* toggle, bool isOn) {
    if (!toggle) return;
    if (engine::Transform* on = toggle->Find("On")) on->gameObject()->SetActive(isOn);
    if (engine::Transform* off = toggle->Find("Off")) off->gameObject()->SetActive(!isOn);
}

void SetDlg::OnMusicToggle() {
    SoundManager* sound = SoundManager::Instance();
    sound->SetIsMusicOn(!sound->IsMusicOn());
    UpdateToggle(musicToggle.get(), sound->IsMusicOn());
}

void SetDlg::OnEffectToggle() {
    SoundManager* sound = SoundManager::Instance();
    sound->SetIsEffectOn(!sound->IsEffectOn());
    UpdateToggle(effectToggle.get(), sound->IsEffectOn());
}

void SetDlg::OnShakeToggle() {
    isShakeOn = !isShakeOn;
    UpdateToggle(shakeToggle.get(), isShakeOn);
}

void SetDlg::OnBlackBgClick() {
    // Presses one to four stop here; the fifth goes on and starts the count afresh. The presses
    // have no time limit, but OnShow also resets the count.
    if (++blackBgClickCount < 5) return;
    blackBgClickCount = 0;
    // The test button grants every resource: it stays out of shipped builds.
    if (!engine::Settings::GetBool(DebugToolsSetting, false)) return;
    if (gmBt) gmBt->gameObject()->SetActive(App::Instance()->channelEnum == ChannelEnum::Product);
    if (engine::Text* text = dIdText.get()) {
        text->gameObject()->SetActive(true);
        text->SetText("DeviceId:" + SDKControl::Instance()->GetDeviceID().value_or(""));
    }
}

void SetDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<SetDlg>();
}

void SetDlg::OnGMBtClick() {
    SoundManager::Instance()->Play("Button");
    // Read again at the press, so switching the setting off takes effect even while the button is
    // still visible.
    if (!engine::Settings::GetBool(DebugToolsSetting, false)) return;
    UserData::Instance()->GMAddRes();
}

void SetDlg::OnExchangeBtClick() {
    SoundManager::Instance()->Play("Button");
    engine::Transform* field = transform()->Find("Panel/InputField");
    auto* input = field ? field->gameObject()->GetComponent<engine::InputField>() : nullptr;
    CheckExchangeCode(input ? input->text() : std::string());
}

void SetDlg::CheckExchangeCode(const std::string& inputStr) {
    // The table is loaded on first use and kept for later codes. Without a table no row can match,
    // and the player gets the same notice as for a wrong code.
    if (!configDatabase) {
        configDatabase = ConfigManager::Instance().GetDatabase<ExchangeCodeConfigDatabase>();
        if (configDatabase) configDatabase->Load();
    }
    std::shared_ptr<ExchangeCodeConfigData> row;
    if (configDatabase)
        for (const auto& r : configDatabase->GetAllDataArray())
            if (r && r->code == inputStr) {
                row = r;
                break;
            }
    UIManager* ui = UIManager::Instance();
    if (!row) {
        ui->ShowLayer<NoticeDlg>(std::string("兑换码不正确"));
        return;
    }
    const std::string key = "ExchangeCode_" + row->code;
    // 1, which is also the default for a key never written, means unused; the 0 stored below marks
    // the code as used on this device.
    if (engine::Preferences::GetInt(key, 1) != 1) {
        ui->ShowLayer<NoticeDlg>(std::string("兑换码已使用"));
        return;
    }
    engine::Transform* field = transform()->Find("Panel/InputField");
    const glm::vec3 origin = field ? field->position() : transform()->position();
    // GetRewards2D gets three parallel lists: entry i of origins and targets belongs to reward i.
    // Three rewards give three copies of the input field's position and three targets, which are
    // null when there is no wallet bar to fly to.
    std::vector<glm::vec3> origins(row->rewards.size(), origin);
    std::vector<engine::Transform*> targets;
    ResTopLayer* top = ui->GetLayer<ResTopLayer>();
    for (const auto& reward : row->rewards)
        targets.push_back(top ? top->GetResFlyTarget(static_cast<ResEnum>(reward.type)) : nullptr);
    UserCtrl::Instance()->GetRewards2D(row->rewards, origins, targets);
    // Stored only after the rewards are handed over, so an exception in GetRewards2D leaves the
    // code unused.
    engine::Preferences::SetInt(key, 0);
}

}  // namespace game
