#pragma once
// The blueprint dialogs: the celebration of a blueprint just unlocked, and
// the details of one blueprint with its star bonuses and the sale of the
// next star for paper chips.

#include <any>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Animator;
class Button;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct GoodsConfigData;

class GetPaperLayer : public BaseLayer {
public:
    // The collect button comes in this long after the show.
    static constexpr float ButtonDelay = 0.8f;

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Animator> canvasAnimator;
    engine::Ref<engine::Button> getBt;

    void InitProperty() override;
    // The argument is the goods id (int).
    void OnShow(const std::any& obj) override;
    void OnGetBtClick();

private:
    engine::Sequence mButtonAni;
    void StartButtonAni();
};

// One star bonus of the details dialog's list.
class PromoteItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgComplete;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgCost;
    engine::Ref<engine::Text> labTips;
    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Text> labCost;
    engine::Ref<engine::Transform> upArrow;
    bool isInit = false;

    void Show(const GoodsConfigData& data, int32_t incomeIdx, bool isComplete);
    static engine::Color GetAlphaColor(bool isComplete);

private:
    void Init();
};

class PaperDetailsDig : public BaseLayer {
public:
    engine::Ref<engine::Text> labTitle;
    engine::Ref<engine::Text> labDesc;
    engine::Ref<engine::Button> btnLvUp;
    engine::Ref<engine::Text> labTime;
    engine::Ref<engine::Text> labSize;
    engine::Ref<engine::Text> labPrice;
    engine::Ref<engine::Image> imgFlag;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> labFlag;
    engine::Ref<engine::Transform> promoteContent;
    engine::Ref<engine::Transform> starsBox;
    engine::Ref<engine::Image> imgCost;
    engine::Ref<engine::Text> labCost;
    engine::Ref<engine::Transform> resContent;
    engine::Ref<engine::ParticleSystem> starUpEffect;
    std::shared_ptr<GoodsConfigData> configData;
    int32_t mStarNum = 0;

    void InitProperty() override;
    // The argument is the goods id (int).
    void OnShow(const std::any& obj) override;
    void Refresh();
    void OnLvUpClick();
};

}  // namespace game
