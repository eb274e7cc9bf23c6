/*
 * Runs the task dialog and holds the claim and progress helpers that the main-screen bar shares.
 * InitProperty binds the widgets, reads the top level and subscribes UpdateLevelBt; OnShow then
 * fills the icons, the task rows and the bottom area. MainTaskContent keeps a pool of MainTaskItem
 * rows and gives row i the task at place i of the list. A claim in a row changes the shared task,
 * stores it, redraws the list and fires the refresh event, which brings the level-up button up to
 * date. That button's state is decided in UpdateLevelBt from the claimed tasks and the cost of the
 * next level.
 */
#include "game/tasks/MainTaskLayer.h"

#include <algorithm>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/TechnologyUpperPreviewDlg.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/tasks/MainTaskChecker.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(MainTaskLayer);
ENGINE_REGISTER_CLASS(MainTaskContent);
ENGINE_REGISTER_CLASS(MainTaskItem);
ENGINE_REGISTER_CLASS(MainTaskPreviewPanel);

namespace {

// Tolerates a null root. A missing child is logged, and the result is then an empty Ref, so users
// test get() first.
template <class T>
engine::Ref<T> TaskPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t && root) engine::Log::Warn(root->gameObject()->name() + ": no child \"" + path + "\"");
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

engine::Ref<engine::GameObject> TaskObject(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

// A button that was not found is skipped, so a lookup can be passed in directly.
void TaskBind(engine::Button* button, engine::Behaviour* owner, std::function<void()> action) {
    if (button) button->onClick().AddListener(owner, std::move(action));
}

void TaskSetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void TaskSound() { SoundManager::Instance()->Play("Button"); }

// Null when the manager is absent, nothing is registered at index 0 or the object there is of
// another type; callers must test for it.
TechnologyArchitecture* Centre() {
    if (!ArchitectureManager::HasInstance()) return nullptr;
    return dynamic_cast<TechnologyArchitecture*>(
        ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Technology, 0));
}

// The centre's picture stage for a level.
int32_t CentreStage(int32_t level) {
    TechnologyArchitecture* centre = Centre();
    // Without a centre the level itself is used, capped at 9: level 4 stays 4, level 12 becomes 9.
    return centre ? centre->GetMaxLevel(level) : std::min(level, 9);
}

}  // namespace

// ---- the claim ----

bool ClaimMainTask(MainTaskData& task, engine::Transform* from) {
    // This check with the status change below makes the claim pay at most once: a second tap finds
    // Complete and gets false.
    if (task.status != TaskStatus::Reward) return false;
    task.status = TaskStatus::Complete;
    // The player still holds this reward from before, so the claim succeeds without paying. The
    // flag is cleared, so it excuses one claim only.
    if (task.rewardNotTakenBack) {
        task.rewardNotTakenBack = false;
        return true;
    }
    auto row = TaskManager::GetConfigData(task.id);
    // Without a config row there is nothing to credit, yet the task stays claimed and the answer
    // is true.
    if (!row) return true;
    const glm::vec3 origin = from ? from->position() : glm::vec3(0);
    // Credited with the status, so a quit while the icons fly loses nothing.
    for (const auto& reward : row->rewardInfos)
        UserCtrl::Instance()->GainRes(static_cast<ResEnum>(reward.type), reward.count, origin, false, 10, true);
    return true;
}

void ShowMainTaskProgress(const MainTaskData& task, engine::RectTransform* bar, float fullWidth, engine::Text* text) {
    const int32_t target = MainTaskChecker::GetTaskCount(task);
    if (bar) {
        // Comparing first caps the bar at fullWidth and keeps a target of 0 out of the division,
        // as a count of 0 already reaches it. The casts matter: 3 / 4 in integers would be 0,
        // while here a fullWidth of 200 gives 150.
        const float width = task.taskCount >= target
                                ? fullWidth
                                : static_cast<float>(task.taskCount) / static_cast<float>(target) * fullWidth;
        // Only the width changes; the height is read back from the bar.
        bar->SetSizeDelta({width, bar->sizeDelta().y});
    }
    // The text is not capped as the bar is: a count of 5 against a target of 3 reads "5/3".
    if (text) text->SetText(std::to_string(task.taskCount) + "/" + std::to_string(target));
}

