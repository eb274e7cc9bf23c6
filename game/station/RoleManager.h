#pragma once
// The station workers: created from the saved entries, given the most
// urgent waiting job once a second (and on each posted job), and a few
// helpers the roles share.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"
#include "game/station/RoleData.h"
#include "game/station/SpaceMan.h"
#include "game/station/roles/SpacemanTask.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class BuildManager;

class RoleManager : public MonoSingleton<RoleManager> {
public:
    // Where an unlocked worker appears when no spawn point is given.
    static constexpr glm::vec3 kDefaultSpawnPos = kWorkerSpawnPos;
    static constexpr const char* BloodTextPool = "BloodText";
    static constexpr const char* BloodTextPath = "Prefabs/UI/Dlg/WarDlg/BloodText";

    std::shared_ptr<SpacemanConfigDatabase> spacemanConfig;
    // The workers created so far, in creation order.
    std::vector<engine::Ref<SpaceMan>> spacemanList;
    // Waiting jobs, in posting order.
    std::vector<std::shared_ptr<SpacemanTask>> spacemanTaskList;
    float timer = 0;
    bool isSpacemenCreat = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Fills a new save with the six workers and creates the unlocked ones.
    void LoadSpacemanInfoList();
    SpaceMan* UnlockSpaceman(int32_t id, const glm::vec3& spawnPos);
    void UnlockSpacemanWork(int32_t id);
    std::vector<engine::Transform*> GetAliveSpacemanList() const;
    // The first created worker with this id, or null.
    SpaceMan* GetSpaceman(int32_t id) const;
    // A steering direction that bends over obstacles on the layers 2 and 8.
    static glm::vec3 GetMoveDir(engine::Transform* moveTransform, const glm::vec3& moveTarget);
    void ShowBloodText(float num, engine::Transform* target);
    void PlayShootSound() {}
    void PlayTurretShootSound() {}
    void ClearSpacemanList();

    void OnAddSpacemanTaskEvent(std::shared_ptr<SpacemanTask> task);
    void OnAddSpacemanTeachTaskEvent(std::shared_ptr<SpacemanTask> task);
    void OnDeleteSpacemanTaskEvent(int32_t taskId);

    void AssignSpacemanDoTask();
    std::shared_ptr<SpacemanTask> GetMaxPriorityTask() const;
    SpaceMan* CheckIdleSpaceman(int32_t needStamina, const glm::vec3& workPos) const;

private:
    std::shared_ptr<SpacemanInfo> CreatSpacemanInfo(int32_t spacemanId);
    SpaceMan* CreatSpaceman(const std::shared_ptr<SpacemanInfo>& spacemanInfo);
    void AddSpacemanTask(std::shared_ptr<SpacemanTask> task);
    // Creates the saved workers once per station set-up.
    void CheckStationSetUp();

    std::map<int32_t, std::shared_ptr<engine::PrefabAsset>> spacemanPrefabs;
    engine::Ref<BuildManager> loadedFor;
    bool subscribed = false;
};

}  // namespace game
