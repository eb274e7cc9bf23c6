/*
 * Adapts RangedMonster to one kind through its hooks, with the property record narrowed once in
 * Init and handed out by KindProperty.
 */
#pragma once
// The magic star: its bullet point group is a template field.

#include "game/exploration/RangedMonster.h"

namespace game {

class MagicStarMonster : public RangedMonster {
public:
    engine::Ref<MagicStarProperty> magicStarProperty;

    void Init() override {
        RangedMonster::Init();
        // A record of another type makes the cast null, and KindProperty then answers null as
        // well.
        magicStarProperty = dynamic_cast<MagicStarProperty*>(proprety.get());
    }
    void VisitFields(engine::Visitor& v) override {
        RangedMonster::VisitFields(v);
        v("bulletPointList", bulletPointList);
    }

protected:
    const char* FlashChild() const override { return "huanxing"; }
    ShooterProperty* KindProperty() const override { return magicStarProperty.get(); }
    bool FindsBulletPoints() const override { return false; }
};

}  // namespace game
