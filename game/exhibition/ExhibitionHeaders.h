#pragma once
// The widgets that float over the hall and the mine area, under one dialog:
// each follows a scene node and grows or shrinks with the camera zoom.

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/HeaderDlg.h"

namespace engine {
class Button;
class Camera;
class Text;
class Transform;
}  // namespace engine

namespace game {

enum class EExhibitionHeader : int32_t {
    Talk = 0,
    Buy = 1,
    Unlock = 2,
    AddCoin = 3,
    AddSpar = 4,
    LvUp = 5,
    LockIng = 6,
};

class BaseExhibitionHerder : public engine::Behaviour {
public:
    // Set by some widgets; nothing reads it.
    float offsetY = 5;
    engine::Ref<engine::Transform> partPos;
    engine::Ref<engine::Camera> uiCamera;
    // Scale while hidden and while shown; vec2 follows the zoom.
    glm::vec3 vec1{0, 0, 0};
    glm::vec3 vec2{1, 1, 1};
    bool isVisible = true;
    // Added in the canvas after projection, and in the world before it.
    glm::vec3 offectPos{0, 0, 0};
    glm::vec3 offectPosition{0, 0, 0};
    // Extra factor on the zoom scale.
    float offectSacal = 1;

    virtual void Init(engine::Transform* partPos, engine::Camera* uiCamera);
    // Ends the zoom subscription and destroys the widget.
    virtual void OnDestroyGame();
    virtual void OnInit(const std::any& data) { (void)data; }
    virtual void SetVisible(bool isVisible);

    void LateUpdate() override;
    void OnDestroy() override;
    void OnEventZoomChange(float value);

private:
    bool mZoomBound = false;
    HeaderAnchorCache mAnchor;
};

// A visitor's talk bubble: the text changes at once, the box shows after a pause.
class ShopErTalk : public BaseExhibitionHerder {
public:
    engine::Ref<engine::Text> labTips;
    engine::Ref<engine::Transform> box;
    engine::Sequence seq;

    void Awake() override;
    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void SetWord(const std::string& str, float timeInterval);
    void OnDestroyGame() override;

    // The bubble over a figure: made through the header dialog the first
    // time, shown again later. Null without the dialog or its template.
    static ShopErTalk* ShowOver(engine::Ref<ShopErTalk>& item, engine::Transform* node);
};

// The booth's "+" over an empty booth: opens the goods dialog.
class ExhibitionAddBtn : public BaseExhibitionHerder {
public:
    int32_t index = 0;

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void OnInit(const std::any& data) override;
    void SetVisible(bool isVisible) override;
    void OnClick();
};

// The lock over a booth whose counter is not built; index is the counter id.
class ExhibitionUnlockBtn : public BaseExhibitionHerder {
public:
    int32_t index = 0;
    engine::Ref<engine::Button> Btn;

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void OnInit(const std::any& data) override;
    std::string UnlockCondition();
    void OnBtnClick();
    // Gives way to the "+" once the counter stands.
    void OnClick();
};

// Deactivated at creation and never shown again: its click never fires.
class ExhibitionLvUpBtn : public BaseExhibitionHerder {
public:
    int32_t id = 0;
    int32_t index = 0;
    std::vector<int32_t> arr;
    std::any data;

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void OnInit(const std::any& data) override;
};

// A select button that removes itself when pressed; nothing creates it.
class ExhibitioSelectBtn : public BaseExhibitionHerder {
public:
    int32_t index = 0;

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void OnInit(const std::any& data) override;
    void OnClick() { OnDestroyGame(); }
};

class ExhibitionHeaderDlg : public BaseLayer {
public:
    engine::Ref<engine::Camera> uiCamera;

    static std::string TemplatePath(EExhibitionHeader type);
    // Null when the kind has no template.
    BaseExhibitionHerder* CreateItem(engine::Transform* tr, EExhibitionHeader type);
    // Any widget class from any template; null when the template is missing
    // or holds no T.
    template <class T>
    T* AddItem(const std::string& path, engine::Transform* tr) {
        return dynamic_cast<T*>(CreateFrom(path, tr));
    }
    // Hides the booth's level-up dialog.
    void OnClose();
    void OnShow(const std::any& obj) override;
    void Init();

private:
    BaseExhibitionHerder* CreateFrom(const std::string& path, engine::Transform* tr);
};

}  // namespace game
