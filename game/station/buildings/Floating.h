#pragma once
// Floating crystals: a spawner adds one every 2 s until 20 drift at once;
// each starts at one of five spawn points, drifts slowly, bounces off the
// trigger walls and vanishes at the destroy wall. A tap sends a worker to
// collect it; its metal flies to the top bar and is credited to the goods
// store. The crystals on the station are saved and drift on from where they
// were at the next start.

#include <cstdint>
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Contacts.h"
#include "engine/tween/Tween.h"
#include "game/core/MonoSingleton.h"
#include "game/station/BaseCollectThing.h"
#include "game/station/ConstructInfo.h"

namespace engine {
class GameObject;
class PrefabAsset;
class Transform;
}  // namespace engine

namespace game {

class BaseFloating : public BaseCollectThing, public engine::ITriggerHandler {
public:
    static constexpr const char* ArrowPath = "Prefabs/Scene/jiantou";
    static constexpr const char* DestroyWallName = "DestroyWall";
    // A bounce keeps this share of the speed, reversed...
    static constexpr float kBounce = -0.8f;
    // ...and a speed of 4 or less goes on at 3.
    static constexpr float kSlowSquared = 16;
    static constexpr float kBounceSpeed = 3;

    engine::Ref<engine::Transform> floatingManager;
    engine::Ref<engine::Transform> genericPoint;
    // The manager's child "FloatingPoint"; its children 0 to 4 are the spawn points.
    engine::Ref<engine::Transform> floatingPointGroup;
    bool isCanMove = false;
    // Units per second; y stays 0.
    glm::vec3 velocity{0, 0, 0};
    FloatingType floatingType = FloatingType::Metal1;
    // The child "dianzhong": shown while a worker is on the way.
    engine::Ref<engine::GameObject> clickGo;
    glm::vec3 lastMousePos{0, 0, 0};
    // The posted collect job; -1 none.
    int32_t taskId = -1;
    // This crystal's own saved record.
    std::shared_ptr<FloatingsInfo> floatingsInfo = std::make_shared<FloatingsInfo>();
    bool isClicked = false;
    engine::Ref<engine::GameObject> arrow;
    static std::shared_ptr<engine::PrefabAsset> sArrowPrefab;
    static bool sIsSetArrowPrefab;
    engine::Tweener appearScaleTween;
    engine::Tweener hideScaleTween;

    // The metal of one crystal of a type.
    static int32_t MetalCount(FloatingType type);
    // The velocity after a bounce off a wall.
    static glm::vec3 Bounce(const glm::vec3& velocity);

    void OnDestroy() override;
    BaseQueueBuild* GetQueueBuild() override { return nullptr; }
    // A tap (the building tap rule) asks for a collection.
    void OnByClick() override;

    void Init(FloatingType tempType);
    void SetArrowPrefab();
    void ResetSelf();
    // Starts drifting from a random spawn point, growing into sight.
    void WayTo();
    // Drifts on from where it stands (a restored crystal).
    void DriftOn();
    void Hide();
    void ShowArrow();
    int32_t MetalCount() const { return MetalCount(floatingType); }
    // Enters the record into the saved list when it is not there.
    void SaveRecord();

    void OnPlayerClick() override;
    void OnCollectStart() override {}
    void OnCollectOver() override;
    void OnSendOver() override {}

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void RandomVelocity();
};

class Floating : public BaseFloating {};

class FloatingManager : public MonoSingleton<FloatingManager> {
public:
    static constexpr int32_t kMaxFloating = 20;
    static constexpr float kSpawnInterval = 2;

    engine::Ref<engine::GameObject> floatingPre;
    // The child "FloatingGroup", parent of every live crystal.
    engine::Ref<engine::Transform> floatingGroup;
    std::map<FloatingType, std::shared_ptr<engine::PrefabAsset>> floatingDic;
    engine::Ref<engine::Transform> guideTransform;

    // "Prefabs/Scene/Floating_1.prefab", "Prefabs/Scene/Floating_2.prefab".
    static std::string FloatingPath(FloatingType type);
    static glm::vec3 GetGuideFloatingSpawnPos(int32_t idx);

    void Awake() override;
    void Start() override;

    // The repeating spawn step.
    void CreateFloating();
    // A new crystal under the group; null at 20 or more.
    engine::GameObject* CreateFloating(bool isWayTo);
    void AddFloatingInfo(FloatingType type, engine::GameObject* tempFloating, bool isWayTo);
    void ShowGuideFloating();
    // The first crystal active in the scene, or null.
    engine::GameObject* GetFloating();
    // The saved crystals, back where they were, drifting on; the saved list
    // is rebuilt from them.
    void RestoreFloatings();

private:
    // The crystal models answered so far.
    int32_t modelsAnswered = 0;
    engine::Routine LoadAndRestore();
    // A crystal of that type from its pool, or a new copy of its model,
    // under the group; null without a model.
    engine::GameObject* TakeFloating(FloatingType type);
};

}  // namespace game
