#pragma once
// The main-line task bar on the main screen: the first task of the current
// level's sorted list. A tap claims a claimable task, runs the go action of a
// running one, or, once all are claimed, leads to the technology centre and
// its task dialog. The icon button opens the dialog directly.

#include <memory>

#include "engine/core/Object.h"
#include "game/config/TaskRows.h"
#include "game/tasks/MainLineTaskData.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MainTaskContainer : public engine::Behaviour {
public:
    static constexpr const char* ClaimableIcon = "UIImg/Button/btn_zhuxianrenwu2";
    static constexpr const char* TaskIcon = "UIImg/Button/btn_zhuxianrenwu";
    static constexpr const char* ExhibitionGuide_Key = "MExhibitionGuide_Key";

    engine::Ref<engine::Button> clickBtn;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> iconBtn;
    engine::Ref<engine::Text> progressText;
    std::shared_ptr<MainTaskData> taskData;
    std::shared_ptr<MainTaskConfigData> configData;
    engine::Ref<engine::GameObject> rewardTip;
    engine::Ref<engine::GameObject> taskTip;
    engine::Ref<engine::RectTransform> progressValue;
    engine::Ref<engine::Text> littleProgressText;

    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void OnTaskRefresh();
    void NewGuideOnTaskRefresh();
    // Shows `shown` of the level's sorted list.
    void ShowTask(const std::vector<std::shared_ptr<MainTaskData>>& list, std::shared_ptr<MainTaskData> shown);
    void UpdateProgress();
    void OnClickBtn();
    void OnGetReward();
    void OnIconBt();
    // The task dialog, unless the centre's upgrade runs ("正在升级中").
    void OpenTaskDialog();
};

}  // namespace game
