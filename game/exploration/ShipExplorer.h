#pragma once
// The ship's star scanner: a trigger volume on a child of the ship. While a
// star not yet explored is inside, a beam joins ship and star, and the scan
// segment that a line from the ship to the star's centre meets first fills.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Contacts.h"
#include "engine/tween/Tween.h"

namespace game {

class BaseStar;

// The scan beam between the ship and the star.
class ExploreLight : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    bool isInit = false;
    engine::Ref<engine::Transform> ship;
    bool isShow = false;
    // Made on the first show and kept.
    engine::Tweener openTween;

    void Init();
    void Show(BaseStar* star, engine::Transform* shipEnd);
    void UpdatePos();
    void Hide();
};

class ShipExplorer : public engine::Behaviour, public engine::ITriggerHandler {
public:
    static constexpr const char* LightPath = "Prefabs/Level/Ship/ExploreLight";

    engine::Ref<BaseStar> baseStar;
    bool isOpenExplorer = false;
    float exploreSpeed = 1;
    engine::Ref<game::ExploreLight> exploreLight;

    void Init() {}
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool RayCheckStar() const;
    void OpenExplorer();
    void CloseExplorer();
    void SetLightPosAndRot();
    void RayCheckStarProgress();
    void SetExploreSpeed(float speed) { exploreSpeed = speed; }
    bool IsExploring() const { return isOpenExplorer; }
};

}  // namespace game
