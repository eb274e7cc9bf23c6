/*
 * Shows global tasks as rows in a dialog and one at a time in a bar, and pays out a finished one
 * when either is clicked. Both routes end in ClaimGlobalTask, which adds the goods, marks the task
 * record claimed and raises an event. The views hold shared pointers to the records that TaskData
 * lists, so nothing has to be copied back after a claim. On the event the dialog slides its rows
 * and the bar asks TaskData for another task. Event handlers added at setup are taken off in
 * OnDestroy.
 */
#include "game/tasks/GlobalTaskDlg.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/station/ui/UserAction.h"
#include "game/tasks/GlobalTaskChecker.h"
#include "game/tasks/TaskUi.h"
#include "game/ui/Extend.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TaskDlg);
ENGINE_REGISTER_CLASS(GlobalTaskItem);
ENGINE_REGISTER_CLASS(WorldTaskItem);
ENGINE_REGISTER_CLASS(GlobalTaskContainer);

namespace {

// The wallet icon that pictures a goods-store kind in the fly-in, if any.
std::optional<ResEnum> FlyPicture(GoodsType type) {
    switch (type) {
        case GoodsType::Metal: return ResEnum::Spar;
        case GoodsType::Diamond: return ResEnum::Diamond;
        // Other kinds are still paid by ClaimGlobalTask, just without a flying picture.
        default: return std::nullopt;
    }
}

}  // namespace

void ClaimGlobalTask(const std::shared_ptr<GlobalTaskData>& task, engine::Transform* from, int32_t pieces) {
    // A task is paid once: the claim sets Reward below, so a second click on the same task stops
    // here.
    if (!task || task->status != TaskStatus::Complete) return;
    if (auto row = TaskChecker::GetConfig(task->id)) {
        const glm::vec3 origin = from ? from->position() : glm::vec3(0);
        for (const GoodsInfo& reward : row->rewardInfos) {
            // Checked before the cast to GoodsType below. A bad entry costs only itself, and the
            // remaining rewards are still paid.
            if (reward.count <= 0 || reward.type < 0 || reward.type > static_cast<int32_t>(GoodsType::Role)) continue;
            GameMgr::Instance()->AddGoods(reward, true);
            if (auto picture = FlyPicture(static_cast<GoodsType>(reward.type)))
                UserCtrl::ShowGain(*picture, reward.count, origin, false, pieces);
        }
    }
    // Set before the event because its handlers read the status: TaskData opens tasks by claimed
    // layers, and the bar looks for another task to show. Raised earlier, the event would let them
    // still see a Complete task.
    task->status = TaskStatus::Reward;
    EventManager::Instance()->TriggerEvent("EventGlobalTaskReward", task);
}

// ---- a row ----

BaseTaskItem::GoodsItem::GoodsItem(engine::GameObject* cell) : gameObject(cell) {
    icon = engine::Ref<engine::Image>(TaskPart<engine::Image>(cell->transform(), "Icon"));
    text = engine::Ref<engine::Text>(TaskPart<engine::Text>(cell->transform(), "Text"));
}

void BaseTaskItem::GoodsItem::SetGoodsInfo(const GoodsInfo& info) {
    goodsInfo = info;
    ShowTaskPart(gameObject.get(), true);
    if (text) text->SetText(std::to_string(info.count));
    // Throws where ClaimGlobalTask would skip, so a caller filling a list stops at the bad reward.
    // The cell is already visible with its count by then.
    if (info.type < 0 || info.type > static_cast<int32_t>(GoodsType::None))
        throw std::out_of_range("goods type " + std::to_string(info.type) + " is not one of 0 to 5");
    const char* sprite = nullptr;
    switch (static_cast<GoodsType>(info.type)) {
        case GoodsType::Metal: sprite = "Prefabs/UI/Sprite/jinshi"; break;
        case GoodsType::Diamond: sprite = "Prefabs/UI/Sprite/zuanshi"; break;
        case GoodsType::Energy: sprite = "Prefabs/UI/Sprite/tu_nengyuan"; break;
        case GoodsType::Food: sprite = "Prefabs/UI/Sprite/tu_shiwu"; break;
        default: break;
    }
    if (sprite && icon) {
        icon->SetSprite(sprite);
        // The native size comes from the sprite, so it is taken after the sprite is set. The scale
        // then reduces it: a 100 by 100 picture shows at 70 by 70.
        icon->SetNativeSize();
        icon->transform()->SetLocalScale(glm::vec3(0.7f));
    }
}

