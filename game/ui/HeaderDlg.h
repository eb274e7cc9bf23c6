#pragma once
// The overlay of world-space headers: click headers (buttons over buildings,
// customers and covers) made from a template per kind and pooled by kind.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace engine {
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

// A click header: runs the caller's action when pressed.
class BaseHeaderBtn : public engine::Behaviour {
public:
    HeaderState state = HeaderState::None;
    engine::Ref<engine::Transform> partPos;
    Action clickHandel;
    // The child "Text", written by the callers.
    engine::Ref<engine::Text> tipText;

    virtual void Init(HeaderState headerState, engine::Transform* anchor, Action handle);
    virtual void Click();
    // Back to the pool; a district cover's button is destroyed instead.
    void RecycleSelf();
    void SetText(const std::string& value);

private:
    bool mBound = false;
};

// Every click kind but the level-up and the storage-full warning.
class CompleteBtn : public BaseHeaderBtn {};

// The storage-full warning.
class BeyondBtn : public BaseHeaderBtn {};

class HeaderDlg : public BaseLayer {
public:
    // Set when the layer is first shown, never cleared.
    bool isShow = false;
    engine::Ref<engine::Transform> levelUp;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    // Shows the layer when needed, then a click header of that kind over
    // `partPos`; null when its template cannot be loaded.
    BaseHeaderBtn* ShowClickStateHeader(HeaderState state, engine::Transform* partPos, Action handle);
    BaseHeaderBtn* CreateCompleteBtn(HeaderState state, engine::Transform* partPos, Action handle);

private:
    engine::GameObject* SelectClickProgress(HeaderState state);
};

}  // namespace game
