#pragma once
// What the ship can lock on to and shoot: monsters, torpedo traps and ore
// rocks. The base leaves the ship's attack queues when the object leaves a
// range, flashes on a hit, shows a health bar and carries the debuffs; the
// kinds take health and decide their death.

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/exploration/DeBuff.h"
#include "game/exploration/LevelObjects.h"
#include "game/exploration/MonsterProprety.h"

namespace game {

class BloodCanvas;
class ShipAttack;

class BaseShipAttackObj : public engine::Behaviour, public ILevelObj {
public:
    static constexpr const char* BloodPath = "Prefabs/Level/UiPre/Blood";

    engine::Ref<MonsterProprety> proprety;
    bool isInFarAttackQueue = false;
    bool isInRecentAttackQueue = false;
    engine::Ref<engine::Animator> flicker;
    engine::Ref<ShipAttack> shipAttack;
    engine::Ref<BloodCanvas> bloodCanvas;
    std::map<DeBuffEnum, engine::Ref<DeBuff>> deBuffDict;

    // Takes the current ship's attack and the object's own numbers; the
    // blood now is the full health.
    void Init() override;
    void StartAction() override {}
    void StopAction() override {}
    // Derived kinds run the base step first.
    void Update() override;
    // The flash only: the kinds take the health.
    virtual void Hurt(int32_t attack);
    virtual void ShowBlood();
    virtual void SetDeBuff(const DeBuffParams& deBuffParams);
    virtual void OverAllDeBuff();
    virtual void SetAloneProperty(MonsterProprety* newProperty);

    // Leaves the ship's queue of the range this object has left.
    void CheckAttackQueue();
    // A spawner's numbers: atk, blood, lockRange, attackTime, seekSpeed and
    // skillTriggerRange, then the kind's own; totalBlood keeps its Init value.
    void SetMonsterProperty(MonsterProprety* curProperty);

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
