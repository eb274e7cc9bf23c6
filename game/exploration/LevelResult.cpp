/*
 * Settles a finished run and leads the player out of it. OnShow reads the outcome from
 * LevelManager, counts the met targets, stores a better win, credits the win's reward and reports
 * the run. The buttons then take one exit per showing, guarded by mShowing and mLeft through
 * CanLeave. Back and the paid ads leave a reward flight in LevelManager with Exit and go to the
 * station through ShowLoadLayer, which runs that flight later. Again pays stamina and loads the
 * same level anew.
 */
#include "game/exploration/LevelResult.h"

#include <algorithm>
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/ResEnum.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/MakeManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelLoadCover.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LevelResContent.h"
#include "game/exploration/LevelTargetUI.h"
#include "game/exploration/RiskShipManager.h"
#include "game/operations/SDKControl.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/Extension.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelResult);

namespace {

constexpr int32_t kRiskLevelDayTask = 6;

}  // namespace

void LevelResult::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    bg = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root->Find("Bg")));
    auto object = [root](const char* path) {
        engine::Transform* t = root->Find(path);
        return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
    };
    levelTargetUI = engine::Ref<LevelTargetUI>(Extension::CsGetComponent<LevelTargetUI>(root, "LevelTarget"));
    if (LevelTargetUI* targets = levelTargetUI.get()) targets->Init();
    winTitle = object("WinTitle");
    loseTitle = object("LoseTitle");
    rewardGo = object("Reward");
    if (engine::Transform* t = root->Find("Reward/Content")) {
        auto* content = t->gameObject()->GetComponent<LevelResContent>();
        // A Content node without the component gets one here, so UpdateWinLose can fill the row
        // either way.
        resContent = engine::Ref<LevelResContent>(content ? content : t->gameObject()->AddComponent<LevelResContent>());
    }
    auto button = [root](const char* path) {
        return engine::Ref<engine::Button>(Extension::CsGetComponent<engine::Button>(root, path));
    };
    backBt = button("BackBtn");
    againBt = button("StartAgainBtn");
    doubleBt = button("DoubleRewardBt");
    completeBt = button("CompleteBt");
    winEffect = object("ColorBarEffect");
    if (engine::GameObject* effect = winEffect.get()) effect->SetActive(false);
    if (engine::Button* b = backBt.get()) b->onClick().AddListener(this, [this] { OnBackBtClick(); });
    if (engine::Button* b = againBt.get()) b->onClick().AddListener(this, [this] { OnAgainBtClick(); });
    if (engine::Button* b = doubleBt.get()) b->onClick().AddListener(this, [this] { OnDoubleRewardBtClick(); });
    if (engine::Button* b = completeBt.get()) b->onClick().AddListener(this, [this] { OnCompleteBtClick(); });
}

// The order of the steps matters. UpdateWinLose fills goodsInfoArr, so the credit must come after
// it, and CheckSaveResult needs the newStarCount worked out just before. Without a current level
// the run counts as a loss with all its figures at zero.
void LevelResult::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The new number makes an ad callback from an earlier showing fail CanLeave, while clearing
    // mLeft opens the exits for this one.
    ++mShowing;
    mLeft = false;
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels->CurLevel.get();
    mIsWin = level && level->isWin;
    const LevelTarget target = level && level->LevelData ? level->LevelData->levelTarget : LevelTarget{};
    const LevelTarget result = level ? level->GetLevelResult() : LevelTarget{};
    newStarCount = static_cast<int32_t>(LevelManager::GetCompleteSingleLevelTargets(&target, &result, mIsWin).size());
    if (engine::GameObject* effect = winEffect.get()) effect->SetActive(mIsWin);
    if (LevelTargetUI* targets = levelTargetUI.get()) targets->Show(target, &result, true);
    CheckSaveResult(target, result);
    UpdateWinLose();
    // The win's reward is the player's from the moment it is shown: stored
    // with the win, whatever is pressed next (or if nothing is).
    if (mIsWin) CreditReward(goodsInfoArr);
    const LevelIdx idx = levels->CurLevelIdx;
    if (mIsWin) EventManager::Instance()->TriggerEvent("EventMainRiskLevelTaskCount", idx);
    levels->LevelStatisticsOver(LevelManager::GetLevelIdxStr(idx), mIsWin);
    // Level 1_0 offers neither a replay nor a doubled reward, and its back button moves to the
    // middle. This has to stay after UpdateWinLose, which sets the state of these same buttons at
    // every showing and would undo it.
    if (idx.bigIdx == 1 && idx.smallIdx == 0) {
        if (engine::Button* b = againBt.get()) b->gameObject()->SetActive(false);
        if (engine::Button* b = doubleBt.get()) b->gameObject()->SetActive(false);
        if (engine::Button* b = backBt.get())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(b->transform())) rect->SetAnchoredPosition({0, -250});
    }
}

