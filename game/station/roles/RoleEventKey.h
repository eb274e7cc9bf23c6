#pragma once
// Keys of the role events.

namespace game {

struct RoleEventKey {
    // The std::shared_ptr<SpacemanTask>: queue the job.
    static constexpr const char* SpacemanTask = "SpacemanTask";
    static constexpr const char* SpacemanTeachTask = "SpacemanTeachTask";
    // The int job id: withdraw it.
    static constexpr const char* DeleteSpacemanTask = "DeleteSpacemanTask";
    static constexpr const char* AssignEnemy = "AssignEnemy";
    // The int spaceman id.
    static constexpr const char* ImmediatelyRevive = "ImmediatelyRevive";
};

}  // namespace game
