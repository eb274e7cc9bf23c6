#pragma once
// The flea: the ranged attack's animation only; it hurts on contact alone.

#include "game/exploration/RangedMonster.h"

namespace game {

class FleaMonster : public RangedMonster {
public:
    engine::Ref<SillyWaveProperty> sillyWaveProperty;

    void Init() override {
        RangedMonster::Init();
        sillyWaveProperty = dynamic_cast<SillyWaveProperty*>(proprety.get());
    }
    void LaunchBullet() override {}

protected:
    const char* FlashChild() const override { return "tiaozao"; }
    ShooterProperty* KindProperty() const override { return sillyWaveProperty.get(); }
};

}  // namespace game
