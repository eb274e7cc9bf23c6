#pragma once
// The wait spinner, the loading screen with its tips, and the small tip box
// of resource shortages and events.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A spinner with a line of text; its caller hides it.
class WaitDlg : public BaseLayer {
public:
    engine::Ref<engine::Image> circleImg;
    engine::Ref<engine::Text> tipText;
    bool isShow = false;

    void InitProperty() override;
    // The parameter is the text under the spinner; anything else leaves it empty.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    // Turns the spinner by -3 degrees a frame.
    void Update() override;
};

// One random gameplay tip of eight.
class LoadTip : public engine::Behaviour {
public:
    std::map<int32_t, std::string> tipDic;
    engine::Ref<engine::Text> tipText;
    bool isInit = false;

    void ShowTip();
};

// The loading screen around a scene change, with a percentage counter.
class LoadDlg : public BaseLayer {
public:
    engine::Ref<engine::Image> back;
    engine::Ref<engine::Text> loadSliderText;
    float tempTime = 0;
    engine::Ref<LoadTip> tip;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    // Fades in over 0.2 s, runs `startHandler`, counts to 100% over
    // loadTime - 0.2 s, then fades out and hides itself and runs
    // `overHandler`: loadTime + 0.4 s in all.
    void Load(float loadTime, Action startHandler, Action overHandler);

private:
    // The counter over aniTime, then the fade-out and the hide.
    void Count(float aniTime, Action overHandler);
    static engine::Routine FinishLoad(engine::Ref<LoadDlg> self, Action overHandler);
};

// An empty component on the tip box's template.
class LackTip : public engine::Behaviour {};

class LittleTipDlg : public BaseLayer {
public:
    struct LittleTipArgs {
        std::string title = "提示";
        std::string content;
        std::string getBtnText = "现在就去";
        std::function<void(bool)> callBack;
        bool isFood = false;
        bool isShip = false;
        bool isQuestion = false;
        bool isGalaxy = false;
        bool isCrop = false;
    };

    engine::Ref<engine::Transform> lackTip;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> getBtnText;
    engine::Ref<engine::Text> descText;
    LittleTipArgs args;
    bool isFood = false;
    bool isShip = false;
    bool isQuestion = false;
    bool isGalaxy = false;
    bool isCrop = false;
    // Shown for a metal shortage.
    bool isMetal = false;

    void InitProperty() override;
    // A GoodsType (a shortage) or LittleTipArgs; anything else shows the defaults.
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnCloseBtClick();
    void OnGoBtClick();

private:
    void Apply(const LittleTipArgs& tipArgs);
};

}  // namespace game