// ---- one row ----

void MainTaskItem::Init() {
    engine::Transform* root = transform();
    taskText = TaskPart<engine::Text>(root, "TaskText");
    goBt = TaskPart<engine::Button>(root, "GoBt");
    awardBt = TaskPart<engine::Button>(root, "AwardBt");
    iconImg = TaskPart<engine::Image>(root, "IconBg/IconImg");
    upImg = TaskObject(root, "IconBg/UpImg");
    progressValue = TaskPart<engine::RectTransform>(root, "Progress/ProgressValue");
    progressText = TaskPart<engine::Text>(root, "Progress/ProgressText");
    awardGridGroup = engine::Ref<engine::Transform>(root->Find("AwardText/AwardGridGroup"));
    tickGo = TaskObject(root, "Tick");
    // MainTaskContent::Show calls Init once, when it makes the row. Reusing the row goes through
    // Show alone, so the listeners are not added twice.
    TaskBind(goBt.get(), this, [this] { OnGoBtClick(); });
    TaskBind(awardBt.get(), this, [this] { OnAwardBtClick(); });
}

void MainTaskItem::Show(const std::shared_ptr<MainTaskData>& data) {
    // Null data leaves the row as it was, including its visibility.
    if (!data) return;
    configData = TaskManager::GetConfigData(data->id);
    if (engine::Transform* group = awardGridGroup.get(); group && configData) {
        // Holds pointers into configData's reward list, which stay valid as configData keeps the
        // row alive through this method. Rewards with a count of 0 or less get no grid.
        std::vector<const GoodsInfo*> rewards;
        for (const auto& reward : configData->rewardInfos)
            if (reward.count > 0) rewards.push_back(&reward);
        // Rows are reused for other tasks as the order changes: grids are
        // added when a task has more rewards, and spare ones hidden.
        if (static_cast<size_t>(group->childCount()) < rewards.size()) {
            auto grid = engine::Resources::Load<engine::PrefabAsset>(GridPath);
            if (!grid || !grid->prefab)
                engine::Log::Error(std::string("MainTaskItem: the grid template \"") + GridPath + "\" cannot be loaded");
            else
                while (static_cast<size_t>(group->childCount()) < rewards.size())
                    if (!engine::Instantiate(*grid->prefab, group)) break;
        }
        // With four grids and two rewards, grids 0 and 1 are filled and 2 and 3 hidden. The loop
        // runs over the children, not the rewards, so it stays in range even when grids could not
        // be made.
        for (int32_t k = 0; k < group->childCount(); ++k) {
            engine::Transform* cell = group->GetChild(k);
            const bool used = static_cast<size_t>(k) < rewards.size();
            cell->gameObject()->SetActive(used);
            if (!used) continue;
            const GoodsInfo& reward = *rewards[static_cast<size_t>(k)];
            if (auto* count = TaskPart<engine::Text>(cell, "CountText").get()) count->SetText(std::to_string(reward.count));
            if (auto* image = cell->gameObject()->GetComponent<engine::Image>())
                image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(reward.type)));
        }
    }
    gameObject()->SetActive(true);
    // Must be set before CheckIsComplete, which picks the button from this field, and it is the
    // task the two click handlers act on later.
    taskData = data;
    if (configData) {
        if (engine::Text* t = taskText.get()) t->SetText(configData->title);
        if (engine::Image* icon = iconImg.get()) icon->SetSprite(configData->icon);
    }
    TaskSetActive(upImg.get(), data->type == TaskType::UpLevelTask);
    CheckIsComplete();
    // 350 is the full bar width in a dialog row: 1 of 5 done gives 70.
    ShowMainTaskProgress(*data, progressValue.get(), 350, progressText.get());
}

