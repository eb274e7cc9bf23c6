#pragma once
// The collector's material pile in the scene: made once the collector stands
// at level 1, re-anchored on each new collector model, hidden while the
// collector builds and while a level is loaded, ticked every frame.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Camera;
}

namespace game {

class ExhibitionDiamond;

class CollectoToolMgr : public MonoSingleton<CollectoToolMgr> {
public:
    engine::Ref<ExhibitionDiamond> mExhibitionDiamond;
    engine::Ref<engine::Camera> uiCamera;

    void Init();
    void Update() override;
    void LateUpdate() override;
    // Leaving the station scene.
    void Clear();
    // The material on the pile, emptying it; 0 without a pile.
    float GetAllDamiond();
    void ShowExhibitionDamiond();

private:
    bool mWaiting = false;
    engine::Routine InitWhenHeadersLoaded();
};

}  // namespace game
