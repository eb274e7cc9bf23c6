#pragma once
// The base of every monster kind: it hands the monster's numbers to its
// behaviour tree, attacks when the tree raises "attack", takes hits, dies
// and, called by the end of its death animation, leaves the level.
//
// Animation events call LaunchBullet, LaunchBullet1 to LaunchBullet3 and
// RemoveSelf by name; the kinds override what they use.

#include <string>
#include <typeinfo>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/exploration/BaseShipAttackObj.h"

namespace game {

class BaseMonster : public BaseShipAttackObj {
public:
    engine::Ref<engine::Animator> ani;
    // Speed-up state of the kinds that charge.
    bool isAddSpeed = false;
    float curSpeed = 0;
    // Seconds until the monster may attack again; 0 or less is ready.
    float curAttackTime = 0;
    bool isDie = false;

    // The tree on the monster's own object (taken in Init).
    engine::Ref<engine::bt::BehaviorTree> behaviorTree;

    void Init() override;
    void StartAction() override;
    void StopAction() override {}
    void Update() override;
    void Hurt(int32_t blood) override;
    void OnDestroy() override;

    virtual void Skill() {}
    virtual void Die();
    virtual void Rebound() {}
    virtual void Attack() {}
    // Death effect, "MonsterBeKilled", and the object goes. A kind that
    // overrides it calls the base last.
    virtual void RemoveSelf();
    virtual void LaunchBullet() {}
    virtual void LaunchBullet1() {}
    virtual void LaunchBullet2() {}
    virtual void LaunchBullet3() {}

    void CheckFirstAppearance(MonsterProprety* /*proprety*/) {}

    void VisitFields(engine::Visitor& v) override;

protected:
    // A kind's own record on a record that may be of another kind (a
    // spawner's plain record for an eel, say): null, with a log line naming
    // both, when it is not a P. The shared fields were copied already.
    template <class P>
    P* KindRecord(MonsterProprety* record) const {
        auto* kind = dynamic_cast<P*>(record);
        if (!kind && record) LogOtherKind(record, typeid(P));
        return kind;
    }

private:
    void LogOtherKind(const MonsterProprety* record, const std::type_info& kind) const;
    int32_t mAttackEvent = 0;
};

// For the monster trees' tasks: the monster on one of the task's object
// fields; none, with a log line naming the node, when it holds none.
BaseMonster* MonsterOf(const engine::bt::Task& task, const engine::bt::SharedGameObject& object, const char* field);

}  // namespace game
