#pragma once
// The ship's wingman, as the player equipped it in the hangar. Only the
// bullet, wave and flame wingmen fly in a level; the others, nothing
// equipped (-1), a kind without a research row or without a template make
// none (the last two with a log line). The wingman flies at the scene root
// and trails a follow point of this group.

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/config/ConfigEnums.h"

namespace game {

class BaseWeapon;
class RiskShip;

class ShipWeaponGroup : public engine::Behaviour {
public:
    engine::Ref<RiskShip> riskShip;
    // The wingmen made, at the scene root.
    std::vector<engine::Ref<BaseWeapon>> weaponList;

    static constexpr const char* WeaponPath = "Prefabs/Risk/ShipPart/Weapon/";
    static constexpr glm::vec3 FollowPos{-12, 0, 8};

    void Init(RiskShip* ship);
    void CreatWeapons(WeaponType weaponType);
    BaseWeapon* CreatOneWeapon(const engine::PrefabAsset& weapon, const glm::vec3& followPos);
    void ClearAllWeapon();
};

}  // namespace game
