#pragma once
// The guided novice level: it leads the ship through its goals (two points,
// the training monster, the star, the exit) with a ground arrow and a tip per
// goal, and marks the novice level done when a star is scanned.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class BaseStar;
class MapLine;
class ShipExplorer;

class ButtleGuide : public engine::Behaviour {
public:
    static constexpr const char* ArrowPath = "Prefabs/Risk/Guide/arrow";

    engine::Ref<engine::Transform> ship;
    engine::Ref<engine::Behaviour> shipAttack;
    engine::Ref<ShipExplorer> explorer;
    engine::Ref<engine::Transform> endPos;
    engine::Ref<MapLine> arrow;
    bool isShowArrow = false;
    engine::Ref<engine::GameObject> star;
    engine::Ref<engine::GameObject> monster;
    engine::Ref<engine::GameObject> goods;
    // The five goals in step order.
    std::vector<engine::Ref<engine::GameObject>> targets;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void Guide1();
    // Virtual: the goal zones' tests watch them.
    virtual void Guide2();
    virtual void Guide3();
    void Guide4();
    void Guide5(BaseStar* star);
    void TargetStart();
    // Dismisses the arrow.
    virtual void TargetOver();
    void AddTipFollow(int32_t step);

    void VisitFields(engine::Visitor& v) override;

private:
    void ShowGoal(int32_t step);
    void Unbind();
    bool mStarted = false;
    bool mBound = false;
};

}  // namespace game