void BaseTaskItem::Awake() {
    engine::Transform* root = transform();
    icon = engine::Ref<engine::Image>(TaskPart<engine::Image>(root, "Icon"));
    title = engine::Ref<engine::Text>(TaskPart<engine::Text>(root, "Title"));
    desc = engine::Ref<engine::Text>(TaskPart<engine::Text>(root, "Desc"));
    getBtn = engine::Ref<engine::Button>(TaskPart<engine::Button>(root, "GetBtn"));
    bar = engine::Ref<engine::Image>(TaskPart<engine::Image>(root, "Bar"));
    // Each child of "Goods" becomes a cell, hidden until FillRewards needs it. The first child is
    // both items[0] and the template for further cells.
    if (engine::Transform* goods = root->Find("Goods")) {
        if (goods->childCount() > 0) originGoodsItem = engine::Ref<engine::GameObject>(goods->GetChild(0)->gameObject());
        for (engine::Transform* cell : goods->Children()) {
            cell->gameObject()->SetActive(false);
            items.emplace_back(cell->gameObject());
        }
    }
    if (getBtn) getBtn->onClick().AddListener(this, [this] { OnClick(); });
    // The method is virtual, so GlobalTaskItem's override runs, while WorldTaskItem keeps the
    // empty base version. OnDestroy passes the same name, object and method to take it off.
    EventManager::Instance()->AddEvent("EventGlobalTaskRefresh", this, &BaseTaskItem::OnEventGlobalTaskRefresh,
                                       EventOrderEnum::First);
}

void BaseTaskItem::OnDestroy() {
    EventManager::Instance()->DelEvent("EventGlobalTaskRefresh", this, &BaseTaskItem::OnEventGlobalTaskRefresh);
}

void BaseTaskItem::SetGetStatus(TaskStatus status) {
    // Records what the button shows, which can lag behind the task's own status until the next
    // SetData or refresh event.
    taskStatus = status;
    engine::Text* label = getBtn ? TaskPart<engine::Text>(getBtn->transform(), "Text") : nullptr;
    engine::Image* image = getBtn ? getBtn->gameObject()->GetComponent<engine::Image>() : nullptr;
    switch (status) {
        case TaskStatus::None:
        case TaskStatus::Working:
            if (label) label->SetText("去完成");
            if (image) image->SetSprite(BlueSprite);
            break;
        case TaskStatus::Complete:
            if (label) label->SetText("领取");
            if (image) image->SetSprite(YellowSprite);
            break;
        case TaskStatus::Reward:
            if (label) label->SetText("已领取");
            break;
    }
    // A claimed row keeps its label but loses the button's image. The image comes back when a
    // reused row is given an unclaimed task.
    if (image) image->SetEnabled(status != TaskStatus::Reward);
}

std::string BaseTaskItem::GetBtnLabel() const {
    engine::Text* label = getBtn ? TaskPart<engine::Text>(getBtn->transform(), "Text") : nullptr;
    return label ? label->text() : std::string();
}

void GlobalTaskItem::Awake() { BaseTaskItem::Awake(); }

