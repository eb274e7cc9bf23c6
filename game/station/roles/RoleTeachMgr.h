#pragma once
// The teaching sequence's moves of the first two workers. The workers'
// manager also runs the unlock at the first station set-up of a save that
// has both locked.

#include "game/core/NormalSingleton.h"

namespace game {

class RoleTeachMgr : public NormalSingleton<RoleTeachMgr> {
public:
    // Workers 0 and 1 come to the station, usable for jobs.
    void UnlockTwoSpaceman();
    // Both come out flying; worker 0 rises and grows.
    void Step1();
    // Worker 0 flies to the technology room.
    void Step2(float flyTime);
    void Step3() {}
    void Step4();
    void Step5(bool isActive);
    // Worker 0 walks to its post and worker 1 may work.
    void Step6();
};

}  // namespace game
