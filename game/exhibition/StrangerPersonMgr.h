#pragma once
// The strangers standing about the station once district 8 is open: the
// children of the scene object "TempCoustomer". They change their idle
// animation now and then and sometimes say a line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigEnums.h"
#include "game/core/NormalSingleton.h"

namespace engine {
class Animator;
}

namespace game {

class ShopErTalk;

// The member names are the figures' animation states.
const char* StrangerAniName(StrangerAniType type);

class StrangerPersonMgr : public NormalSingleton<StrangerPersonMgr> {
public:
    bool isInit = false;
    std::vector<std::shared_ptr<StrangerPersonConfigData>> mStrangerDataList;
    bool isUnLockArea = true;

    // Shows the strangers when district 8 is open, else hides them all.
    void Init();
    void InitPerson();
    // A line of the figure in that animation; empty when it has none.
    std::string RanadomWord(int32_t roleId, StrangerAniType mtype) const;
};

class StrangerPerson : public engine::Behaviour {
public:
    // Its child index under "TempCoustomer" plus 1.
    int32_t RoleId = 0;
    engine::Ref<engine::Animator> ani;
    engine::Ref<ShopErTalk> talkItem;
    StrangerAniType mStrangTyoe = StrangerAniType::stand;
    float tempTime = 0;
    // Seconds until the next change of animation.
    float targetTime = 0;

    void Init();
    void Update() override;
    void SetAni(StrangerAniType mtype);
    void ShowTalk(const std::string& str, float timeInterval);
};

}  // namespace game