void BaseTaskItem::ShowTexts(const std::string& titleText, const std::string& iconName, TaskStatus status,
                             const std::string& descText, float rate) {
    if (title) title->SetText(titleText);
    if (icon && !iconName.empty()) icon->SetSprite(iconName);
    SetGetStatus(status);
    if (desc) desc->SetText(descText);
    // The bar is resized, not filled: a rate of 0.5 gives a width of 131, and 1 gives 262. The
    // rate is not clamped here.
    if (auto* rect = bar ? bar->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetSizeDelta(glm::vec2(rate * 262, 13));
}

void BaseTaskItem::FillRewards(const std::vector<GoodsInfo>& rewards, bool byCell) {
    // Hides all cells first, so those left from a longer list do not stay visible when the row is
    // reused.
    for (auto& cell : items) ShowTaskPart(cell.gameObject.get(), false);
    size_t next = 0;
    // `next` counts cells used and `i` counts rewards read; they part at the first skipped reward.
    // Counts of 5, 0 and 3 use cells 0 and 1, named GoodsItem_0 and GoodsItem_2, or with `byCell`
    // GoodsItem_0 and GoodsItem_1.
    for (size_t i = 0; i < rewards.size(); ++i) {
        const GoodsInfo& reward = rewards[i];
        if (reward.count <= 0) continue;
        if (next >= items.size()) {
            // Without a template no cell can be added, so the remaining rewards are left out.
            if (!originGoodsItem) break;
            engine::GameObject* copy =
                engine::Instantiate(originGoodsItem.get(), originGoodsItem->transform()->parent());
            copy->SetActive(false);
            items.emplace_back(copy);
        }
        // Taken after the growth above, because emplace_back may move the elements and leave an
        // earlier reference dangling.
        GoodsItem& cell = items[next];
        cell.gameObject->SetName("GoodsItem_" + std::to_string(byCell ? next : i));
        ++next;
        cell.SetGoodsInfo(reward);
    }
}

void GlobalTaskItem::SetData(const std::shared_ptr<GlobalTaskData>& data) {
    gameObject()->SetActive(true);
    taskData = data;
    configData = data ? TaskChecker::GetConfig(data->id) : nullptr;
    // With no task, configData is null too, so the row stays shown with an empty title and its
    // other parts untouched.
    if (!data) {
        if (title) title->SetText(configData ? configData->title : std::string());
        return;
    }
    ShowTexts(configData ? configData->title : std::string(), configData ? configData->icon : std::string(),
              data->status, TaskChecker::GetTaskDesc(*data), TaskChecker::GetTaskRate(*data));
    if (configData) FillRewards(configData->rewardInfos, false);
    else
        for (auto& cell : items) ShowTaskPart(cell.gameObject.get(), false);
}

void WorldTaskItem::SetData(const std::shared_ptr<WorldTaskData>& data) {
    // Shown first: the template's row is hidden and takes its parts when it first shows.
    gameObject()->SetActive(true);
    taskData = data;
    configData = data ? TaskChecker::GetGalaxyConfig(data->id) : nullptr;
    if (!data) return;
    ShowTexts(configData ? configData->title : std::string(), configData ? configData->icon : std::string(),
              data->status, TaskChecker::GetTaskDesc(*data), TaskChecker::GetTaskRate(*data));
    // A missing config row gives an empty list, which makes FillRewards hide all the cells.
    FillRewards(configData ? configData->rewardInfos : std::vector<GoodsInfo>{}, true);
}

void GlobalTaskItem::OnEventGlobalTaskRefresh() {
    // Redraws the button alone; the title, progress and rewards stay as SetData left them.
    if (taskData && taskData->status != taskStatus) SetGetStatus(taskData->status);
}

void GlobalTaskItem::OnClick() {
    BaseTaskItem::OnClick();
    if (!taskData) return;
    // Goes by the status on the button, not the live one. After a claim the button may still show
    // Complete; another click then reaches ClaimGlobalTask, which refuses it because the live
    // status is Reward.
    if (taskStatus != TaskStatus::Complete) {
        UIManager::Instance()->HideLayer<TaskDlg>();
        TaskChecker::GoToTaskTarget(*taskData);
        ReportUserAction("点击选择任务去完成");
        return;
    }
    DealReward();
}

void GlobalTaskItem::DealReward() {
    // The pictures start from the first reward cell, or from the row itself if it has none.
    engine::Transform* from = originGoodsItem ? originGoodsItem->transform() : transform();
    ClaimGlobalTask(taskData, from, 10);
}

// ---- the dialog ----

void TaskDlg::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    v("type", type);
}

void TaskDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    itemLayout = engine::Ref<engine::VerticalLayoutGroup>(TaskPart<engine::VerticalLayoutGroup>(root, "Bg/List"));
    // The first row serves twice: it shows a task as globalTaskItems[0], and OnShow copies it for
    // more rows. The component is added here if absent, so the copies carry it as well.
    if (engine::Transform* list = root->Find("Bg/List"); list && list->childCount() > 0) {
        engine::GameObject* row = list->GetChild(0)->gameObject();
        auto* item = row->GetComponent<GlobalTaskItem>();
        if (!item) item = row->AddComponent<GlobalTaskItem>();
        originGlobalTaskItem = engine::Ref<GlobalTaskItem>(item);
        globalTaskItems.emplace_back(item);
    }
    if (engine::Transform* world = root->Find("Bg/WorldTaskItem")) {
        auto* item = world->gameObject()->GetComponent<WorldTaskItem>();
        if (!item) item = world->gameObject()->AddComponent<WorldTaskItem>();
        originWorldTaskItem = engine::Ref<WorldTaskItem>(item);
        worldTaskItems.emplace_back(item);
    }
    if (auto* close = TaskPart<engine::Button>(root, "CloseBt")) close->onClick().AddListener(this, [this] { OnClick(); });
    // These handlers stay on while the dialog is hidden, so each path checks that the dialog is
    // active before it moves rows.
    auto* em = EventManager::Instance();
    em->AddEvent("EventGlobalTaskReward", this, &TaskDlg::OnEventGlobalTaskReward, EventOrderEnum::First);
    em->AddEvent("EventGlobalTaskRefresh", this, &TaskDlg::OnEventGlobalTaskRefresh, EventOrderEnum::First);
}

void TaskDlg::OnDestroy() {
    auto* em = EventManager::Instance();
    em->DelEvent("EventGlobalTaskReward", this, &TaskDlg::OnEventGlobalTaskReward);
    em->DelEvent("EventGlobalTaskRefresh", this, &TaskDlg::OnEventGlobalTaskRefresh);
}

void TaskDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    SoundManager::Instance()->Play("ShowWindow");
    // The pointer form of any_cast gives null for an empty or differently typed argument, which
    // then counts as None instead of throwing.
    const auto* asked = std::any_cast<TaskDlgType>(&obj);
    const TaskDlgType kind = asked ? *asked : TaskDlgType::None;
    // With `type` at None, opening without a kind ends here and leaves the rows alone. `type` is
    // not updated here, so Global rows are filled again at each opening.
    if (kind == type) return;
    for (const auto& row : globalTaskItems)
        if (row) row->gameObject()->SetActive(false);
    for (const auto& row : worldTaskItems)
        if (row) row->gameObject()->SetActive(false);
    if (kind == TaskDlgType::Global && originGlobalTaskItem) {
        const auto tasks = TaskData::Instance()->GetUnRewardGlobalTaskData();
        for (size_t i = 0; i < tasks.size(); ++i) {
            // Rows are reused by index and copied when they run out: with one row and three tasks,
            // i = 0 uses the template and i = 1 and 2 each add a copy.
            if (globalTaskItems.size() < i + 1) {
                engine::GameObject* copy = engine::Instantiate(originGlobalTaskItem->gameObject(),
                                                               originGlobalTaskItem->transform()->parent());
                globalTaskItems.emplace_back(copy->GetComponent<GlobalTaskItem>());
            }
            if (globalTaskItems[i]) globalTaskItems[i]->SetData(tasks[i]);
        }
    }
    // Returns the list to its top, as an earlier opening may have left it scrolled; x is kept.
    if (auto* rect = itemLayout ? itemLayout->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition(glm::vec2(rect->anchoredPosition().x, 0));
    ReportUserAction("弹出任务列表界面");
}

