/*
 * Draws the daily tasks and gift boxes from DayTaskControl's record and sends claims back to it.
 * The dialog creates one item per listed task and pairs the boxes already in its layout with
 * config rows; each item looks up its schedule again whenever it redraws. A claim changes the
 * record first, then RefrishiBox_Key makes the dialog redraw the boxes and the bar, since a
 * claimed task's points can open a box. The main screen's button listens separately for the
 * red-dot event.
 */
#include "game/tasks/DayTaskDlg.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/tasks/TaskUi.h"
#include "game/ui/Extend.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(DayTaskDlg);
ENGINE_REGISTER_CLASS(DayTaskItem);
ENGINE_REGISTER_CLASS(GiftBoxItem);
ENGINE_REGISTER_CLASS(InfoItem);
ENGINE_REGISTER_CLASS(DayTaskBtn);

namespace {

// Takes a component's Ref and skips an empty one, so parts missing from a prefab need no test at
// the calls; the overload below takes a bare transform.
template <class C>
void ShowPart(const engine::Ref<C>& c, bool on) {
    if (c) ShowTaskPart(c->gameObject(), on);
}

void ShowPart(engine::Transform* t, bool on) { ShowTaskPart(t, on); }

// A slot: its own image takes the resource's picture, its first child's text the amount.
void FillSlot(engine::Transform* slot, const GoodsInfo& reward, const std::string& amount) {
    if (!slot) return;
    ShowPart(slot, true);
    if (auto* image = slot->gameObject()->GetComponent<engine::Image>())
        image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(reward.type)));
    // The amount is written only if the slot has a child, since GetChild(0) needs one.
    if (slot->childCount() > 0)
        if (auto* text = slot->GetChild(0)->gameObject()->GetComponent<engine::Text>()) text->SetText(amount);
}

// Direct children only, in layout order; a missing parent gives an empty list.
std::vector<engine::Ref<engine::Transform>> ChildrenOf(engine::Transform* parent) {
    std::vector<engine::Ref<engine::Transform>> list;
    if (parent)
        for (engine::Transform* child : parent->Children()) list.emplace_back(child);
    return list;
}

}  // namespace

// ---- the box pop-up ----

void InfoItem::Awake() { InfoItems = ChildrenOf(transform()); }

void InfoItem::RefrishiUi(const ActiveSchedule& mItem) {
    const auto& rewards = mItem.mBoxConfig.rewardInfos;
    // Hides the slots left over from a box with more rewards: with 4 slots and 2 rewards, slots 2
    // and 3 go dark. Rewards beyond the last slot are not shown.
    for (size_t i = rewards.size(); i < InfoItems.size(); ++i) ShowPart(InfoItems[i].get(), false);
    for (size_t i = 0; i < rewards.size() && i < InfoItems.size(); ++i)
        FillSlot(InfoItems[i].get(), rewards[i], std::to_string(rewards[i].count));
}

// ---- one task ----

void DayTaskItem::Awake() {
    // Only finds parts and binds buttons. Nothing here may depend on the task, because
    // LoadDailyTask assigns taskId after the item has been instantiated.
    engine::Transform* root = transform();
    Icon = engine::Ref<engine::Image>(TaskPart<engine::Image>(root, "Icon"));
    noGetBtn = engine::Ref<engine::Button>(TaskPart<engine::Button>(root, "NoGetBtn"));
    canGetBtn = engine::Ref<engine::Button>(TaskPart<engine::Button>(root, "CanGetBtn"));
    gotBtn = engine::Ref<engine::Button>(TaskPart<engine::Button>(root, "GotBtn"));
    nameText = engine::Ref<engine::Text>(TaskPart<engine::Text>(root, "NameText"));
    describeText = engine::Ref<engine::Text>(TaskPart<engine::Text>(root, "DescribeText"));
    awardGift = ChildrenOf(root->Find("Awards"));
    mask = engine::Ref<engine::Transform>(root->Find("Mask"));
    redPoint = engine::Ref<engine::Transform>(root->Find("RedPoint"));
    if (canGetBtn) canGetBtn->onClick().AddListener(this, [this] { CanGetBtnClick(); });
    if (noGetBtn) noGetBtn->onClick().AddListener(this, [this] { GoBtnClick(); });
}

