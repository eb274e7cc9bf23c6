#pragma once
// Door queues: spacemen line up at a building's door, enter while there is
// room inside and leave again; the door opens and closes with an animation.
// The rest room's sleepers and the big farm's workers use them.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseBuilding;
class RestRoomMachine;
struct BuildingConfigData;
struct ConstructInfo;

class BaseQueueBuild : public engine::Behaviour {
public:
    int32_t capacity = 0;
    engine::Ref<engine::Transform> doorPos;
    // A build job for this building is done inside, through the queue.
    bool isNeedBuildInside = false;
    engine::Ref<BaseBuilding> baseBuilding;
    std::vector<engine::Ref<engine::Transform>> queueRoleList;
    std::vector<engine::Ref<engine::Transform>> enterRoleList;
    bool isDoorOpen = false;
    bool isDoorClose = false;

    // The step from one queue place to the next.
    virtual glm::vec3 QueuePosOffset() const = 0;
    // Where a spaceman stands, from the door point, as it goes in.
    virtual glm::vec3 EnterDoorPosOffset() const { return glm::vec3(0); }
    void Awake() override;
    virtual glm::vec3 GetEnterQueuePos();
    virtual void OnRoleBeforeQueue(engine::Transform* role);
    virtual void OnRoleAfterQueue();
    virtual void OnRoleBeforeEnter(engine::Transform* role);
    virtual void OnRoleAfterEnter();
    virtual void OnRoleBeforeExit();
    virtual void OnRoleAfterExit(engine::Transform* role);
    virtual void PlayOpenDoorAni() = 0;
    virtual void PlayCloseDoorAni() = 0;
    virtual void AddRoleToEnterList(engine::Transform* role);

    glm::vec3 DoorPos() const;
    void CloseDoor();
    bool IsFull() const;
    const ConstructInfo* GetConstructInfo() const;
    const BuildingConfigData* GetData() const;
    void CheckRoleEnterBuild();

    void VisitFields(engine::Visitor& v) override;

protected:
    void OpenTheDoor();
    void CloseTheDoor();
    static void Remove(std::vector<engine::Ref<engine::Transform>>& list, engine::Transform* role);
    static void Append(std::vector<engine::Ref<engine::Transform>>& list, engine::Transform* role);
};

class RestRoomQueueBuild : public BaseQueueBuild {
public:
    // Where the sleeper is placed.
    engine::Ref<engine::Transform> restPos;
    engine::Ref<RestRoomMachine> restRoomMachine;

    glm::vec3 QueuePosOffset() const override { return glm::vec3(-3, 0, 0); }
    void Awake() override;
    void OnRoleBeforeEnter(engine::Transform* role) override;
    void OnRoleAfterEnter() override;
    void OnRoleAfterExit(engine::Transform* role) override;
    void PlayOpenDoorAni() override;
    void PlayCloseDoorAni() override;

    void VisitFields(engine::Visitor& v) override;
};

class BigFarmQueueBuild : public BaseQueueBuild {
public:
    engine::Ref<engine::Animator> farmAnimator;
    engine::Ref<engine::GameObject> fog;

    glm::vec3 QueuePosOffset() const override { return glm::vec3(0, 0, 6); }
    glm::vec3 EnterDoorPosOffset() const override { return glm::vec3(0, 0, -3); }
    void Start() override;
    void PlayOpenDoorAni() override;
    void PlayCloseDoorAni() override;
};

}  // namespace game