void MainTaskItem::Hide() { gameObject()->SetActive(false); }

void MainTaskItem::CheckIsComplete() {
    engine::GameObject* go = goBt.get() ? goBt.get()->gameObject() : nullptr;
    engine::GameObject* award = awardBt.get() ? awardBt.get()->gameObject() : nullptr;
    // All three are switched off first, since a reused row may still show the state of its former
    // task. At most one comes back on, and none without a task.
    TaskSetActive(go, false);
    TaskSetActive(tickGo.get(), false);
    TaskSetActive(award, false);
    if (!taskData) return;
    switch (taskData->status) {
        case TaskStatus::Complete: TaskSetActive(tickGo.get(), true); break;
        case TaskStatus::Reward: TaskSetActive(award, true); break;
        // None and Working both end here and offer the go button.
        default: TaskSetActive(go, true); break;
    }
}

// Only swaps the task; the widgets keep their old content until Show or CheckIsComplete runs.
void MainTaskItem::SetData(int32_t taskId) { taskData = MainLineTaskData::Instance()->GetMainTaskData(taskId); }

void MainTaskItem::OnGoBtClick() {
    TaskSound();
    // The dialog is closed and the main layer shown again before the go action starts.
    Close();
    if (taskData) MainTaskChecker::GoToTaskTarget(*taskData);
}

void MainTaskItem::OnAwardBtClick() {
    TaskSound();
    if (!taskData) return;
    engine::Transform* from = awardBt.get() ? awardBt.get()->transform() : transform();
    // A refused claim ends here, so nothing is stored and no refresh is sent.
    if (!ClaimMainTask(*taskData, from)) return;
    // Has to come before the list is redrawn: Show may give this row another task, and taskData
    // would then no longer be the claimed one.
    MainLineTaskData::Instance()->SetTaskData(*taskData);
    if (MainTaskLayer* layer = UIManager::Instance()->GetLayer<MainTaskLayer>())
        if (MainTaskContent* list = layer->content.get()) list->Show();
    // Listeners include the bar on the main screen and the dialog's own UpdateLevelBt, so the last
    // claim can enable the level-up button at once.
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskRefresh);
}

void MainTaskItem::Close() {
    UIManager* ui = UIManager::Instance();
    // Makes the same layer switch as the dialog's close button but without the click sound, which
    // OnGoBtClick has already played.
    ui->HideLayer<MainTaskLayer>();
    ui->ShowLayer<ResTopLayer>();
    ui->ShowLayer<MainLayer>();
}

// ---- the list ----

void MainTaskContent::Init() {
    // The table is read from its resource again, as the dialog opens.
    ConfigManager::Instance().GetDatabase<MainTaskConfigDatabase>();
}

void MainTaskContent::Show() {
    const auto list = TaskManager::GetConfigDataArr();
    // The template is loaded on the first call and kept. After a failed load the field stays
    // empty, so the next Show tries again.
    if (!itemTemplate) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
        if (!asset || !asset->prefab) {
            engine::Log::Error(std::string("MainTaskContent: the row template \"") + ItemPath + "\" cannot be loaded");
            return;
        }
        itemTemplate = asset;
    }
    engine::Transform* root = transform();
    // The pool only grows: going from four tasks to six adds two rows, and going back to four
    // leaves all six in place.
    while (static_cast<size_t>(root->childCount()) < list.size()) {
        engine::GameObject* go = engine::Instantiate(*itemTemplate->prefab, root);
        if (!go) break;
        // The row's component is added in code, and Init has to find its widgets before the loop
        // below calls Show on it.
        go->AddComponent<MainTaskItem>()->Init();
    }
    for (int32_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject* go = root->GetChild(i)->gameObject();
        auto* item = go->GetComponent<MainTaskItem>();
        if (!item) continue;
        // Child order is list order, so a changed sorting shows up by refilling rows, not by
        // moving them.
        if (static_cast<size_t>(i) < list.size()) item->Show(list[static_cast<size_t>(i)]);
        else item->Hide();
    }
}

