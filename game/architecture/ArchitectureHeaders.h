#pragma once
// The world-space widgets over an architecture: build progress with its
// speed-up button, the completion button, the production counter with its
// collect button, and the flying cost tip; and three kept for a build
// confirmation, a selection and a plain collect, which the game does not
// show today.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class BaseArchitecture;

class BaseHeader : public engine::Behaviour {
public:
    engine::Ref<BaseArchitecture> architecture;

    virtual void Init(BaseArchitecture*) {}
};

class WorkHeader : public BaseHeader {
public:
    engine::Ref<engine::Button> quickBtn;
    engine::Ref<engine::Image> fillImg;
    engine::Ref<engine::Text> showText;
    engine::Ref<engine::Image> upLevelStageImg;
    engine::Ref<engine::Image> buildStageImg;

    void Init(BaseArchitecture* owner) override;
    // Progress 0..1, the seconds left and the architecture's level.
    void UpdateFillImg(float val, float sed, int32_t level);
    void HideSelf();
    void OnQuickBtn();
};

class CompleteHeader : public BaseHeader {
public:
    engine::Ref<engine::Button> btn;

    void Init(BaseArchitecture* owner) override;
    void Start() override;
    void OnCompleteBtn();
    void RemoveSelf();
};

class ProductHeader : public BaseHeader {
public:
    engine::Ref<engine::Image> fillImg;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> redDot;
    engine::Ref<engine::Button> collectBtn;
    engine::Ref<engine::GameObject> originTip;
    engine::Ref<engine::Image> originImg;
    engine::Ref<engine::Text> originText;
    glm::vec3 originTipPos{0, 0, 0};

    void Init(BaseArchitecture* owner) override;
    void UpdateFillImg(float val);
    void CutResImg();
    void RemoveSelf();
    void OnCollect();
    void OnDisable() override;
};

class OriginTipHeader : public BaseHeader {
public:
    engine::Ref<engine::GameObject> originTip;
    engine::Ref<engine::Image> originImg;
    engine::Ref<engine::Text> originText;
    glm::vec3 originTipPos{0, 0, 0};

    void Init(BaseArchitecture* owner) override;
    // The cost just paid flies up and fades.
    void TipMove();
};

class MakeWorkHeader : public BaseHeader {};

// Confirms a build: "AffirmBtn" raises "EventBuildStart" unless a build runs.
class BuildHeader : public BaseHeader {
public:
    engine::Ref<engine::Button> affirmBtn;
    engine::Ref<engine::Button> cancelBtn;

    void Init(BaseArchitecture* owner) override;
    void OnAffirmBtn();
    void OnCancelBtn();
};

// "UpLevelBtn" opens the upgrade dialog; the other two only close it.
class SelectHeader : public BaseHeader {
public:
    engine::Ref<engine::Button> detailsBtn;
    engine::Ref<engine::Button> upLevelBtn;
    engine::Ref<engine::Button> productBtn;

    void Init(BaseArchitecture* owner) override;
    void OnUpLevelBtn();
};

// Its button closes it and collects the architecture's units.
class CollectHeader : public BaseHeader {
public:
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Button> button;

    void Init(BaseArchitecture* owner) override;
    void OnCollect();
};

}  // namespace game
