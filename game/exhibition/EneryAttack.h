#pragma once
// The alien raid: the raider that loots the point being mined while the
// batteries shoot it, its loot ring, and the small raiders that come along.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigDatabases.h"
#include "game/exhibition/CollectionAirship.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class BloodCanvas;
class MineralPoint;

// The loot ring over the looting raider.
class AlienProHeader : public MineProgressHeader {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/HeaderPrefab/NewHeader/AlienProHeader";
    glm::vec3 targetPos{0.6f, 0.6f, 0.6f};

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override { SetUp(partPos, uiCamera, 12); }
};

// The raider. The batteries find the live one as CollectionMgr::alienEnery
// (null once removed), fire while mIsCollection and totalHp > 0 hold, and
// call BeHurt from their bullets; its object carries the tag "AlienEnery".
class EneryAttack : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/QmtTemp/Pirate";
    static constexpr const char* Tag = "AlienEnery";

    engine::Ref<engine::Animator> ani;
    std::shared_ptr<AlienEneryConfigData> mCfg;
    engine::Ref<AlienProHeader> mProHeader;
    engine::Ref<BloodCanvas> bloodCanvas;
    engine::Ref<MineralPoint> mTargetPoint;
    // Looting: only now can it be hurt.
    bool mIsCollection = false;
    bool mIsBack = false;
    float mPro = 0;
    float totalHp = 0;
    float tempHp = 0;
    glm::vec3 mTempVec{0, 0, 0};
    glm::vec3 mTempVec1{0, 0, 0};
    glm::vec3 mTargetVec{0, 0, 0};
    // Distance per frame, whatever the frame time.
    float mSpeed = 0.5f;
    bool mIsMove = false;
    glm::vec3 targetFillSacal{1.2f, 1.2f, 1.2f};
    glm::vec3 targetSacal{2, 2, 2};

    glm::vec3 mOriginPos() const;

    void Init(std::shared_ptr<AlienEneryConfigData> cfg);
    // Heads for the point being mined; waits while none is.
    void Collection();
    void Update() override;
    void CollectionBegin();
    // One bullet's damage; ignored unless looting with health left.
    void BeHurt(float hurt);
    void ShowDieEffect();
    // Death.
    void StopCollection();
    void CollectionEnd();
    void CollectionFail();
    void BackHome();
    void Clear();
    engine::Routine TimeClock(float mwait, std::function<void()> mCallBack);
    void PlayAni(const std::string& state);
    void StandState();
    void ResetState();

    bool IsWaitingForPoint() const { return mWaitPoint; }

private:
    bool mWaitPoint = false;
    bool mCleared = false;
    void HideWidgets();
    void StartFlight(MineralPoint* point);
};

// A small raider: walks to a Free point, digs there, walks home at the raid's end.
class LittleMonster : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/QmtTemp/LittleMonster";

    int32_t Index = 0;
    engine::Ref<MineralPoint> mTargetPoint;
    glm::vec3 mOriginPos{0, 0, 0};
    engine::Ref<engine::Animator> ani;

    void Init(int32_t index, MineralPoint* mTargetPoint, glm::vec3 mOriginPos);
    void StartMove();
    void DoMoveToTargetPos(glm::vec3 pos, float time, std::function<void()> callback);
    void StartBack();
    void SetChildLocalPos(glm::vec3 pos);
    void StopMove() {}
    // Kills its move without a callback.
    void KillMove();

private:
    engine::Tweener mMove;
    void PlayAni(const std::string& state);
};

}  // namespace game