// ---- the preview panel ----

void MainTaskPreviewPanel::Init() {
    // The button is needed only for this binding and is not kept in a field.
    TaskBind(TaskPart<engine::Button>(transform(), "CloseBt").get(), this, [this] { OnCloseBtClick(); });
}

void MainTaskPreviewPanel::Show() {
    gameObject()->SetActive(true);
    // Loaded on the first Show and kept afterwards; an empty result is tried again next time.
    if (!itemTemplate) itemTemplate = engine::Resources::Load<engine::PrefabAsset>(LittleBuildItemPath);
    UpdateIcon();
}

void MainTaskPreviewPanel::Hide() { gameObject()->SetActive(false); }

void MainTaskPreviewPanel::UpdateIcon() {
    const std::string next = std::to_string(UserData::Instance()->technologyLevel + 2);
    if (auto* image = TaskPart<engine::Image>(transform(), "Icon/Image").get()) image->SetSprite("BuildImg/keyanshi" + next);
    if (auto* text = TaskPart<engine::Text>(transform(), "Icon/Text").get()) text->SetText("下一等级" + next);
}

void MainTaskPreviewPanel::OnCloseBtClick() {
    TaskSound();
    Hide();
}

// ---- the dialog ----

void MainTaskLayer::InitProperty() {
    ClosableDlg::InitProperty();
    engine::Transform* root = transform();
    leftIconImg = TaskPart<engine::Image>(root, "IconBg/LeftIcon");
    leftIconText = TaskPart<engine::Text>(root, "IconBg/LeftIcon/LeftText");
    rightIconImg = TaskPart<engine::Image>(root, "IconBg/Max/RightIcon");
    rightIconText = TaskPart<engine::Text>(root, "IconBg/Max/RightText");
    if (engine::Transform* list = root->Find("Scroll View/Viewport/Content")) {
        // The list component is attached here, so `content` stays empty when the scroll view's
        // child is missing, and RefreshContent then does nothing.
        auto* made = list->gameObject()->AddComponent<MainTaskContent>();
        made->Init();
        content = engine::Ref<MainTaskContent>(made);
    } else {
        engine::Log::Error("MainTaskLayer: no child \"Scroll View/Viewport/Content\"");
    }
    upGoodsImg = TaskPart<engine::Image>(root, "Bottom/Goods");
    upGoodsText = TaskPart<engine::Text>(root, "Bottom/Goods/Text");
    upAlloyText = TaskPart<engine::Text>(root, "Bottom/Alloy/Text");
    levelUpBt = TaskPart<engine::Button>(root, "Bottom/LevelUpBt");
    levelUpBtText = TaskPart<engine::Text>(root, "Bottom/LevelUpBt/Text");
    timeText = TaskPart<engine::Text>(root, "Bottom/Time/Text");
    maxPoint = engine::Ref<engine::Transform>(root->Find("IconBg/Max"));
    TaskBind(levelUpBt.get(), this, [this] { OnLevelUpBtClick(); });
    TaskBind(TaskPart<engine::Button>(root, "Bottom/PreviewBt").get(), this, [this] { OnPreviewBtClick(); });
    // Needed before the first OnShow, since UpdateIcon, UpdateBottom and UpdateLevelBt all compare
    // the player's level with this value.
    GetMaxScienceLevel();
    EventManager* em = EventManager::Instance();
    // Both events lead to the same handler. They stay subscribed until OnDestroy, so it can also
    // run while the dialog is hidden and must not rely on OnShow.
    em->AddEvent(TaskEvent::EventUpdateLevelUpBtn, this, &MainTaskLayer::UpdateLevelBt);
    em->AddEvent(TaskEvent::EventMainTaskRefresh, this, &MainTaskLayer::UpdateLevelBt);
}