void LevelResult::OnHide() {
    if (engine::GameObject* effect = winEffect.get()) effect->SetActive(false);
}

// The stored result is counted against the level's present targets and taken as won, then compared
// with newStarCount. With two targets met in the stored win, a new win with two leaves it alone
// and one with three replaces it.
void LevelResult::CheckSaveResult(const LevelTarget& target, const LevelTarget& result) {
    if (!mIsWin) return;
    LevelManager* levels = LevelManager::Instance();
    const LevelIdx idx = levels->CurLevelIdx;
    const LevelTarget* stored = levels->GetLevelResult(idx);
    // A first win is kept even without a star: it is what opens the next level.
    if (stored && newStarCount <= static_cast<int32_t>(LevelManager::GetCompleteSingleLevelTargets(&target, stored, true).size()))
        return;
    ReplaceLevelResultInAppData(idx, result);
}

// Overwrites the entry whose index matches in all three fields, or appends one, so replaying a
// level doesn't add a second entry. It changes the list in AppData and leaves writing the records
// out to a separate step.
void LevelResult::ReplaceLevelResultInAppData(const LevelIdx& levelIdx, const LevelTarget& result) {
    auto& results = AppData::Instance()->levelResultDict;
    for (LevelResultEntry& e : results)
        if (e.key.SameAs(levelIdx)) {
            e.value = result;
            return;
        }
    results.push_back({levelIdx, result});
}

// Sets each control for both outcomes, because the same dialog may have shown the other outcome
// before. It also fills goodsInfoArr, which OnShow credits and the exits show afterwards.
void LevelResult::UpdateWinLose() {
    const bool win = mIsWin;
    if (engine::GameObject* g = winTitle.get()) g->SetActive(win);
    if (engine::GameObject* g = loseTitle.get()) g->SetActive(!win);
    SoundManager::Instance()->Play(win ? "Game_victory" : "Game_failure");
    // Cleared first, so that a loss, or a win whose level has no config row, carries over no
    // rewards from an earlier showing.
    goodsInfoArr.clear();
    if (win)
        if (auto row = LevelManager::Instance()->GetLevelConfigData(LevelManager::Instance()->CurLevelIdx))
            goodsInfoArr = row->rewardGoods;
    // A win makes the panel 100 units taller to hold the reward row, and the buttons below move
    // down with it, from -144 to -250.
    if (engine::RectTransform* rect = bg.get()) rect->SetSizeDelta({0, win ? 794.0f : 694.0f});
    if (engine::GameObject* g = rewardGo.get()) g->SetActive(win);
    if (win)
        if (LevelResContent* content = resContent.get()) content->Show(goodsInfoArr);
    const float buttonsY = win ? -250.0f : -144.0f;
    if (engine::Button* b = backBt.get()) {
        b->gameObject()->SetActive(true);
        b->transform()->SetLocalPosition({-120, buttonsY, 0});
    }
    if (engine::Button* b = againBt.get()) {
        b->gameObject()->SetActive(true);
        b->transform()->SetLocalPosition({135, buttonsY, 0});
    }
    // The two ad buttons exclude each other: doubling is offered after a win, the whole reward
    // after a loss.
    if (engine::Button* b = doubleBt.get()) b->gameObject()->SetActive(win);
    if (engine::Button* b = completeBt.get()) b->gameObject()->SetActive(!win);
    DoStatistics(win, "Show");
}

// The outcome and the step together make the event name: a win with "Show" reports
// "Ad_DoubleReward_Show_Num", a loss with "Click" reports "Ad_Revive_Click_Num".
void LevelResult::DoStatistics(bool isWin, const std::string& statisticsType) {
    const std::string key = std::string(isWin ? "Ad_DoubleReward_" : "Ad_Revive_") + statisticsType + "_Num";
    GameMgr::Instance()->DoGameStatisticsEvent(key, TextMap{{"Num", "1"}});
}

// Crediting and saving go together, so a reward given here is also stored. An empty list does
// neither.
void LevelResult::CreditReward(const std::vector<GoodsInfo>& goodsInfos) {
    if (goodsInfos.empty()) return;
    UserCtrl::Instance()->CreditRewards(goodsInfos);
    App::SaveAllRecords();
}

// Nothing flies yet: the action is only parked in LevelManager until ShowLoadLayer's second
// callback takes it. The closure holds its own copy of the list, so it doesn't depend on the
// dialog still being there. The daily-task step counts even when there is nothing to show.
void LevelResult::Exit(const std::vector<GoodsInfo>& shown) {
    if (!shown.empty()) LevelManager::Instance()->showRewardAction = [shown] { UserCtrl::ShowRewards2D(shown); };
    DayTaskControl::Instance()->AddDayTask(kRiskLevelDayTask, 1, -1);
}

