#pragma once
// The war's projectiles, each a pooled object: the level-0 and level-2
// turret shots and the common shot of pirates and spacemen fly 50 units a
// second from the shooter's muzzle to where the target's hit point was at
// the launch; the level-1 turret shot is a beam that hits at once.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/hangar/WarUnit.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

class Bullet;

// The base of the flying shots.
class FlyingBullet : public engine::Behaviour, public IBullet {
public:
    static constexpr float kSpeed = 50;

    void Launch(engine::Transform* attacker, engine::Transform* beAttacked) override;

protected:
    // At the end of the flight.
    virtual void Arrive(engine::Transform* attacker, engine::Transform* beAttacked) = 0;
    // A pooled hit effect at the target's hit point for 2 s; at the next
    // frame back when the target has no hit point.
    static void ShowHit(const std::string& pool, IWarUnit* beAttacked);
};

class TurretBullet0 : public FlyingBullet {
public:
    static constexpr const char* HitPool = "TurretHit0";

    void ShowHitEffect(IWarUnit* beAttacked);

protected:
    void Arrive(engine::Transform* attacker, engine::Transform* beAttacked) override;
};

class TurretBullet2 : public FlyingBullet {
public:
    static constexpr const char* HitPool = "TurretHit2";

    void ShowHitEffect(IWarUnit* beAttacked);

protected:
    void Arrive(engine::Transform* attacker, engine::Transform* beAttacked) override;
};

class Bullet : public FlyingBullet {
public:
    static constexpr const char* EnemyPool = "EnemyBullet";
    static constexpr const char* SpacemanPool = "SpacemanBullet";

    void ShowHitEffect(WarUnitEnum unitEnum, IWarUnit* beAttacked);
    void PushBullet(WarUnitEnum unitEnum);
    // The pool a shot of that kind of shooter goes back to.
    static std::string PoolOf(WarUnitEnum unitEnum);

protected:
    void Arrive(engine::Transform* attacker, engine::Transform* beAttacked) override;
};

class TurretBullet1 : public engine::Behaviour, public IBullet {
public:
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::LineRenderer> lineRenderer;

    void Awake() override;
    void Launch(engine::Transform* attacker, engine::Transform* beAttacked) override;
    void InitSet();
    // Back to the pool 0.5 s after the shot.
    void PushBullet();
};

}  // namespace game
