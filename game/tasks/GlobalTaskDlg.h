#pragma once
// The global tasks' two views: the dialog listing the unclaimed tasks, and
// the main screen's bar showing the first claimable (else the first open)
// task. Both claim: the rewards go into the goods store at once, the task
// becomes claimed and "EventGlobalTaskReward" opens the next layers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/config/TaskRows.h"
#include "game/core/GoodsInfo.h"
#include "game/tasks/TaskRecords.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
class VerticalLayoutGroup;
}  // namespace engine

namespace game {

enum class TaskDlgType : int32_t { None = 0, World = 1, Global = 2 };

// Pays a global task's rewards into the goods store at once (roles unlock
// their spaceman), flies the goods' pictures from `from` only to show them,
// marks the task claimed and raises "EventGlobalTaskReward".
void ClaimGlobalTask(const std::shared_ptr<GlobalTaskData>& task, engine::Transform* from, int32_t pieces);

// One row of the task dialog. Parts: "Icon", "Title", "Desc", "GetBtn" (its
// child "Text" the label), "Bar", "Goods" (the reward cells, each with
// "Icon" and "Text").
class BaseTaskItem : public engine::Behaviour {
public:
    static constexpr float ITEM_DIS = 160;
    static constexpr const char* BlueSprite = "Prefabs/UI/Sprite/btn_lan";
    static constexpr const char* YellowSprite = "Prefabs/UI/Sprite/btn_huang";

    struct GoodsItem {
        engine::Ref<engine::GameObject> gameObject;
        GoodsInfo goodsInfo;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> text;

        explicit GoodsItem(engine::GameObject* cell);
        void SetGoodsInfo(const GoodsInfo& info);
    };

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title, desc;
    engine::Ref<engine::Button> getBtn;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::GameObject> originGoodsItem;
    std::vector<GoodsItem> items;
    TaskStatus taskStatus = TaskStatus::None;

    void Awake() override;
    void OnDestroy() override;
    virtual void OnEventGlobalTaskRefresh() {}
    virtual void OnClick() {}
    void SetGetStatus(TaskStatus status);
    std::string GetBtnLabel() const;

protected:
    // Title, picture (when named), button, description and bar of one task.
    void ShowTexts(const std::string& titleText, const std::string& iconName, TaskStatus status,
                   const std::string& descText, float rate);
    // One shown cell per reward above 0, in order, more cells made as needed;
    // each named "GoodsItem_" and the reward's index in `rewards`, or with
    // `byCell` the cell's own index.
    void FillRewards(const std::vector<GoodsInfo>& rewards, bool byCell);
};

class GlobalTaskItem : public BaseTaskItem {
public:
    std::shared_ptr<GlobalTaskData> taskData;
    std::shared_ptr<GlobalTaskConfigData> configData;

    const std::shared_ptr<GlobalTaskData>& GetData() const { return taskData; }
    void Awake() override;
    void SetData(const std::shared_ptr<GlobalTaskData>& data);
    void OnEventGlobalTaskRefresh() override;
    void OnClick() override;
    // Flies and pays the shown rewards.
    void DealReward();
};

// A galaxy task's row: as a global one, from its GalaxyTask row.
class WorldTaskItem : public BaseTaskItem {
public:
    std::shared_ptr<WorldTaskData> taskData;
    std::shared_ptr<GalaxyTaskConfigData> configData;

    const std::shared_ptr<WorldTaskData>& GetData() const { return taskData; }
    void SetData(const std::shared_ptr<WorldTaskData>& data);
};

// Parts: "Bg/List" (the rows' layout group, its first child the template
// row), "Bg/WorldTaskItem" (the galaxy row) and "CloseBt".
class TaskDlg : public BaseLayer {
public:
    engine::Ref<GlobalTaskItem> originGlobalTaskItem;
    engine::Ref<WorldTaskItem> originWorldTaskItem;
    // Galaxy rows: only the template's, hidden at every opening.
    std::vector<engine::Ref<WorldTaskItem>> worldTaskItems;
    std::vector<engine::Ref<GlobalTaskItem>> globalTaskItems;
    engine::Ref<engine::VerticalLayoutGroup> itemLayout;
    // Compared with the asked kind at show; kept at its template value.
    TaskDlgType type = TaskDlgType::None;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnDestroy() override;
    void OnClick();
    void UpdateItems(TaskDlgType dlgType);
    void OnEventGlobalTaskReward(std::shared_ptr<GlobalTaskData> task);
    void OnEventGlobalTaskRefresh();
    // Slides claimed rows out and moves the others up into place.
    void RowAnimation();
    void VisitFields(engine::Visitor& v) override;
};

// The main screen's global-task bar. Parts: "Icon" (a button), "TaskText"
// (with an outline), "TaskTip", "RewardTip", "Effect" (an animator with the
// states "EffectOn" and "EffectOff"); the bar itself is a button.
class BaseTaskContainer : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> taskText;
    std::string maskCompleteSp = "Prefabs/UI/Sprite/btn_huang";
    std::string maskNormalSp = "Prefabs/UI/Sprite/btn_lan";
    engine::Color normalColor{0.0f, 154.0f / 255, 211.0f / 255, 128.0f / 255};
    engine::Color completeColor{168.0f / 255, 127.0f / 255, 3.0f / 255, 128.0f / 255};

    virtual void ShowTaskInfo(const std::shared_ptr<GlobalTaskData>&) {}
    virtual void OnRefresh() {}
    virtual void OnClick() {}
    void VisitFields(engine::Visitor& v) override;
};

class GlobalTaskContainer : public BaseTaskContainer {
public:
    std::shared_ptr<GlobalTaskData> taskData;
    engine::Ref<engine::Animator> effect;
    engine::Ref<engine::GameObject> taskTip, rewardTip;

    void Awake() override;
    void OnDestroy() override;
    void ShowTaskInfo(const std::shared_ptr<GlobalTaskData>&) override { OnRefresh(); }
    void OnRefresh() override;
    void OnClick() override;
    void OnClickIcon();
    void OnGetReward();
    void OnTaskComplete();
    void OnTaskReward(std::shared_ptr<GlobalTaskData> task);
    void OnTaskRefresh();
};

}  // namespace game
