#pragma once
// A worker job, shared between its poster, the waiting list and the worker.
// Jobs are never saved.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/core/Callback.h"

namespace game {

enum class TaskEnum : int32_t { Walk = 0, Collect = 1, Build = 2, Sleep = 3, Battle = 4 };
// A higher number is more urgent.
enum class PriorityEnum : int32_t { Common = 0, Important = 1, FirstPriority = 2 };

class SpacemanTask {
public:
    // Counts the jobs made in this run.
    static inline int32_t sId = 0;

    int32_t id = sId++;
    // The building (Build), the collectable thing (Collect); empty for the others.
    engine::Ref<engine::Object> taskPublisher;
    // Where a Walk job goes.
    std::optional<glm::vec3> walkTarget;
    TaskEnum taskEnum = TaskEnum::Walk;
    PriorityEnum priority = PriorityEnum::Common;
    Action callBack;
    int32_t needStamina = 0;
    glm::vec3 firstWorkPos{0, 0, 0};

    SpacemanTask() = default;
    SpacemanTask(engine::Object* publisher, TaskEnum kind, PriorityEnum prio, Action done, int32_t stamina,
                 const glm::vec3& workPos)
        : taskPublisher(publisher),
          taskEnum(kind),
          priority(prio),
          callBack(std::move(done)),
          needStamina(stamina),
          firstWorkPos(workPos) {}
};

}  // namespace game
