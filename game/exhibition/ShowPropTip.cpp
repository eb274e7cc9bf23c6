/*
 * Slides in the goods reminder with its label; a tap runs the base click handling and then reuses
 * ShowCollectTip's camera move, so both tips lead to the same view.
 */
#include "game/exhibition/ShowPropTip.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/exhibition/ShowCollectTip.h"

namespace game {

ENGINE_REGISTER_CLASS(ShowPropTip);

void ShowPropTip::Refresh() {
    SlideIn();
    if (engine::Text* text = decText.get()) text->SetText("展示物品");
}

void ShowPropTip::OnClick() {
    BaseChangeTip::OnClick();
    ShowCollectTip::LookAtHall();
}

}  // namespace game
