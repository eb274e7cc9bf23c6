#pragma once
// The boom monster: a volley of three spikes from its attack animation, and a
// burst of four or five when it leaves the level. Its spikes deal a fixed 20.

#include <vector>

#include "engine/core/Routine.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/MonsterPropertyKinds.h"

namespace game {

class BoomMonster : public BaseMonster, public engine::ICollisionHandler {
public:
    static constexpr int32_t BulletDamage = 20;

    engine::Ref<BoomProprety> boomProperty;
    // The muzzles, at least five.
    std::vector<engine::Ref<engine::Transform>> bulletPointList;

    void VisitFields(engine::Visitor& v) override;
    void Init() override;
    void Update() override;
    void Skill() override;
    void Attack() override;
    void RemoveSelf() override;
    void LaunchBullet1() override;
    void LaunchBullet2() override;
    void LaunchBullet3() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // From the muzzle, along the monster's heading or the muzzle's own.
    void CreateBullet(engine::Transform* tempBulletPoint, bool isSelfForward);

private:
    engine::Routine PlayAttack();
    engine::Transform* Muzzle(size_t i) const {
        return i < bulletPointList.size() ? bulletPointList[i].get() : nullptr;
    }
};

}  // namespace game
