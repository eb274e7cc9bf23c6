#pragma once
// The silly wave: fires from every point of its bullet point group.

#include "game/exploration/RangedMonster.h"

namespace game {

class SillyWaveMonster : public RangedMonster {
public:
    engine::Ref<SillyWaveProperty> sillyWaveProperty;

    void Init() override {
        RangedMonster::Init();
        sillyWaveProperty = dynamic_cast<SillyWaveProperty*>(proprety.get());
    }

protected:
    const char* FlashChild() const override { return "Sphere001"; }
    ShooterProperty* KindProperty() const override { return sillyWaveProperty.get(); }
};

}  // namespace game
