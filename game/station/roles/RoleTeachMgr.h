#pragma once
// The opening tutorial's part with the workers. Until the tutorial exists
// only its unlock of the first two workers is here; the workers' manager
// runs it at the first station set-up of a save that has both locked.

namespace game {

class RoleTeachMgr {
public:
    // Workers 0 and 1 come to the station, usable for jobs.
    static void UnlockTwoSpaceman();
};

}  // namespace game
