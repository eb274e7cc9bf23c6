#pragma once
// The star eel: a silly wave of its own look (it reads a silly wave's record).

#include "game/exploration/RangedMonster.h"

namespace game {

class StartEelMonster : public RangedMonster {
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
