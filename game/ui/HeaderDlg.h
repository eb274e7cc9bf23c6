#pragma once
// The overlay of world-space headers: click headers (buttons over buildings,
// customers and covers) and role-state headers (icons and countdowns over
// spacemen and machines), each made from a template per kind, pooled by kind
// and placed over its world anchor in the late phase of every frame.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

enum class HeaderState : int32_t {
    None = 0,
    Free = 1,
    BuildRun = 2,
    BuildWork = 3,
    Dizziness = 4,
    Happy = 5,
    Help = 6,
    Idle = 7,
    Maintain = 8,
    Sad = 9,
    Sleep = 10,
    Worry = 11,
    CompleteBtn = 12,
    LevelUp = 13,
    LevelUpComplete = 14,
    CollectCrop = 15,
    CountDown = 16,
    CollectRun = 17,
    CollectMachineMetal = 18,
    RepairBtn = 19,
    BeyondBtn = 20,
    CustomerBubble = 21,
    UnlockBtn = 22,
    SpecialCustomerBubble = 23,
    ResCustomerBubble = 24,
};
const char* HeaderStateName(HeaderState state);
// The kind named exactly so, or none.
std::optional<HeaderState> ParseHeaderState(const std::string& name);

// The local point of a header's parent over a world anchor: the anchor's
// position seen by the main camera, or for an anchor that is itself a UI
// element its position in the parent's space.
glm::vec2 HeaderAnchorPoint(engine::Transform* anchor, engine::Transform* parent, engine::Camera* uiCamera,
                            bool uiAnchorInParentSpace);

// HeaderAnchorPoint kept for one header: every header places itself every
// frame, mostly over still anchors under a still camera. Asked again while
// the anchor, the parent, both cameras and the canvas answer stand as they
// were, it gives the point it made last.
class HeaderAnchorCache {
public:
    glm::vec2 Point(engine::Transform* anchor, engine::Transform* parent, engine::Camera* uiCamera,
                    bool uiAnchorInParentSpace);
    // UITool::WorldPosToUIPos of the anchor's position moved by `worldOffset`,
    // in the parent's rectangle, kept the same way.
    glm::vec2 PointMoved(engine::Transform* anchor, const glm::vec3& worldOffset, engine::Transform* parent,
                         engine::Camera* uiCamera);

private:
    struct Key {
        int32_t anchor = 0, parent = 0, uiCamera = 0, mainCamera = 0;
        uint64_t anchorVersion = 0, parentVersion = 0, uiView = 0, mainView = 0;
        glm::vec3 offset{0.0f};
        bool canvasCamera = false, uiAnchorInParentSpace = false, moved = false;
        bool operator==(const Key& o) const {
            // The offset bit for bit: a moved zero's sign is kept in the point.
            return anchor == o.anchor && parent == o.parent && uiCamera == o.uiCamera && mainCamera == o.mainCamera &&
                   anchorVersion == o.anchorVersion && parentVersion == o.parentVersion && uiView == o.uiView &&
                   mainView == o.mainView && std::memcmp(&offset, &o.offset, sizeof offset) == 0 &&
                   canvasCamera == o.canvasCamera && uiAnchorInParentSpace == o.uiAnchorInParentSpace &&
                   moved == o.moved;
        }
    };
    // The key of the point as things stand now.
    Key KeyNow(engine::Transform* anchor, engine::Transform* parent, engine::Camera* uiCamera);
    Key mKey;
    bool mValid = false;
    int32_t mParentRectOf = 0;
    engine::RectTransform* mParentRect = nullptr;
    glm::vec2 mPoint{0.0f};
};

// Where a transform and the one it turns to stood after the last turn: while
// neither changed, turning again would set the same value.
class TurnStamp {
public:
    bool Unchanged(engine::Transform* self, engine::Transform* to) const;
    void Take(engine::Transform* self, engine::Transform* to);

private:
    int32_t mTo = 0;
    uint64_t mToVersion = 0, mSelfVersion = 0;
};