void MainTaskLayer::OnDestroy() {
    ClosableDlg::OnDestroy();
    if (!EventManager::HasInstance()) return;
    EventManager* em = EventManager::Instance();
    // Mirrors the two subscriptions of InitProperty; a handler left behind would be called on a
    // destroyed dialog.
    em->DelEvent(TaskEvent::EventUpdateLevelUpBtn, this, &MainTaskLayer::UpdateLevelBt);
    em->DelEvent(TaskEvent::EventMainTaskRefresh, this, &MainTaskLayer::UpdateLevelBt);
}

void MainTaskLayer::OnShow(const std::any& obj) {
    ClosableDlg::OnShow(obj);
    UpdateIcon();
    RefreshContent();
    UpdateBottom();
    // Fetched once and then kept. If there is no centre yet, OnLevelUpBtClick tries again.
    if (!architectureData)
        if (TechnologyArchitecture* centre = Centre()) architectureData = centre->architectureData;
    // Starts guide step 5, which OnLevelUpBtClick ends.
    GuideStepStart(GuideMainStep::LevelUpTechnology, 5, true);
}

void MainTaskLayer::RefreshContent() {
    if (MainTaskContent* list = content.get()) list->Show();
}

void MainTaskLayer::GetMaxScienceLevel() {
    auto table = ConfigManager::Instance().GetDatabase<TechnologyArchitectureConfigDatabase>();
    // Levels count from 0, so a table of ten rows has 9 as its top level. Without a table the
    // result is 0, which makes every level from 0 up count as the top one and keeps the button
    // off.
    maxScienceLevel = table ? table->GetCount() - 1 : 0;
}

void MainTaskLayer::UpdateIcon() {
    const int32_t level = UserData::Instance()->technologyLevel;
    TechnologyArchitecture* centre = Centre();
    // The pictures follow the level of the centre itself, while the captions show the player's
    // technologyLevel, which also stands in when the centre has no info.
    const int32_t centreLevel = centre && centre->architectureInfo ? centre->architectureInfo->level : level;
    if (engine::Image* left = leftIconImg.get()) left->SetSprite(LevelSpritePrefix + std::to_string(CentreStage(centreLevel)));
    if (engine::Text* t = leftIconText.get()) t->SetText("等级" + std::to_string(level));
    // With a top level of 9, level 8 still shows a right side reading 9; level 9 falls through to
    // the display for the top level.
    if (maxScienceLevel >= level + 1) {
        if (engine::Transform* max = maxPoint.get()) max->gameObject()->SetActive(true);
        if (engine::Image* right = rightIconImg.get())
            right->SetSprite(LevelSpritePrefix + std::to_string(CentreStage(centreLevel + 1)));
        if (engine::Text* t = rightIconText.get()) t->SetText("等级" + std::to_string(level + 1));
        return;
    }
    if (engine::Transform* max = maxPoint.get()) max->gameObject()->SetActive(false);
    if (engine::Text* t = leftIconText.get()) t->SetText("已满级");
    if (engine::Image* left = leftIconImg.get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(left->transform())) rect->SetAnchoredPosition({0, 10});
    if (engine::Button* b = levelUpBt.get()) b->SetInteractable(false);
    if (engine::Transform* bottom = transform()->Find("Bottom"))
        for (int32_t i = 0; i < bottom->childCount(); ++i) {
            engine::GameObject* child = bottom->GetChild(i)->gameObject();
            // Everything under Bottom goes except children whose name contains "LevelUpBt", so the
            // button stays visible though it is disabled.
            if (child->name().find("LevelUpBt") == std::string::npos) child->SetActive(false);
        }
}

std::shared_ptr<TechnologyArchitectureConfigData> MainTaskLayer::NextRow() const {
    auto table = ConfigManager::Instance().GetDatabase<TechnologyArchitectureConfigDatabase>();
    // Rows are keyed by the level as text: at level 3 this looks up "4".
    return table ? table->GetDataByKey(std::to_string(UserData::Instance()->technologyLevel + 1)) : nullptr;
}