// Puts out everything that depends on state. RefrishiUI starts from here and lights only what the
// current state needs, so nothing is left over from the state before.
void DayTaskItem::Init() {
    ShowPart(noGetBtn, false);
    ShowPart(canGetBtn, false);
    ShowPart(gotBtn, false);
    ShowPart(mask, false);
    ShowPart(redPoint, false);
    for (const auto& slot : awardGift) ShowPart(slot, false);
}

void DayTaskItem::RefrishiUI() {
    Init();
    DailTaskSchedule* task = dailTaskSchedule();
    // An item whose task is no longer in the record stays with its buttons and rewards hidden.
    if (!task) return;
    switch (task->dailyTaskState) {
        case DailyTaskState::NoComplete: ShowPart(noGetBtn, true); break;
        case DailyTaskState::CanComplete:
            ShowPart(canGetBtn, true);
            // Claimable tasks move to the top and claimed ones to the bottom. Each move goes to
            // the very front, so when A and then B are refreshed as claimable, B ends up above A.
            IsFirstOrLast(true);
            break;
        case DailyTaskState::GotComplete:
            ShowPart(gotBtn, true);
            ShowPart(mask, true);
            IsFirstOrLast(false);
            break;
    }
    const DailyTaskConfigData& row = task->mDailyConfig;
    if (nameText)
        nameText->SetText(row.title + "(" + std::to_string(task->num) + "/" + std::to_string(task->targetNums) + ")");
    if (describeText) describeText->SetText(row.desc);
    // No more rewards than the item has slots.
    for (size_t i = 0; i < row.rewardInfos.size() && i < awardGift.size(); ++i)
        FillSlot(awardGift[i].get(), row.rewardInfos[i], "+" + std::to_string(row.rewardInfos[i].count));
}

void DayTaskItem::IsFirstOrLast(bool isFirst) {
    if (isFirst) transform()->SetAsFirstSibling();
    else transform()->SetAsLastSibling();
}

void DayTaskItem::CanGetBtnClick() {
    engine::Log::Info("点击领取按钮");
    // The claim comes first because both redraws read its result: the event updates the boxes and
    // the bar with the new points, and RefrishiUI then turns this item to its claimed look. The
    // rewards fly from the button, or from the item if it has none.
    DayTaskControl::Instance()->ClaimTask(taskId, canGetBtn ? canGetBtn->transform() : transform());
    EventManager::Instance()->TriggerEvent(DayTaskEvent::RefrishiBox_Key);
    RefrishiUI();
}

void DayTaskItem::GoBtnClick() {
    // GoToTask also closes the dialog that holds this item.
    if (DailTaskSchedule* task = dailTaskSchedule())
        DayTaskControl::Instance()->GoToTask(static_cast<int32_t>(task->dailyTaskType), task->nextType);
}

// ---- one box ----

void GiftBoxItem::Awake() {
    engine::Transform* root = transform();
    giftBoxBtn = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    light = engine::Ref<engine::Transform>(root->Find("Light"));
    mask = engine::Ref<engine::Transform>(root->Find("Mask"));
    numText = engine::Ref<engine::Text>(TaskPart<engine::Text>(root, "NumText"));
    ani = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    // Remembered because the animator may move the box; RefrishiUi puts a claimed box back here.
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) restPosition = rect->anchoredPosition();
    infoItem = engine::Ref<InfoItem>(TaskPart<InfoItem>(root, "InfoItem"));
    if (giftBoxBtn) giftBoxBtn->onClick().AddListener(this, [this] { GiftBoxBtnClick(); });
}

void GiftBoxItem::Init() {
    ShowPart(light, false);
    ShowPart(mask, false);
    ShowPart(infoItem, false);
}

