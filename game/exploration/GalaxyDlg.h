#pragma once
// The galaxy dialog: the galaxies as items over a slowly pulsing sun light.
// Shown without an argument (or with true) it was opened from the station's
// main screen, which its close button brings back; shown with false it only
// hides and reports the way back to the home galaxy.

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class GalaxyItem;

class GalaxyDlg : public BaseLayer {
public:
    // Set on the template; the dialog works without it.
    engine::Ref<engine::Image> sunLightImg;
    // The items under the dialog, in hierarchy order.
    std::vector<engine::Ref<GalaxyItem>> items;
    bool isHome = true;
    // The pulse, made once and kept.
    engine::Sequence sequence;
    bool isShowUnlockTip = false;

    void InitProperty() override;
    // A bool or nothing (true); any other argument is refused as a
    // programming error.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void SunLightAni();
    // The close button.
    void OnClick();
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