void TaskDlg::OnClick() {
    UIManager::Instance()->HideLayer<TaskDlg>();
    ReportUserAction("点击关闭按钮关闭任务列表");
}

float TaskDlg::ShowAni() {
    StartCoroutine(Extend::OpenAni(transform()));
    return 0.4f;
}

float TaskDlg::HideAni() {
    StartCoroutine(Extend::CloseAni(transform()));
    return 0.4f;
}

void TaskDlg::RowAnimation() {
    // The slot number of the next unclaimed row. Claimed and hidden rows take no slot, so the rows
    // below a claimed one move up.
    int32_t k = 0;
    for (const auto& ref : globalTaskItems) {
        GlobalTaskItem* row = ref.get();
        if (!row || !row->gameObject()->activeSelf()) continue;
        engine::Transform* t = row->transform();
        if (row->taskData && row->taskData->status == TaskStatus::Reward) {
            // The callback runs after the slide, so it holds a Ref and tests it in case the row is
            // gone by then.
            engine::Ref<engine::GameObject> go(row->gameObject());
            engine::DOLocalMoveX(t, -300, 0.3f).SetEase(engine::Ease::InSine).SetOwner(row).OnComplete([go] {
                if (go) go->SetActive(false);
            });
            continue;
        }
        // Slot 0 rests at y -72.5, slot 1 at -232.5 and slot 2 at -392.5. These must agree with
        // the layout group's own placement, or the rows jump when it is switched back on.
        const glm::vec3 to(316, -72.5f - BaseTaskItem::ITEM_DIS * static_cast<float>(k), 0);
        // The delay equals the slide-out time, so a claimed row has left before the others close
        // the gap.
        engine::DOLocalMove(t, to, 0.3f).SetDelay(0.3f).SetEase(engine::Ease::InSine).SetOwner(row);
        ++k;
    }
}

void TaskDlg::UpdateItems(TaskDlgType dlgType) {
    if (!gameObject()->activeSelf()) return;
    // The layout group positions its children itself and would fight the tweens, so it is off
    // while they run.
    if (itemLayout) itemLayout->SetEnabled(false);
    MonoUtility::WaitFrame(this, Action([this, dlgType] {
        if (dlgType != TaskDlgType::Global) return;
        RowAnimation();
        // The tweens need 0.6 seconds, delay included; 70 frames last about 1.17 seconds at 60
        // frames a second. The wait counts frames, so a higher frame rate shortens it.
        MonoUtility::WaitFrame(this, Action([this] {
            if (itemLayout) itemLayout->SetEnabled(true);
        }), 70);
    }), 1);
}

// The task argument is not needed, since RowAnimation finds claimed rows by status. No rows are
// added here; tasks opened by the claim get theirs in OnShow.
void TaskDlg::OnEventGlobalTaskReward(std::shared_ptr<GlobalTaskData>) { UpdateItems(TaskDlgType::Global); }

void TaskDlg::OnEventGlobalTaskRefresh() {
    if (!gameObject()->activeInHierarchy()) return;
    RowAnimation();
    MonoUtility::WaitFrame(this, Action([this] {
        if (itemLayout) itemLayout->SetEnabled(true);
    }), 70);
}

// ---- the bar ----

void BaseTaskContainer::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("maskCompleteSp", maskCompleteSp);
    v("maskNormalSp", maskNormalSp);
    v("normalColor", normalColor);
    v("completeColor", completeColor);
}

