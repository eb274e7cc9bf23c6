#pragma once
// Arrows at the border of the level HUD that point to the stars outside the
// screen, and to the exit wormhole. Arrows are pooled and reused across runs.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace game {

class BaseStar;
class LevelWarTips;

class LevelWarStarTip : public engine::Behaviour {
public:
    engine::Ref<engine::Image> starImg;
    engine::Ref<BaseStar> Star;
    engine::Ref<LevelWarTips> levelWarTips;

    void Init(LevelWarTips* owner);
    void UpdateStar(BaseStar* baseStar);
    void UpdateStarImg() {}
};

class LevelWarTips : public engine::Behaviour {
public:
    static constexpr const char* PoolSign = "StarTip";

    engine::Ref<engine::GameObject> starTipTemplate;
    std::vector<engine::Ref<LevelWarStarTip>> starTipList;
    engine::Ref<engine::Transform> wormholeTip;
    bool isStartUpdateTips = false;
    bool isShowWormholeTip = false;
    engine::Ref<engine::Camera> levelCamera;
    // Share of the half screen at which the arrows sit.
    float distanceRate = 0.8f;
    engine::Ref<engine::Transform> wormhole;

    void Init();
    void Update() override;
    void OnDestroy() override;

    void UpdateTipPosRot(engine::Transform* tip, engine::Transform* go);
    void RecycleAllTips();

    void OnAddStarTip(std::vector<BaseStar*> stars);
    void OnStarExplored(BaseStar* baseStar);
    void OnStopLevel();
    void OnAppearWormhole(engine::Transform* hole);

    void VisitFields(engine::Visitor& v) override;

private:
    void Recycle(LevelWarStarTip* tip);
    bool mBound = false;
};

}  // namespace game
