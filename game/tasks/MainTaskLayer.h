#pragma once
// The technology centre's task dialog: the main-line tasks of the current
// level with their progress, rewards and go or claim buttons, the centre's
// current and next level, and the level-up button, which works only once
// every task of the level is claimed and the wallet covers the cost.

#include <any>
#include <memory>

#include "engine/core/Object.h"
#include "game/config/ArchitectureRows.h"
#include "game/config/DistrictRows.h"
#include "game/tasks/MainLineTaskData.h"
#include "game/ui/ClosableDlg.h"

namespace engine {
class Button;
class GameObject;
class PrefabAsset;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Claims a claimable main-line task: the status changes and every reward
// above 0 is credited past the wallet's capacities in the same step; the
// fly-in from `from` only shows it. A task whose rolled-back reward stayed
// with the player pays nothing. Answers false when the task was not claimable.
bool ClaimMainTask(MainTaskData& task, engine::Transform* from);

// Progress bar width and "count/target" of a task.
void ShowMainTaskProgress(const MainTaskData& task, engine::RectTransform* bar, float fullWidth, engine::Text* text);

class MainTaskItem : public engine::Behaviour {
public:
    static constexpr const char* GridPath = "Prefabs/UI/MainTaskLayer/TaskAwardGrid";

    engine::Ref<engine::Text> taskText;
    engine::Ref<engine::Button> goBt;
    engine::Ref<engine::Button> awardBt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::GameObject> upImg;
    engine::Ref<engine::RectTransform> progressValue;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Transform> awardGridGroup;
    engine::Ref<engine::GameObject> tickGo;
    std::shared_ptr<MainTaskData> taskData;
    std::shared_ptr<MainTaskConfigData> configData;

    void Init();
    void Show(const std::shared_ptr<MainTaskData>& data);
    void Hide();
    void CheckIsComplete();
    void SetData(int32_t taskId);
    void OnGoBtClick();
    void OnAwardBtClick();
    void Close();
};

class MainTaskContent : public engine::Behaviour {
public:
    static constexpr const char* ItemPath = "Prefabs/UI/MainTaskLayer/MainTaskItem";

    std::shared_ptr<engine::PrefabAsset> itemTemplate;

    void Init();
    // Rows are reused: the spare ones are hidden, never destroyed.
    void Show();
};

// Made for the dialog; nothing opens it.
class MainTaskPreviewPanel : public engine::Behaviour {
public:
    static constexpr const char* LittleBuildItemPath = "Prefabs/UI/MainTaskLayer/LittleBuildItem";

    std::shared_ptr<engine::PrefabAsset> itemTemplate;

    void Init();
    void Show();
    void Hide();
    void UpdateIcon();
    void UpdateNewBuilds() {}
    void UpdateNewArea() {}
    void UpdateBuildCountArea() {}
    void OnCloseBtClick();
};

class MainTaskLayer : public ClosableDlg {
public:
    static constexpr const char* LevelSpritePrefix = "Prefabs/Scene/Architecture/Technology/Level";

    engine::Ref<engine::Image> leftIconImg;
    engine::Ref<engine::Text> leftIconText;
    engine::Ref<engine::Image> rightIconImg;
    engine::Ref<engine::Text> rightIconText;
    engine::Ref<MainTaskContent> content;
    engine::Ref<engine::Image> upGoodsImg;
    engine::Ref<engine::Text> upGoodsText;
    engine::Ref<engine::Text> upAlloyText;
    engine::Ref<engine::Button> levelUpBt;
    engine::Ref<engine::Text> levelUpBtText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<MainTaskPreviewPanel> previewPanel;
    engine::Ref<engine::Transform> maxPoint;
    int32_t maxScienceLevel = 0;
    std::shared_ptr<TechnologyArchitectureConfigData> nextData;
    std::shared_ptr<ArchitectureConfigData> architectureData;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnDestroy() override;
    void RefreshContent();
    void GetMaxScienceLevel();
    void UpdateIcon();
    void UpdateBottom();
    void UpdateLevelBt();
    // Every main-line task of the current level is claimed (true for none);
    // reads no field of the dialog, so it answers before the dialog was shown.
    static bool CheckTaskIsAllComplete();
    void OnLevelUpBtClick();
    void OnPreviewBtClick();
    void OnCloseBtClick() override;

private:
    std::shared_ptr<TechnologyArchitectureConfigData> NextRow() const;
};

}  // namespace game
