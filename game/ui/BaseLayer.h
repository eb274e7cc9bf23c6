#pragma once
// The base of every dialog and screen: one-time set-up, show with a
// parameter, hide, and show and hide animations whose durations pace the
// layer manager.

#include <any>
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// The five layer roots, in draw order.
enum class LayerEnum : int32_t { SceneLayer = 0, BackLayer = 1, NormalLayer = 2, TipLayer = 3, TopLayer = 4, Count = 5 };
const char* LayerName(LayerEnum layer);

enum class LayerShowEnum : int32_t {
    // Shown at once and brought to the front.
    Immediately = 0,
    // Waits in the show queue until the dialogs queued before it are hidden.
    OneByOne = 1,
};

class BaseLayer : public engine::Behaviour {
public:
    // The argument of the last show.
    std::any param;
    LayerEnum layerEnum = LayerEnum::SceneLayer;
    LayerShowEnum layerShowEnum = LayerShowEnum::Immediately;

    // Once, right after the dialog is registered.
    virtual void InitProperty() {}
    // Keeps the argument and activates the dialog; overrides call this first.
    virtual void OnShow(const std::any& obj);
    virtual void OnHide() {}
    virtual float ShowAni() { return 0; }
    // Deactivates the dialog; the result delays the hide callback and the
    // next queued dialog.
    virtual float HideAni();
    // A dialog whose pages switch by being shown again answers true: a show
    // while it is open then runs OnShow once more (no animation, no event)
    // instead of only bringing it to the front.
    virtual bool ShowsAgainWhenOpen() const { return false; }
    // Design-time: names the object after the class and takes the layer from
    // the parent's name.
    virtual void Reset();

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
