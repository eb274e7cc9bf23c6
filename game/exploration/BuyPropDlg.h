#pragma once
// Buying one exploration prop for diamonds of the goods store, from a prop
// cell that holds none; the bought prop is chosen for the run, or picked for
// the end of the pause when the cell was the pause dialog's.

#include <any>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/config/ExplorationRows.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct BuyPropDlgParams {
    int32_t propId = 0;
    bool isInPauseDlg = false;
};

// The dialog's own top bar: the goods store's metal, food and diamonds, the
// map's stars and the chapter name.
class BuyPropTopUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> metalText;
    engine::Ref<engine::Text> foodText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::Text> chapterText;
    glm::vec2 topShowPos{0, -50};
    glm::vec2 topHidePos{0, 100};

    void Init();
    void Show();
    void UpdateMetalText();
    void UpdateFoodText();
    void UpdateDiamondText();
    void UpdateStar();
    void UpdateChapterText();
    void OnReturnBtClick();
    void PlayEnterAni(float duration);
    void PlayExitAni(float duration);
    void OnDestroy() override;

private:
    bool mBound = false;
};

class BuyPropDlg : public BaseLayer {
public:
    engine::Ref<BuyPropTopUI> topUI;
    engine::Ref<engine::GameObject> buyPanel;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> effectText;
    engine::Ref<engine::Text> describeText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::GameObject> getPanel;
    std::shared_ptr<PropConfigData> data;
    int32_t buyCount = 1;
    BuyPropDlgParams dlgParams;

    void InitProperty() override;
    // Another argument than the parameters keeps the prop of the last showing.
    void OnShow(const std::any& obj) override;
    void UpdateBuyPanel();
    void UpdateIcon();
    void UpdateEffectText();
    void UpdateDescribeText();
    void UpdateDiamondText();
    void ShowGetPanel();
    void OnCloseBtClick();
    void OnBuyBtClick();
    void OnOKBtClick();
    // "飞船攻击力提升20%" for an attack row of 0.2; empty for an unknown effect.
    static std::string DescribeText(const PropConfigData& row);
};

}  // namespace game
