#pragma once
// The ship of a level run: made from the ship building's saved level when
// the level scene is ready, shown with a start wormhole behind the loading
// cover, shrunk into an end wormhole on a win and removed when the run is
// left.

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/config/HangarRows.h"
#include "game/core/MonoSingleton.h"
#include "game/exploration/ShipProperty.h"

namespace game {

class RiskShipManager : public MonoSingleton<RiskShipManager> {
public:
    static constexpr const char* ShipPath = "Prefabs/Level/Ship/RiskShip2";
    static constexpr const char* StartWormholePath = "Prefabs/Level/Env/Wormhole_Start";
    static constexpr const char* EndWormholePath = "Prefabs/Level/Env/Wormhole_End";

    engine::Ref<engine::GameObject> CurShip;

    // The ship table's row of the ship building's saved level, or null.
    static std::shared_ptr<ShipConfigData> ShipConfigOfSavedLevel();
    // The property of the saved ship level: its row's blood, attack and
    // speed cut to whole numbers; the defaults without a row.
    static ShipProperty ShipPropertyOfSavedLevel();

    // A missing model is logged and leaves the current ship as it is.
    void LoadShip();
    // Waits until a ship exists, then scales it in at a start wormhole.
    void ShowShip();
    // Shrinks the ship away into an end wormhole, then runs `done`; at once
    // without a ship.
    void HideShip(std::function<void()> done);
    void UnloadShip();
    void UpdateShipSpeed(float rate);
};

}  // namespace game
