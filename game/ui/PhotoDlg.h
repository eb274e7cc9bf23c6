#pragma once
// The photo mode: the dialog pauses the game and centres the camera on the
// point under the screen centre; SelectCenter lets the player re-centre on
// tapped objects while it is on. The game clock stands still meanwhile, so
// the dialog's own slides run in unscaled time.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class PhotoDlg : public BaseLayer {
public:
    engine::Ref<engine::Image> filterImg;
    engine::Ref<engine::Button> photoBt;
    engine::Ref<engine::Button> saveBt;
    engine::Ref<engine::RectTransform> bg;
    glm::vec2 showPos{0, 50};
    glm::vec2 hidePos{0, -150};
    glm::vec2 btShowPos{0, 50};
    glm::vec2 btHidePos{0, -200};
    bool isFilter = false;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnFilterBtClick();
    void OnPhotoBtClick();
    void OnSaveBtClick();
    void OnCloseBtClick();
    void VisitFields(engine::Visitor& v) override;

private:
    void Bind(engine::Button* button, void (PhotoDlg::*handler)());
    void SwapButtons(bool showSave);
};

// On a selectable scene object: a tap on it in photo mode centres the view on it.
class SelectCenter : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    glm::vec3 lastMousePosition{0.0f};

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// The main screen's photo button: leaves the main screen for the photo mode.
class PhotoButton : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game
