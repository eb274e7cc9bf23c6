/*
 * Keeps the task bar in step with the task list and turns taps on it into actions. Awake
 * subscribes two refresh handlers; each reads the list afresh, picks a task and hands it to
 * ShowTask, which stores it in taskData and configData and redraws the texts, tips and icon. A
 * later tap acts on that stored task, so its effect follows the last refresh. Paying rewards and
 * sizing the progress bar are left to ClaimMainTask and ShowMainTaskProgress, which the task
 * dialog uses too.
 */
#include "game/tasks/MainTaskContainer.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/tasks/MainTaskChecker.h"
#include "game/tasks/MainTaskLayer.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MainTaskContainer);

namespace {

// A missing child is logged and gives an empty Ref; a child without a T gives one silently.
// Callers therefore test get() before each use.
template <class T>
engine::Ref<T> BarPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    if (!t) engine::Log::Warn(root->gameObject()->name() + ": no child \"" + path + "\"");
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

engine::Ref<engine::GameObject> BarObject(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

void BarShow(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Focuses the camera on the technology centre with the outline.
void FocusCentre(Action arrived = nullptr) {
    // With no manager or no centre this returns quietly, and `arrived` is not called.
    if (!ArchitectureManager::HasInstance() || !CameraManager::HasInstance()) return;
    BaseArchitecture* centre = ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Technology, 0);
    if (!centre) return;
    if (arrived) CameraManager::Instance()->SetTarget(centre->transform(), false, std::move(arrived), true);
    else CameraManager::Instance()->SetTarget(centre->transform(), false, true);
}

bool CentreUpgrading() {
    auto entry = ArchitectureData::Instance()->GetArchitectureInfo(static_cast<int32_t>(ArchitectureType::Technology), 0);
    // No entry counts as not upgrading; only an existing, incomplete one blocks the dialog.
    return entry && !entry->isComplete;
}

}  // namespace

void MainTaskContainer::Awake() {
    // The tips are looked up before Init, because Init ends in OnTaskRefresh, which already
    // switches them through ShowTask.
    taskTip = BarObject(transform(), "TaskTip");
    rewardTip = BarObject(transform(), "RewardTip");
    EventManager* em = EventManager::Instance();
    em->AddEvent(TaskEvent::EventMainTaskRefresh, this, &MainTaskContainer::OnTaskRefresh);
    em->AddEvent(ExhibitionGuide_Key, this, &MainTaskContainer::NewGuideOnTaskRefresh);
    Init();
}

void MainTaskContainer::OnDestroy() {
    // At shutdown the event manager may be gone first; then there is nothing left to unsubscribe
    // from.
    if (!EventManager::HasInstance()) return;
    EventManager* em = EventManager::Instance();
    em->DelEvent(TaskEvent::EventMainTaskRefresh, this, &MainTaskContainer::OnTaskRefresh);
    em->DelEvent(ExhibitionGuide_Key, this, &MainTaskContainer::NewGuideOnTaskRefresh);
}

void MainTaskContainer::Init() {
    engine::Transform* root = transform();
    clickBtn = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    titleText = BarPart<engine::Text>(root, "TitleText");
    iconBtn = BarPart<engine::Button>(root, "Icon");
    progressText = BarPart<engine::Text>(root, "ProgressText");
    progressValue = BarPart<engine::RectTransform>(root, "Progress/ProgressValue");
    littleProgressText = BarPart<engine::Text>(root, "Progress/ProgressText");
    if (engine::Button* b = clickBtn.get()) b->onClick().AddListener(this, [this] { OnClickBtn(); });
    if (engine::Button* b = iconBtn.get()) b->onClick().AddListener(this, [this] { OnIconBt(); });
    OnTaskRefresh();
}

void MainTaskContainer::OnTaskRefresh() {
    const auto list = TaskManager::GetConfigDataArr();
    // A level without tasks has nothing to show either.
    const bool shown = UserData::Instance()->technologyLevel != 0 && !list.empty();
    // The subscriptions last until OnDestroy, not until the bar is hidden, so a later refresh can
    // show it again. The return below also protects list.front(), which needs a non-empty list.
    gameObject()->SetActive(shown);
    if (!shown) return;
    ShowTask(list, list.front());
}

void MainTaskContainer::NewGuideOnTaskRefresh() {
    const auto list = TaskManager::GetConfigDataArr();
    std::shared_ptr<MainTaskData> guided;
    // Picks task 8 wherever it stands in the list, while OnTaskRefresh takes the front one.
    for (const auto& task : list)
        if (task->id == 8) guided = task;
    if (!guided) {
        // With taskData empty, OnClickBtn stops before its status switch.
        taskData.reset();
        engine::Log::Info("当前新手引导查找任务为空");
        return;
    }
    gameObject()->SetActive(UserData::Instance()->technologyLevel != 0);
    ShowTask(list, guided);
}

void MainTaskContainer::ShowTask(const std::vector<std::shared_ptr<MainTaskData>>& list,
                                 std::shared_ptr<MainTaskData> shown) {
    // `shown` must not be null, as it is dereferenced in the next line. It is stored first because
    // UpdateProgress reads the field.
    taskData = std::move(shown);
    configData = TaskManager::GetConfigData(taskData->id);
    if (engine::Text* t = titleText.get()) t->SetText(configData ? configData->title : "");
    UpdateProgress();
    int32_t claimed = 0;
    // Only claimed tasks count here: of five tasks with two claimed and one waiting in Reward, the
    // text reads "2/5".
    for (const auto& task : list)
        if (task->status == TaskStatus::Complete) ++claimed;
    if (engine::Text* t = progressText.get()) t->SetText(std::to_string(claimed) + "/" + std::to_string(list.size()));
    const bool claimable = taskData->status == TaskStatus::Reward;
    BarShow(rewardTip.get(), claimable);
    BarShow(taskTip.get(), !claimable);
    if (engine::Button* icon = iconBtn.get())
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->SetSprite(claimable ? ClaimableIcon : TaskIcon);
    // Replaces the title set above, since a claimed task has nothing left to do but lead to the
    // centre.
    if (taskData->status == TaskStatus::Complete)
        if (engine::Text* t = titleText.get()) t->SetText("前往升级科技中心");
}

void MainTaskContainer::UpdateProgress() {
    // 200 is the width of the full bar: 3 of 4 done gives 150.
    if (taskData) ShowMainTaskProgress(*taskData, progressValue.get(), 200, littleProgressText.get());
}

void MainTaskContainer::OnClickBtn() {
    if (configData && configData->id == 8) GuideStepOver(GuideMainStep::ExhibitionHall, 2, false);
    SoundManager::Instance()->Play("Button");
    if (UIManager::Instance()->GetLayer<MainLayer>()) UIManager::Instance()->GetLayer<MainLayer>()->HideGuideAni();
    if (!taskData) return;
    switch (taskData->status) {
        case TaskStatus::None:
        case TaskStatus::Working: MainTaskChecker::GoToTaskTarget(*taskData); break;
        case TaskStatus::Reward:
            // The claim moves the task from Reward to Complete, so the bar is rebuilt from the
            // list right after it.
            OnGetReward();
            OnTaskRefresh();
            break;
        case TaskStatus::Complete:
            // When the guide step triggers, its start event waits until the camera has arrived,
            // and the return keeps the dialog from opening over it.
            if (GuideManager::Instance()->CheckTrigger(GuideMainStep::LevelUpTechnology, 2, true)) {
                FocusCentre([] {
                    EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::LevelUpTechnology, 2);
                });
                return;
            }
            BarShow(taskTip.get(), true);
            BarShow(rewardTip.get(), false);
            FocusCentre();
            OpenTaskDialog();
            break;
    }
}

void MainTaskContainer::OnGetReward() {
    // Reached only from the Reward case of OnClickBtn, after its null check, so taskData is set.
    if (taskData->id == 0) GuideStepOver(GuideMainStep::LevelUpTechnology, 0, true);
    SoundManager::Instance()->Play("Button");
    engine::Transform* from = clickBtn.get() ? clickBtn.get()->transform() : transform();
    ClaimMainTask(*taskData, from);
}

void MainTaskContainer::OnIconBt() {
    SoundManager::Instance()->Play("Button");
    OpenTaskDialog();
}

void MainTaskContainer::OpenTaskDialog() {
    UIManager* ui = UIManager::Instance();
    // During an upgrade only the notice appears and the main layer stays up. Otherwise the main
    // layer is hidden here, and closing the dialog brings it back.
    if (CentreUpgrading()) {
        ui->ShowLayer<NoticeDlg>(std::string("正在升级中"));
        return;
    }
    ui->HideLayer<MainLayer>();
    ui->ShowLayer<ResTopLayer>();
    ui->ShowLayer<MainTaskLayer>();
}

}  // namespace game
