#pragma once
// A star that alternates a shown and a hidden phase. Nothing reads the phase
// yet: it changes neither the look nor the scan.

#include <cstdint>

#include "game/exploration/BaseStar.h"

namespace game {

class DarkStarData : public BaseStarData {
public:
    // Seconds of each phase.
    int32_t showTime = 0;
    int32_t hideTime = 0;

    void VisitFields(engine::Visitor& v) override;
};

class DarkStar : public BaseStar {
public:
    engine::Ref<DarkStarData> darkStarData;
    // Seconds in the current phase.
    float timer = 0;
    bool isShow = true;

    void Init() override;
    void Update() override;
    void CheckShowOrHide();
    void Show() { isShow = true; }
    void Hide() { isShow = false; }
};

}  // namespace game
