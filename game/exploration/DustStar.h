#pragma once
// A star with fog phases keyed to its scan progress. The phases are carried
// as data and drive nothing yet.

#include <vector>

#include "game/exploration/BaseStar.h"

namespace game {

struct DustStarFogData {
    float progress = 0;
    float fogContinueTime = 0;
    void VisitFields(engine::Visitor& v);
};

class DustStarData : public BaseStarData {
public:
    std::vector<DustStarFogData> fogDataArr;
    void VisitFields(engine::Visitor& v) override;
};

class DustStar : public BaseStar {
public:
    engine::Ref<DustStarData> dustStarData;

    void Init() override;
    void Update() override;
    // Changes nothing: what fog does to a star is not settled.
    void CheckCreatFog() {}
};

}  // namespace game
