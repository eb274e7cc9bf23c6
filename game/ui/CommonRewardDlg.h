#pragma once
// The reward list, one reward at a time with a pop-in, a ribbon and "Win";
// the get button steps through it, and its last press credits the list once
// and hides the dialog.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GoodsInfo.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CommonRewardDlg : public BaseLayer {
public:
    static constexpr const char* FirstGetKey = "Key_Is_First_Get_Reward";

    // Icons of metal, diamonds, energy and food; set on the template.
    std::string metalSp, diamondSp, energySp, foodSp;
    engine::Ref<engine::Button> blackBgBt;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Button> getBt;
    engine::Ref<engine::GameObject> roleRawImg;
    engine::Ref<engine::Transform> goodsContainer;
    engine::Ref<engine::GameObject> ribbonEffect;
    int32_t showIdx = 0;
    // Goods-store entries: a GoodsType each.
    std::vector<GoodsInfo> goodsInfoArr;
    engine::Tween resImgTween, numTextTween;

    void VisitFields(engine::Visitor& v) override;
    void InitProperty() override;
    // The parameter is a std::vector<GoodsInfo>; anything else shows nothing.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void OnGetBtClick();

private:
    void HideAll();
    void ShowReward(const GoodsInfo& reward);
    void ShowRes(const std::string& icon, int32_t count);
};

// The dimming shown while the camera moves into or out of a close look.
class MaskLayer : public BaseLayer {};
// Opened by no code of the game.
class AchievementDlg : public BaseLayer {
public:
    void InitProperty() override;
};
class NightDlg : public BaseLayer {};

// Destroys its own object; for binding to a control or an animation event.
class ToggleDes : public engine::Behaviour {
public:
    void DesSelf();
};

struct ShowPanelInfo {
    enum class ButtonInfo : int32_t { Working = 0, Show = 1, Close = 2 };
    int32_t type = 0;
    ButtonInfo buttonInfo = ButtonInfo::Working;
};

// The dialogs that come up one after another at start; nothing uses it yet.
class ShowDigIndexControl {
public:
    static ShowDigIndexControl& Instance();
    std::vector<engine::Ref<BaseLayer>> mBaseLyers;
    int32_t ShowIndex = 0;
    bool isInit = false;
    void ShowPanel() {}
};

class MenuItemExtend {};

}  // namespace game
