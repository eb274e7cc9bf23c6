#pragma once
// The departure cutscene's ship: its animation clips call the steps by name
// (effects, sounds, statistics), and the black mask swaps the teaching ship
// scene for the teaching station.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class PrefabAsset;
}  // namespace engine

namespace game {

class EndShip : public engine::Behaviour {
public:
    static constexpr const char* StationPath = "Prefabs/Scene/Level/BuildManager2.prefab";
    static constexpr const char* SkyboxPath = "Prefabs/Scene/Skybox/Skybox_1";

    // The engine-blow effects.
    std::vector<engine::Ref<engine::GameObject>> shipEffectGroup;
    engine::Ref<engine::GameObject> warpTunnel, warpGate, cameraEffect, speedEffect, whiteEffect, tongdaoEffect,
        fissureEffect, planet1, planet, role;
    std::shared_ptr<engine::PrefabAsset> buildManager2;

    void Init();
    void PlayEndShip_2();
    void PlayRun();
    void PlayShipBlow();
    void PlayRoleJoin();
    void PlayMaskBg() {}
    void PlayMaskBg_Black();
    void HideWarpTunnel();
    void PlaySpeedUpEffect();
    void PlayWhiteLight() {}
    void PlayFissure();
    void PlayEndShip_3();
    void PlayPlanetBg();

    // Places the teaching station and shows the main screen.
    static void PlaceStation(const std::shared_ptr<engine::PrefabAsset>& asset);
    static void SetSkybox();

private:
    engine::Animator* Ani() const;
    engine::Routine FissureAfter(float seconds);
};

}  // namespace game