void LevelResult::LoadNewLevel(const LevelIdx& levelIdx) {
    LevelManager::Instance()->LoadShipAndLevel(levelIdx);
    RiskShipManager::Instance()->ShowShip();
}

// The first callback unloads the level and asks for the game scene, the second plays the reward
// flight parked by Exit. Neither captures the dialog, so both work after it is gone.
void LevelResult::ShowLoadLayer() {
    LevelLoadCover::Load(
        2.0f,
        [] {
            LevelManager::Instance()->UnloadOldLevel();
            LevelManager::Instance()->LoadGameScene(nullptr);
        },
        [] {
            LevelManager* levels = LevelManager::Instance();
            // The action is moved out and the member cleared before the call, so it runs once even
            // if show() sets a new one. The explicit nullptr is needed because a moved-from
            // std::function is not guaranteed to be empty.
            if (std::function<void()> show = std::move(levels->showRewardAction)) {
                levels->showRewardAction = nullptr;
                show();
            }
        });
}

void LevelResult::OnBackBtClick() {
    SoundManager::Instance()->Play("Button");
    if (!CanLeave(mShowing)) return;
    // Set before the exit starts, so a second press, or an ad that pays later, finds the showing
    // already left.
    mLeft = true;
    // The win's goods were credited in OnShow, so they are only shown here. A loss passes an empty
    // list and no flight is parked.
    Exit(mIsWin ? goodsInfoArr : std::vector<GoodsInfo>{});
    ShowLoadLayer();
}

void LevelResult::OnAgainBtClick() {
    SoundManager::Instance()->Play("Button");
    if (!CanLeave(mShowing)) return;
    LevelManager* levels = LevelManager::Instance();
    const LevelIdx idx = levels->CurLevelIdx;
    auto row = levels->GetLevelConfigData(idx);
    // Stamina is asked for last, once the row is known to exist, so nothing is spent on a level
    // that can't be loaded. If it is refused, mLeft is still false and the other buttons keep
    // working.
    if (!row || !UserData::Instance()->UseStamina(row->needStamina)) return;
    mLeft = true;
    // The old level must go before the same one is loaded. idx is a copy taken earlier, so the
    // right level is loaded whatever the unload does to CurLevelIdx.
    levels->UnloadOldLevel();
    LoadNewLevel(idx);
    // The empty list shows no reward; the call is there for the daily-task step.
    Exit({});
}

void LevelResult::OnDoubleRewardBtClick() { PlayRewardAd(true, SDKControl::ad_game_instance); }

void LevelResult::OnCompleteBtClick() { PlayRewardAd(false, SDKControl::ad_game_instance_die); }

// Asks for an ad and pays in its callback. mLeft stays false while the ad runs, so an ad that ends
// without paying leaves the dialog's buttons usable.
void LevelResult::PlayRewardAd(bool isWin, const std::string& adId) {
    SoundManager::Instance()->Play("Button");
    if (!CanLeave(mShowing)) return;
    // The callback may come when the dialog is gone or shown again. The reference lets it notice
    // the first, the copied showing number the second.
    engine::Ref<LevelResult> self(this);
    const int32_t showing = mShowing;
    SDKControl::Instance()->PlayAD(
        [self, showing, isWin] {
            LevelResult* dlg = self.get();
            // An ad that pays after the player went on pays nothing.
            if (!dlg || !dlg->CanLeave(showing)) return;
            // Marked as left before anything is credited, so a callback that came twice would pay
            // once.
            dlg->mLeft = true;
            // A win's reward was credited at the showing: the ad adds it once
            // more and the flight shows the double. After a loss it pays the whole.
            std::vector<GoodsInfo> owed;
            if (isWin) owed = dlg->goodsInfoArr;
            else if (auto row = LevelManager::Instance()->GetLevelConfigData(LevelManager::Instance()->CurLevelIdx))
                owed = row->rewardGoods;
            // For a reward of 50, a win was credited 50 at the showing and gets 50 more here,
            // while the flight shows 100. A loss had nothing before, so it is credited 50 and
            // shown 50.
            CreditReward(owed);
            // A copy: the level's row keeps its counts.
            std::vector<GoodsInfo> shown = owed;
            if (isWin)
                for (GoodsInfo& g : shown) g.count *= 2;
            Exit(shown);
            ShowLoadLayer();
            DoStatistics(isWin, "Complete");
        },
        adId);
    // A click is counted for each ad asked for, while "Complete" is sent only from the paying
    // callback.
    DoStatistics(isWin, "Click");
}

}  // namespace game
