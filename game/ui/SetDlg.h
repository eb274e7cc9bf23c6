#pragma once
// The settings dialog: music, sound effects and a vibration switch, and the
// exchange codes, each redeemed once per device. Five presses on the dark
// background show the device id and the test button, only while the setting
// "debug_tools" is true.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SetDlg : public BaseLayer {
public:
    static constexpr const char* DebugToolsSetting = "debug_tools";

    engine::Ref<engine::Transform> musicToggle;
    engine::Ref<engine::Transform> effectToggle;
    engine::Ref<engine::Transform> shakeToggle;
    engine::Ref<engine::Text> dIdText;
    engine::Ref<engine::Button> gmBt;
    int32_t blackBgClickCount = 0;
    bool isShakeOn = false;
    std::shared_ptr<ExchangeCodeConfigDatabase> configDatabase;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;

    // Redeems one code: an exact match of a row's code, once per device.
    void CheckExchangeCode(const std::string& inputStr);
    // Shows the switch's "On" child when isOn, else its "Off" child.
    static void UpdateToggle(engine::Transform* toggle, bool isOn);

    void OnMusicToggle();
    void OnEffectToggle();
    void OnShakeToggle();
    void OnBlackBgClick();
    void OnCloseBtClick();
    void OnGMBtClick();
    void OnExchangeBtClick();
};

}  // namespace game
