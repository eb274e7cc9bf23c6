#pragma once
// The ship of a level run: made when a run starts, shown behind the loading
// cover, shrunk away on a win and removed when the run is left. The ship's
// model and equipment come with the ship's own code; until a ship exists the
// manager answers at once.

#include <functional>

#include "engine/core/GameObject.h"
#include "game/core/NormalSingleton.h"

namespace game {

class RiskShipManager : public NormalSingleton<RiskShipManager> {
public:
    engine::Ref<engine::GameObject> CurShip;

    virtual ~RiskShipManager() = default;
    virtual void LoadShip() {}
    virtual void ShowShip() {}
    // Shrinks the ship away, then runs `done`.
    virtual void HideShip(std::function<void()> done) {
        if (done) done();
    }
    virtual void UnloadShip() {
        if (engine::GameObject* go = CurShip.get()) engine::Object::Destroy(go);
        CurShip.reset();
    }
};

}  // namespace game