void MainTaskLayer::UpdateBottom() {
    // At the top level there is no next cost or time to fill in, so only the button is switched
    // off.
    if (UserData::Instance()->technologyLevel >= maxScienceLevel) {
        if (engine::Button* b = levelUpBt.get()) b->SetInteractable(false);
        return;
    }
    nextData = NextRow();
    if (nextData) {
        for (const auto& cost : nextData->expendGoods) {
            // Only the coin cost has a place in this area. Other costs are not shown here but
            // still count in UpdateLevelBt, which checks the whole of expendGoods.
            if (cost.type != static_cast<int32_t>(ResEnum::Coin)) continue;
            if (engine::Text* t = upGoodsText.get()) t->SetText(std::to_string(cost.count));
            if (engine::Image* img = upGoodsImg.get()) img->SetSprite(UserCtrl::Instance()->GetResSpritePath(ResEnum::Coin));
        }
        if (engine::Text* t = timeText.get())
            t->SetText(UITool::ConvertSeconds(static_cast<int32_t>(nextData->buildExpendTime), true));
    }
    // Called even without a next row, as UpdateLevelBt then switches the button off.
    UpdateLevelBt();
}

void MainTaskLayer::UpdateLevelBt() {
    engine::Button* button = levelUpBt.get();
    engine::Text* caption = levelUpBtText.get();
    // At the top level there is no next row and the button stays off.
    if (UserData::Instance()->technologyLevel >= maxScienceLevel) {
        if (button) button->SetInteractable(false);
        return;
    }
    // Read again because events call this method without UpdateBottom, and the level may have
    // changed since.
    nextData = NextRow();
    std::string text = "任务未完成";
    bool on = false;
    // Tasks are judged before resources, so a player short of both sees the task caption. With all
    // tasks claimed, enough resources give "升级" and an active button; a shortage or a missing next
    // row gives "资源不足" and an inactive one.
    if (CheckTaskIsAllComplete()) {
        on = nextData && UserCtrl::Instance()->IsResAllEnough(nextData->expendGoods, false, false);
        text = on ? "升级" : "资源不足";
    }
    if (caption) caption->SetText(text);
    if (button) button->SetInteractable(on);
}

bool MainTaskLayer::CheckTaskIsAllComplete() {
    // A task waiting in Reward is finished but not claimed, so it still makes the answer false.
    for (const auto& task : TaskManager::GetConfigDataArr())
        if (task->status != TaskStatus::Complete) return false;
    return true;
}

void MainTaskLayer::OnLevelUpBtClick() {
    TaskSound();
    // Second chance for the lookup in OnShow, as the event below carries this data.
    if (!architectureData)
        if (TechnologyArchitecture* centre = Centre()) architectureData = centre->architectureData;
    EventManager::Instance()->TriggerEvent("EventBuildStart", architectureData);
    // The camera is sent to the centre before the dialog closes, so the building is in view when
    // the main layer returns.
    if (TechnologyArchitecture* centre = Centre(); centre && CameraManager::HasInstance())
        CameraManager::Instance()->SetTarget(centre->transform(), false, true);
    OnCloseBtClick();
    GuideStepOver(GuideMainStep::LevelUpTechnology, 5, true);
}

void MainTaskLayer::OnCloseBtClick() {
    TaskSound();
    UIManager* ui = UIManager::Instance();
    // Undoes OpenTaskDialog of the task bar, which hid the main layer when it opened this dialog.
    ui->HideLayer(this);
    ui->ShowLayer<ResTopLayer>();
    ui->ShowLayer<MainLayer>();
}

void MainTaskLayer::OnPreviewBtClick() {
    TaskSound();
    // Uses the same limit as the button: below the top level there is a next one to preview, at
    // the top only the notice appears.
    if (UserData::Instance()->technologyLevel < maxScienceLevel)
        UIManager::Instance()->ShowLayer<TechnologyUpperPreviewDlg>(std::string("showNext"));
    else UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("已达到最高等级"));
}

}  // namespace game