void GiftBoxItem::RefrishiUi() {
    Init();
    ActiveSchedule* box = mTaskSchedule();
    if (!box) return;
    if (numText) numText->SetText(std::to_string(box->mBoxConfig.targetNums));
    switch (box->activeTaskState) {
        case DailyTaskState::NoComplete:
            if (ani) ani->Play("Init");
            break;
        case DailyTaskState::CanComplete:
            ShowPart(light, true);
            if (ani) ani->Play("Box");
            break;
        case DailyTaskState::GotComplete:
            if (ani) {
                ani->Play("Init");
                // Switched off so that it stops driving the transform; the scale and position set
                // below would otherwise be open to being overwritten by the clip.
                ani->SetEnabled(false);
            }
            transform()->SetLocalScale(glm::vec3(1));
            // Back to its own place in the row, not onto the middle box.
            if (auto* rect = gameObject()->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(restPosition);
            ShowPart(mask, true);
            break;
    }
}

void GiftBoxItem::GiftBoxBtnClick() {
    // The reward pop-up is started in every state, so a player can see what a locked box holds.
    // Only the CanComplete case below pays.
    DoAni();
    ActiveSchedule* box = mTaskSchedule();
    if (!box) return;
    switch (box->activeTaskState) {
        case DailyTaskState::NoComplete: engine::Log::Info("不可领取奖励"); break;
        case DailyTaskState::CanComplete:
            engine::Log::Info("可以领取奖励");
            DayTaskControl::Instance()->ClaimBox(id, transform());
            EventManager::Instance()->TriggerEvent(DayTaskEvent::RefrishiBox_Key);
            break;
        case DailyTaskState::GotComplete: engine::Log::Info("已领取奖励"); break;
    }
}

void GiftBoxItem::DoAni() {
    // isShow turns away presses while a pop-up is still playing, which would otherwise start a
    // second sequence on the same transform.
    if (isShow || !infoItem) return;
    ActiveSchedule* box = mTaskSchedule();
    if (!box) return;
    isShow = true;
    ShowPart(infoItem, true);
    infoItem->RefrishiUi(*box);
    engine::Transform* pop = infoItem->transform();
    engine::Sequence s = engine::Tweens::NewSequence();
    // Grows for 0.5 s, stays 1.5 s and shrinks for 0.5 s, so the box accepts a new pop-up after
    // 2.5 s. It ends at scale 0, still active but invisible, and the next run grows from there.
    s.Append(engine::DOScale(pop, glm::vec3(2), 0.5f))
        .AppendInterval(1.5f)
        .Append(engine::DOScale(pop, glm::vec3(0), 0.5f))
        .AppendCallback([this] { isShow = false; });
    // The callback above captures this, so the sequence is tied to the box as its owner.
    s.SetOwner(this);
}

// ---- the main screen's button ----

void DayTaskBtn::Awake() {
    redPoint = engine::Ref<engine::Transform>(transform()->Find("RedPoint"));
    // Subscribed before the two checks below, because they answer only through this event. Exactly
    // one of them fires: the first lights the dot if some task is claimable, the second puts it
    // out if none is.
    EventManager::Instance()->AddEvent(ShowRedPoint_Event, this, &DayTaskBtn::ShowRedPoint, EventOrderEnum::First);
    DayTaskControl* control = DayTaskControl::Instance();
    control->CheckRewardIsGet();
    control->CheackGetAllReward();
}

// Without this the event manager would keep a handler to a destroyed button.
void DayTaskBtn::OnDestroy() { EventManager::Instance()->DelEvent(ShowRedPoint_Event, this, &DayTaskBtn::ShowRedPoint); }

void DayTaskBtn::ShowRedPoint(bool isShow) { ShowPart(redPoint, isShow); }

// ---- the dialog ----

void DayTaskDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    content = engine::Ref<engine::Transform>(root->Find("Bg/Scroll View/Viewport/Content"));
    fillPro = engine::Ref<engine::Image>(TaskPart<engine::Image>(root, "Bg/FillBg/Fill"));
    if (engine::Transform* boxes = root->Find("Bg/Boxes"))
        for (engine::Transform* child : boxes->Children())
            if (auto* box = child->gameObject()->GetComponent<GiftBoxItem>()) mGitBoxItem.emplace_back(box);
    closeBt = engine::Ref<engine::Button>(TaskPart<engine::Button>(root, "CloseBt"));
    if (closeBt) closeBt->onClick().AddListener(this, [this] { OnCloseBtClick(); });
    EventManager::Instance()->AddEvent(DayTaskEvent::RefrishiBox_Key, this, &DayTaskDlg::RefrishiBoxGiftTask,
                                       EventOrderEnum::First);
}

