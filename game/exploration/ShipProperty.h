#pragma once
// The ship's values for one level run; the ship and its attack share them,
// and a new run gets a fresh record, so boosts and damage never carry over.

#include <cstdint>

namespace game {

struct ShipProperty {
    float speed = 75;
    float rotateSpeed = 7;
    float offectSpeed = 10;
    float addSpeedSection = 1;
    float reboundInvincibleTime = 0;
    float reboundTime = 0.4f;
    float reboundStopTime = 0;
    float reboundPower = 3;
    float attackSpeed = 0.2f;
    int32_t blood = 80;
    int32_t attack = 20;
    float attackRotateSpeed = 10;
    float bulletMoveSpeed = 300;
    float farAttackRange = 120;
    float recentAttackRange = 60;
};

}  // namespace game
