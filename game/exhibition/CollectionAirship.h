#pragma once
// The collection airship: flies to a ready mineral point, mines it under a
// progress ring, flies home and hands the load to the mine manager.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigDatabases.h"
#include "game/exhibition/ExhibitionHeaders.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace game {

class MineralPoint;

// A progress ring with a mineral icon and a percentage, over the mining
// airship or the looting raider.
class MineProgressHeader : public BaseExhibitionHerder {
public:
    engine::Ref<engine::Image> fillImg;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> labPro;

    using BaseExhibitionHerder::SetVisible;
    // Shown at 0.6, hidden at 0; the ring starts again from 0.
    void SetVisible(bool isVisible) override;
    // "<floor(val * 100)>%" and the ring's fill.
    void UpdateFillImg(float val);
    void RefreshIcon(const std::string& icon);

protected:
    // The base set-up, hidden, `height` above the anchor.
    void SetUp(engine::Transform* partPos, engine::Camera* uiCamera, float height);
    glm::vec3 shownScale{0.6f, 0.6f, 0.6f};
};

class CollectionProHeader : public MineProgressHeader {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/HeaderPrefab/NewHeader/CollectionProHeader";

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override { SetUp(partPos, uiCamera, 8); }
};

class CollectionAirship : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/Person/MaterialWorkMan";
    static constexpr const char* CrateTemplatePath = "Prefabs/QmtTemp/PassDamiond";

    // Distance per frame, whatever the frame time.
    float mSpeed = 0.1f;
    engine::Ref<MineralPoint> mTargetPoint;
    bool mIsMove = false;
    bool mIsCollection = false;
    bool mIsBack = false;
    bool mIsStop = false;
    bool mIsPass = false;
    float mPro = 0;
    engine::Ref<CollectionProHeader> mProHeader;
    glm::vec3 mOriginPos{-88, 3, 73};
    glm::vec3 mOrengeEndPos{-80, 3, 73};
    glm::vec3 mTempVec{0, 0, 0};
    glm::vec3 mTempVec1{0, 0, 0};
    glm::vec3 mTargetVec{0, 0, 0};
    engine::Sequence seq;
    engine::Ref<engine::Animator> ani;
    engine::Tweener mTween;
    float timeInterval = 5;
    glm::vec3 targetSacal{1.5f, 1.5f, 1.5f};
    int32_t targetNum = 2;
    int32_t nowNum = 0;

    std::shared_ptr<AirshipConfigData> mCfg() const;

    void Init();
    void OnComplete();
    // A new trip to a Free point; waits while none is Free.
    void Collection();
    void Update() override;
    void CollectionBegin();
    void CollectionEnd();
    void CollectionComplete();
    engine::Routine StartPass();
    void PassDamiond();
    void StopCollection();
    void StopMove() { mIsMove = false; }
    void Reset();
    // Stops every wait and tween of the airship and destroys it.
    void Clear();

    // Looking for a Free point: the trip starts as soon as one is.
    bool IsWaitingForPoint() const { return mWaitPoint; }

private:
    bool mWaitPoint = false;
    void PlayAni(const std::string& state);
    void StartTrip(MineralPoint* point);
};

}  // namespace game