void DayTaskDlg::OnDestroy() {
    EventManager::Instance()->DelEvent(DayTaskEvent::RefrishiBox_Key, this, &DayTaskDlg::RefrishiBoxGiftTask);
}

void DayTaskDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Run on every show, so progress made while the dialog was closed appears.
    LoadDailyTask();
    LoadBoxGiftTask();
    for (const auto& item : mItemList)
        if (item)
            if (DailTaskSchedule* task = item->dailTaskSchedule())
                engine::Log::Info("itemitemitem" + std::to_string(task->nextType));
}

float DayTaskDlg::ShowAni() {
    SoundManager::Instance()->Play("ShowWindow");
    StartCoroutine(Extend::OpenAni(transform()));
    return 1;
}

float DayTaskDlg::HideAni() {
    StartCoroutine(Extend::CloseAni(transform()));
    return 0.4f;
}

void DayTaskDlg::LoadDailyTask() {
    const auto& rows = DayTaskControl::Instance()->mData.mdailytaskList;
    const size_t before = mItemList.size();
    engine::Log::Info("原来" + std::to_string(before) + "个任务");
    // Subtracted as signed numbers, since the unsigned sizes would wrap to a huge value if there
    // were fewer rows than items.
    engine::Log::Info("新增" + std::to_string(static_cast<int64_t>(rows.size()) - static_cast<int64_t>(before)) +
                      "个任务");
    if (content) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(DayTaskItem::TemplatePath);
        if (!asset || !asset->prefab) {
            // A missing template is reported only when an item is really needed; the items already
            // made are still refreshed below.
            if (mItemList.size() < rows.size())
                engine::Log::Error(std::string("DayTaskDlg: the template \"") + DayTaskItem::TemplatePath +
                                   "\" is missing");
        } else {
            // Makes items only for the rows past those already shown: with 6 items and 8 rows,
            // rows 6 and 7 get one. This fits AddDayTaskItem, which appends at the end; a row
            // inserted earlier in the list would be missed.
            for (size_t i = mItemList.size(); i < rows.size(); ++i) {
                engine::GameObject* go = engine::Instantiate(*asset->prefab, content.get());
                auto* item = go->GetComponent<DayTaskItem>();
                // A template without the component still works, as it is added here.
                if (!item) item = go->AddComponent<DayTaskItem>();
                item->taskId = rows[i].id;
                // Named by the row, so that a script can find a task's item.
                go->SetName("DayTaskItem_" + std::to_string(rows[i].id));
                mItemList.emplace_back(item);
            }
        }
    }
    // Covers the old items as well as the new ones, whose taskId has been set by now.
    for (const auto& item : mItemList)
        if (item) item->RefrishiUI();
}

void DayTaskDlg::LoadBoxGiftTask() {
    DayTaskControl* control = DayTaskControl::Instance();
    const auto rows = control->mBoxATaskConfigs();
    // No more boxes than rows: a box beyond them stays hidden.
    for (size_t i = 0; i < mGitBoxItem.size(); ++i) {
        GiftBoxItem* box = mGitBoxItem[i].get();
        if (!box) continue;
        // Rows and boxes are paired by position, so with 5 boxes and 3 rows the last two are
        // switched off.
        box->gameObject()->SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        box->id = rows[i].id;
        box->RefrishiUi();
    }
    // Set at once on opening; later changes glide there over half a second in RefrishiBoxGiftTask.
    if (fillPro) fillPro->SetFillAmount(control->mData.fillPro);
}

void DayTaskDlg::RefrishiBoxGiftTask() {
    // Inactive boxes are those LoadBoxGiftTask found no row for, so they have nothing to redraw.
    for (const auto& box : mGitBoxItem)
        if (box && box->gameObject()->activeSelf()) box->RefrishiUi();
    if (fillPro) engine::DOFillAmount(fillPro.get(), DayTaskControl::Instance()->mData.fillPro, 0.5f);
}

void DayTaskDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<DayTaskDlg>();
}

}  // namespace game
