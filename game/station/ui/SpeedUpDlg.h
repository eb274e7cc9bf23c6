#pragma once
// The one dialog that shortens any running countdown: the remaining time and
// its price in wallet diamonds, paid with diamonds or a rewarded ad (a daily
// allowance). What the speed-up does is the caller's action alone.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct SpeedUpDlgParams {
    // Full length of the countdown, in seconds.
    float totalTime = 0;
    // Time still to run; the dialog counts it down here.
    float remainTime = 0;
    // Run when the speed-up is granted.
    Action speedUpCallBack;
    std::string titleName;
    bool isRoleRect = false;
    // A making seat's countdown (its own ad unit).
    bool isMakeGoods = false;
};

class SpeedUpDlg : public BaseLayer {
public:
    // Seconds the ad button stays locked after a request.
    static constexpr float kRetrySeconds = 5;
    // Above this remaining time the ad only halves the wait.
    static constexpr float kFinishNowSeconds = 1800;

    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> fillImg;
    engine::Ref<engine::Text> diamondText;
    std::optional<SpeedUpDlgParams> dlgParams;
    bool isShow = false;
    float timer = 0;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Transform> guide;
    engine::Ref<engine::Text> commonText;
    engine::Ref<engine::Text> advText;
    engine::Ref<engine::Text> advCountTex;
    engine::Ref<engine::Transform> immediatelyBt;
    engine::Ref<engine::Text> immediatelyText;
    bool isClick = false;
    float recodeTime = 0;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;
    void Update() override;

    // Whole minutes and seconds of the rounded time, "62:05" for 3725.4 s.
    static std::string ConvertToTimeStr(float timeNum);
    void UpdateFillImg();
    static std::string GetAdId(const SpeedUpDlgParams& params);
    static std::string GetAdIdStr(const SpeedUpDlgParams& params);

    void OnContinueBtClick();
    void OnImmediatelyBtClick();
    void OnCloseBt();
    void OnGuideBtn2();

private:
    // One of the three tutorial sub-steps that replace the ad by a free guide button.
    static bool InGuideStep();
    void RefreshTexts();
    // Runs the caller's action and hides; the record may go with the hide.
    void Grant();
};

}  // namespace game
