#include "game/exploration/ClickShipShowRiskLayer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/input/Input.h"
#include "game/core/GameMgr.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(ClickShipShowRiskLayer) {
    r.Method("OnMouseDown", &ClickShipShowRiskLayer::OnMouseDown);
    r.Method("OnMouseUp", &ClickShipShowRiskLayer::OnMouseUp);
}

void ClickShipShowRiskLayer::OnMouseDown() { lastMosePos = engine::Input::mousePosition(); }

void ClickShipShowRiskLayer::OnMouseUp() {
    // A press on a header or dialog over the ship is not a tap on the ship.
    if (GameMgr::Instance()->IsMouseOverUIObject()) return;
    if (!CameraManager::IsTap(lastMosePos, engine::Input::mousePosition())) return;
    if (MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>()) main->OnExploreBtClick();
}

}  // namespace game
