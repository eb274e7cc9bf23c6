/*
 * A tap puts the wallet at fixed amounts, ends sub-step 7 of the exhibition-hall guide and marks
 * the level's main tasks complete. Awake connects the button to the static OnClick, which works
 * only on shared singletons, in a fixed order: collect tasks, set the wallet, raise the event,
 * change the task states.
 */
#include "game/guide/GuideTestBtn.h"

#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/TaskRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(guideTestBtn);

void guideTestBtn::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick().AddListener(this, [] { OnClick(); });
}

void guideTestBtn::OnClick() {
    if (!engine::Settings::GetBool("debug_tools", false)) return;
    // The level's tasks, taken before the event can change the level.
    std::vector<std::shared_ptr<MainTaskData>> tasks;
    const int32_t level = UserData::Instance()->technologyLevel;
    if (auto db = ConfigManager::Instance().GetDatabase<MainTaskConfigDatabase>())
        for (const auto& row : db->GetAllDataList())
            if (row->technologyLevel == level)
                if (auto task = MainLineTaskData::Instance()->GetMainTaskData(row->id)) tasks.push_back(task);
    UserData* user = UserData::Instance();
    // The amounts are assigned, not added: a player holding 5000 coins drops to 2000.
    user->coin = 2000;
    user->steel = 100;
    user->converterMaterial = 10000;
    user->titanium = 100;
    EventManager::Instance()->TriggerEvent("EventGuideMainStepOver", GuideMainStep::ExhibitionHall, 7);
    // Works on the records collected above, so a level change during the event does not switch the
    // set.
    for (const auto& task : tasks) task->status = TaskStatus::Complete;
}

}  // namespace game
