#pragma once
// The monster kinds' own records: each adds its fields to MonsterProprety. A
// kind reads its record (and a spawner's) through BaseMonster::KindRecord.

#include <cstdint>

#include "game/exploration/MonsterProprety.h"

namespace game {

// The kinds' records. bulletLife is read by none of the monsters: their
// bullets live 1 s.
class StudProperty : public MonsterProprety {
public:
    // The stud kills itself on hitting the ship or a shield.
    bool isTriggerDie = false;
    // Charge speed.
    int32_t attackSpeed = 100;

    void VisitFields(engine::Visitor& v) override;
};

class TurtleProprety : public MonsterProprety {};

// A shooter's record: the kinds below differ only by name.
class ShooterProperty : public MonsterProprety {
public:
    float bulletSpeed = 0;
    float bulletLife = 0;

    void VisitFields(engine::Visitor& v) override;
};

class FireBrainProprety : public ShooterProperty {};
class SillyWaveProperty : public ShooterProperty {};
class FleaProperty : public ShooterProperty {};
class MagicStarProperty : public ShooterProperty {};
class StartEelProperty : public ShooterProperty {};
class BoomProprety : public ShooterProperty {};

class ElectricEelProprety : public ShooterProperty {
public:
    int32_t bulletCount = 0;

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