// A click header: runs the caller's action when pressed.
class BaseHeaderBtn : public engine::Behaviour {
public:
    HeaderState state = HeaderState::None;
    engine::Ref<engine::Transform> partPos;
    engine::Ref<engine::Camera> uiCamera;
    Action clickHandel;
    // The child "Text", written by the callers.
    engine::Ref<engine::Text> tipText;

    // The header's uniform scale at a zoom rate: 1.6 zoomed in, 0.6 out.
    static float ZoomScale(float rate);

    virtual void Init();
    void OnDestroy() override;
    void OnEnable() override;
    void LateUpdate() override;
    virtual void ClickBtInit(HeaderState tempState);
    virtual void Click();
    // Back to the pool; a district cover's button is destroyed instead.
    void RecycleSelf();
    void SetText(const std::string& value);
    void ChangeAlpha(float alphaValue);
    void OnEventZoomChange(float value);

protected:
    virtual void Place();
    void BaseClick();
    HeaderAnchorCache mAnchor;

private:
    bool mZoomBound = false;
};

// Every click kind but the level-up and the storage-full warning.
class CompleteBtn : public BaseHeaderBtn {};

// The storage-full warning: gone by itself 2 s after it is shown.
class BeyondBtn : public BaseHeaderBtn {
public:
    void ClickBtInit(HeaderState tempState) override;
    void Click() override;

protected:
    void Place() override;

private:
    engine::Routine HideLater();
};

// The level-up header, with its cost label; not held back by the tutorial.
class LevelUpBtn : public BaseHeaderBtn {
public:
    engine::Ref<engine::Text> richText;

    void Init() override;
    void Click() override;
    void SetMetalValue(int32_t value);
    void SetDiamondValue(int32_t value);

protected:
    void Place() override;
};

// A role-state header: an icon, or a countdown with a filling bar.
class StateProgress : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Transform> roleHeaderPos;
    engine::Ref<engine::Camera> uiCamera;
    Action callBack;
    float timer = 0;
    int32_t totalTime = 0;
    engine::Ref<engine::Text> numText;
    engine::Tweener fillTween;
    bool isRecycle = false;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void ReSetPos(float tempTime);
    void CompleteFillTween();
    // Drops the header for good (it does not go back to the pool).
    void KillAni();
    void BuildTimeAni(float tempTime);
    void FindNumText();

private:
    void Place();
    HeaderAnchorCache mAnchor;
};

// Turns an architecture's header anchor to the main camera once set up.
class HeaderLookCamera : public engine::Behaviour {
public:
    bool isInit = false;
    void Update() override;
    void VisitFields(engine::Visitor& v) override;

private:
    TurnStamp mTurned;
};

class HeaderDlg : public BaseLayer {
public:
    static constexpr const char* TemplateFolder = "Prefabs/UI/HeaderPrefab/";

    engine::Ref<engine::Camera> uiCamera;
    // Set when the layer is first shown, never cleared.
    bool isShow = false;
    engine::Ref<engine::Transform> levelUp;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    // Shows the layer when needed, then a click header of that kind over
    // `partPos`; null when its template cannot be loaded.
    BaseHeaderBtn* ShowClickStateHeader(HeaderState state, engine::Transform* partPos, Action handle);
    // The header object at once; its set-up follows as soon as it exists.
    engine::GameObject* ShowRoleStateHeader(HeaderState state, engine::Transform* roleHeaderPos, float tempTime,
                                            Action callBack);
    void PushRoleStateHeader(HeaderState state, engine::GameObject* go);
    // Every header under the layer back to its pool (the station is left).
    void ClearAllHeader();

    engine::GameObject* SelectRoleStateHeader(HeaderState state);
    engine::GameObject* SelectClickProgress(HeaderState state);
    BaseHeaderBtn* CreateCompleteBtn(HeaderState state, engine::Transform* partPos, Action handle);

private:
    engine::GameObject* TakeHeader(HeaderState state);
    void SetUpRoleStateHeader(engine::GameObject* go, HeaderState state, engine::Transform* roleHeaderPos,
                              float tempTime, Action callBack);
    void ClearHeader(engine::Transform* child);
};

}  // namespace game
