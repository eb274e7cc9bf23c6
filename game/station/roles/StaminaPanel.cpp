/*
 * Lists the usable workers that are out of stamina or blood, one grid each, and refreshes the list
 * once a second. The panel filters the shared SpacemanInfo records and hands them to its grids,
 * which turn them into a portrait and a progress text. A tap on a grid opens the speed-up dialog,
 * whose callback does not touch the worker itself: it changes the record or sends an event, and
 * the worker's sleep or death state acts on it.
 */
#include "game/station/roles/StaminaPanel.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(StaminaPanel);
ENGINE_REGISTER_CLASS(StaminaGrid);

namespace {
int32_t ReviveSeconds(const SpacemanInfo& info) {
    return GameMgr::Instance()->CalculateReviveCountDownTime(info.dieTime, info.easterTime);
}
}  // namespace

// ---- StaminaGrid ----

void StaminaGrid::Init() {
    // Call once per grid, because each call adds another click listener. A child that is not found
    // leaves its reference empty, and the later uses check for that.
    engine::Transform* root = transform();
    if (engine::Transform* t = root->Find("IconImg")) iconImg = engine::Ref<engine::Image>(t->gameObject()->GetComponent<engine::Image>());
    if (engine::Transform* t = root->Find("ContentText"))
        contentText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    if (engine::Transform* t = root->Find("RedPoint")) redPoint = engine::Ref<engine::GameObject>(t->gameObject());
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick().AddListener(this, [this] { OnClick(); });
}

std::string StaminaGrid::RecoverText(const SpacemanInfo& info) {
    // Float noise must not decide a half: 0.6 of 120 s is a quotient of 0.5.
    const double quotient = engine::Mathf::Round(static_cast<double>(info.remainSleepTime) * 100 / info.totalSleepTime, 4);
    const int32_t rested = engine::Mathf::RoundToInt(static_cast<float>(quotient));
    return "恢复中 " + std::to_string(std::clamp(100 - rested, 0, 100)) + "%";
}

std::string StaminaGrid::ReviveText(const SpacemanInfo& info) {
    return "复活中 " + GameMgr::ConvertSeconds(ReviveSeconds(info));
}

// Stamina comes before blood, so a worker lacking both shows its recovery.
void StaminaGrid::UpdateGrid(std::shared_ptr<SpacemanInfo> info) {
    gameObject()->SetActive(true);
    spacemanInfo = std::move(info);
    if (!spacemanInfo) return;
    UpdateIcon(spacemanInfo->id);
    std::string text;
    // A rest not timed yet reads as just begun rather than dividing by zero.
    if (spacemanInfo->stamina <= 0) text = spacemanInfo->totalSleepTime > 0 ? RecoverText(*spacemanInfo) : "恢复中 0%";
    else if (spacemanInfo->blood <= 0) text = ReviveText(*spacemanInfo);
    if (engine::Text* t = contentText.get(); t && !text.empty()) t->SetText(text);
}

void StaminaGrid::UpdateIcon(int32_t spacemanId) {
    // Portrait files count from 1, so worker 0 uses number 1.
    if (engine::Image* img = iconImg.get()) img->SetSprite("UIImg/Role/juese_touxiang" + std::to_string(spacemanId + 1));
}

void StaminaGrid::OnClick() {
    SoundManager::Instance()->Play("Button");
    if (!spacemanInfo) return;
    std::shared_ptr<SpacemanInfo> info = spacemanInfo;
    // A rest that has not begun to run down offers no speed-up here; the tap then falls through to
    // the revival check.
    if (info->stamina <= 0 && info->remainSleepTime < info->totalSleepTime) {
        SpeedUpDlgParams p;
        p.remainTime = info->remainSleepTime;
        p.totalTime = info->totalSleepTime;
        p.isRoleRect = true;
        p.titleName = "体力恢复";
        // Captures the record and not the grid, since a refresh may give this grid to another
        // worker while the dialog is open.
        p.speedUpCallBack = [info] { info->remainSleepTime = 0; };
        UIManager::Instance()->ShowLayer<SpeedUpDlg>(p);
        SDKControl::Instance()->DoStatisticsEvent("user_action", "点击左下角角色体力恢复图标");
    } else if (info->blood <= 0) {
        SpeedUpDlgParams p;
        p.remainTime = static_cast<float>(ReviveSeconds(*info));
        p.totalTime = static_cast<float>(info->easterTime);
        p.titleName = "立即复活";
        const int32_t id = info->id;
        p.speedUpCallBack = [id] { EventManager::Instance()->TriggerEvent(RoleEventKey::ImmediatelyRevive, id); };
        UIManager::Instance()->ShowLayer<SpeedUpDlg>(p);
    }
}

// ---- StaminaPanel ----

void StaminaPanel::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("originGrid", originGrid);
}

void StaminaPanel::Start() { Init(); }

void StaminaPanel::Update() {
    timer += engine::Time::deltaTime();
    if (timer < 1) return;
    // Keeps the fraction beyond the second, so refreshes stay one second apart on average.
    timer -= 1;
    UpdatePanel();
}

void StaminaPanel::Init() {
    gridList.clear();
    for (int32_t i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* grid = child->GetComponent<StaminaGrid>()) {
            grid->Init();
            gridList.emplace_back(grid);
        }
    }
    UpdatePanel();
}

void StaminaPanel::UpdatePanel() {
    std::vector<std::shared_ptr<SpacemanInfo>> listed;
    for (const auto& info : RoleData::Instance()->spacemanInfoList)
        if (info && info->isUnlock && info->isCanUse && (info->stamina <= 0 || info->blood <= 0)) listed.push_back(info);
    const int32_t n = static_cast<int32_t>(listed.size());
    engine::Transform* root = transform();
    if (root->childCount() != n) {
        engine::GameObject* origin = originGrid.get();
        // Missing grids are copied from originGrid and initialised once, then kept for reuse.
        while (origin && root->childCount() < n) {
            engine::GameObject* made = engine::Instantiate(origin, root);
            auto* grid = made->GetComponent<StaminaGrid>();
            if (!grid) grid = made->AddComponent<StaminaGrid>();
            grid->Init();
            gridList.emplace_back(grid);
        }
        // Surplus grids are hidden, not destroyed: going from three workers to one hides children
        // 2 and 1. UpdateGrid switches them on again when they are needed.
        for (int32_t i = root->childCount() - 1; i >= n; --i) root->GetChild(i)->gameObject()->SetActive(false);
    }
    // Also bounded by gridList, which stays shorter than the list when there is no originGrid to
    // copy.
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(gridList.size()); ++i)
        if (StaminaGrid* grid = gridList[static_cast<size_t>(i)].get()) grid->UpdateGrid(listed[static_cast<size_t>(i)]);
}

}  // namespace game
