#pragma once
// The collect fly effect: a gained amount's icons burst out where it was
// gained, scatter and fly to the resource's place in the top bar, while an
// "x" + amount tip rises at the origin. The whole amount is handed to the
// caller at once, when the flight starts: the icons only show it, so a quit
// or a focus loss while they fly loses nothing and their landing pays
// nothing. With no HUD layer shown nothing flies. Icons, tips and knock
// effects are pooled.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

// One flying icon.
class BaseCollect : public engine::Behaviour {
public:
    ResEnum type = ResEnum::Coin;
    engine::Ref<engine::Transform> target;

    // Scatters within `radius`, pauses, flies to where the target is now,
    // then plays "GetCoins", hides itself and calls back.
    virtual void MoveToTarget(Action callBack, int32_t radius);
    // The sprite of the icon's own image; empty without one.
    virtual std::string GetSprite() const;

    void VisitFields(engine::Visitor& v) override;
};

class CollectDlg : public BaseLayer {
public:
    // Receives the whole amount once, at the start (isLast is always true).
    using CollectHandler = std::function<void(int32_t part, bool isLast)>;
    static constexpr const char* KnockSign = "KnockEffect";
    static constexpr const char* KnockPath = "Prefabs/Scene/effect/KnockEffect";

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::RectTransform> rectTransform;
    // One icon template per resource.
    std::map<ResEnum, engine::Ref<BaseCollect>> collectDic;
    // The tip template: children "Text" and "Image", and a canvas group.
    engine::Ref<engine::Transform> originTip;
    std::vector<engine::Ref<BaseCollect>> objPools;
    std::deque<engine::Ref<engine::Transform>> tipPools;
    // The default destination, the child "Target".
    engine::Ref<engine::Transform> flyTarget;

    void InitProperty() override;
    void VisitFields(engine::Visitor& v) override;
    // From a UI element's world position.
    void ShowCollect2D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t collectCount,
                       CollectHandler onCollect, engine::Transform* target = nullptr, bool showTop = false,
                       int32_t radius = 200);
    // From a world position of the scene.
    void ShowCollect3D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t collectCount,
                       CollectHandler onCollect, engine::Transform* target = nullptr, bool showTop = false,
                       int32_t radius = 200);
    void CollectObj(ResEnum type, const glm::vec3& localPos, int32_t goodsCount, int32_t collectCount,
                    CollectHandler onCollect, engine::Transform* target, bool showTop, int32_t radius);
    void ShowCollectTip(const glm::vec3& localPos, int32_t goodsCount, ResEnum type);
    // A free icon of that type, or a new copy of its template; null without a template.
    BaseCollect* GetCollectObj(ResEnum type);
    void PlayTargetAni(engine::Transform* target);
    engine::GameObject* GetCollectEffect();
    engine::GameObject* CreateEffect();
    void RecycleEffect(engine::GameObject* effect);

    // Whether any HUD layer that shows flights is visible.
    static bool IsAnyHudShown();

private:
    struct Flight {
        int32_t collectCount = 0;
        engine::Ref<engine::Transform> target;
    };
    void Arrive(const std::shared_ptr<Flight>& flight, BaseCollect* icon);
};

}  // namespace game
