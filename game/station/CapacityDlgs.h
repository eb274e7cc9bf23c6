#pragma once
// The metal and food dialogs: the "Beyond" page when the store is full, the
// insufficient page otherwise.

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Transform;
}

namespace game {

class MetalDlg : public BaseLayer {
public:
    engine::Ref<engine::Transform> metalBeyond;
    engine::Ref<engine::Transform> metalInsufficient;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnCloseBt();
};

class FoodDlg : public BaseLayer {
public:
    engine::Ref<engine::Transform> foodBeyond;
    engine::Ref<engine::Transform> foodInsufficient;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnCloseBt();
};

// Whether a dialog argument is the text "Beyond".
bool IsBeyondArg(const std::any& obj);

}  // namespace game