void GlobalTaskContainer::Awake() {
    // Awake only wires the bar up. taskData stays null, and clicks do nothing, until OnRefresh
    // first runs.
    engine::Transform* root = transform();
    icon = engine::Ref<engine::Image>(TaskPart<engine::Image>(root, "Icon"));
    taskText = engine::Ref<engine::Text>(TaskPart<engine::Text>(root, "TaskText"));
    effect = engine::Ref<engine::Animator>(TaskPart<engine::Animator>(root, "Effect"));
    if (engine::Transform* t = root->Find("TaskTip")) taskTip = engine::Ref<engine::GameObject>(t->gameObject());
    if (engine::Transform* t = root->Find("RewardTip")) rewardTip = engine::Ref<engine::GameObject>(t->gameObject());
    if (auto* bt = gameObject()->GetComponent<engine::Button>()) bt->onClick().AddListener(this, [this] { OnClick(); });
    if (auto* bt = TaskPart<engine::Button>(root, "Icon")) bt->onClick().AddListener(this, [this] { OnClickIcon(); });
    auto* em = EventManager::Instance();
    // Last puts the bar behind TaskData, which takes these two events as First, so newly opened
    // tasks are already listed when OnRefresh asks for one.
    em->AddEvent("EventGlobalTaskComplete", this, &GlobalTaskContainer::OnTaskComplete, EventOrderEnum::Last);
    em->AddEvent("EventGlobalTaskReward", this, &GlobalTaskContainer::OnTaskReward, EventOrderEnum::Last);
    em->AddEvent("EventGlobalTaskRefresh", this, &GlobalTaskContainer::OnTaskRefresh, EventOrderEnum::First);
}

void GlobalTaskContainer::OnDestroy() {
    auto* em = EventManager::Instance();
    em->DelEvent("EventGlobalTaskComplete", this, &GlobalTaskContainer::OnTaskComplete);
    em->DelEvent("EventGlobalTaskReward", this, &GlobalTaskContainer::OnTaskReward);
    em->DelEvent("EventGlobalTaskRefresh", this, &GlobalTaskContainer::OnTaskRefresh);
}

void GlobalTaskContainer::OnTaskComplete() {
    engine::Log::Info("OnTaskComplete:");
    OnRefresh();
}

void GlobalTaskContainer::OnTaskReward(std::shared_ptr<GlobalTaskData>) { OnRefresh(); }
void GlobalTaskContainer::OnTaskRefresh() { OnRefresh(); }

void GlobalTaskContainer::OnRefresh() {
    taskData = TaskData::Instance()->GetLastOrCompleteGlobalTaskData();
    if (!taskData) {
        // The handlers stay registered while the bar is hidden, so a later event can bring it back
        // through the SetActive(true) below.
        gameObject()->SetActive(false);
        return;
    }
    const bool claimable = taskData->status == TaskStatus::Complete;
    ShowTaskPart(rewardTip.get(), claimable);
    ShowTaskPart(taskTip.get(), !claimable);
    if (effect) effect->Play(claimable ? "EffectOn" : "EffectOff");
    if (icon) icon->SetSprite(claimable ? maskCompleteSp : maskNormalSp);
    if (auto* outline = taskText ? taskText->gameObject()->GetComponent<engine::Outline>() : nullptr)
        outline->SetEffectColor(claimable ? completeColor : normalColor);
    auto row = TaskChecker::GetConfig(taskData->id);
    if (taskText) taskText->SetText(row ? row->title : std::string());
    gameObject()->SetActive(true);
}

void GlobalTaskContainer::OnClick() {
    if (!taskData) return;
    // The claim's event runs OnRefresh, so afterwards taskData may be another task or null. Do not
    // read it below this branch.
    if (taskData->status == TaskStatus::Complete) OnGetReward();
    else TaskChecker::GoToTaskTarget(*taskData);
    GameMgr::Instance()->DoUserBehaviourStatistics("引导：点击任务条");
}

void GlobalTaskContainer::OnClickIcon() {
    if (!taskData) return;
    if (taskData->status == TaskStatus::Complete) {
        OnGetReward();
    } else {
        UIManager::Instance()->ShowLayer<TaskDlg>(TaskDlgType::Global);
        ReportUserAction("点击任务列表");
    }
    SoundManager::Instance()->Play("Button");
}

void GlobalTaskContainer::OnGetReward() {
    // A copy: the claim's refresh replaces the shown task.
    const auto task = taskData;
    ClaimGlobalTask(task, icon ? icon->transform() : transform(), 5);
    GameMgr::Instance()->DoUserBehaviourStatistics("首次领取任务奖励");
}

}  // namespace game
