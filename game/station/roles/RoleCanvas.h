#pragma once
// The world-space canvases that travel with the roles: the health bar that
// turns to the camera, the spaceman's head canvas with one head item at a
// time, the state icon over a spaceman, and a few small scene components.

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Contacts.h"
#include "game/ui/HeaderDlg.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseCanvas : public engine::Behaviour {
public:
    engine::Ref<engine::Image> bloodFillImg;
    engine::Ref<engine::Camera> mainCamera;
    bool isInit = false;

    void Update() override;
    virtual void Init();
    void HideBlood();
    void SetGreenBlood();
    void UpdateBlood(float curBlood, float totalBlood);

    void VisitFields(engine::Visitor& v) override;

private:
    TurnStamp mTurned;
};

// Lower is more urgent.
enum class RoleHeadInfoEnum : int32_t { Blood = 0, Info = 1, Stamina = 2, Talk = 3, None = 4 };

class RoleCanvas : public BaseCanvas {
public:
    engine::Ref<engine::Text> talkLabel;
    float talkTime = 10;
    bool isShowTalking = false;
    bool isRoleIdle = false;
    engine::Ref<engine::GameObject> staminaGo;
    engine::Ref<engine::Text> staminaText;
    engine::Ref<engine::Text> infoText;
    RoleHeadInfoEnum curHeadInfoEnum = RoleHeadInfoEnum::None;

    void Init() override;
    void Update() override;

    // Blood: {float current, int full}; Info: {text}; Stamina: {int, int}; Talk: {}.
    void ShowHeadInfo(RoleHeadInfoEnum headInfoEnum, const std::vector<std::any>& tempParams = {});
    void HideHeadInfo(RoleHeadInfoEnum headInfoEnum);
    void HideAllHeadInfo();

    void ShowTalk();
    void HideTalk();
    void ShowStamina(int32_t curStamina, int32_t totalStamina);
    void ShowInfo(const std::string& info);
    void HideStamina();
    void HideInfo();

    void VisitFields(engine::Visitor& v) override;

private:
    engine::Transform* Bubble() const;
};

// The state icon over one spaceman, from the header layer.
class SpacemanHeader {
public:
    engine::Ref<HeaderDlg> headerDlg;
    engine::Ref<engine::Transform> headerPos;
    engine::Ref<engine::GameObject> headerIcon;
    HeaderState curHeaderState = HeaderState::None;

    void Init(engine::Transform* header);
    void ShowHeaderIcon(HeaderState headerState, float time);
    void HideHeaderIcon();
};

// The appear animation of the spaceman preview models.
class SpacemanAppear : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> gasList;
    engine::Ref<engine::GameObject> starParticle;

    void Awake() override;
    void OnDestroy() override;
    void OnAnimStart(engine::GameObject* obj, std::string anim);
    void OnAnimEvent(engine::GameObject* obj, std::string anim);
    void OnAnimComplete(engine::GameObject* obj, std::string anim);

private:
    bool subscribed = false;
};

// A portal effect shown when a spaceman passes.
class PassDoor : public engine::Behaviour, public engine::ITriggerHandler {
public:
    engine::Ref<engine::Transform> passEffect;

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::Visitor& v) override;
};

// Debug: shows the exhibition's visitor count.
class PersonTest : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
    void OnTestUikey(int32_t count);

private:
    bool subscribed = false;
};

class PlayerDlg : public engine::Behaviour {};
class PlayerGrid : public engine::Behaviour {};
class HasEnterecTrigget : public engine::Behaviour {};

}  // namespace game
