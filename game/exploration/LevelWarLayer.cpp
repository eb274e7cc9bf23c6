/*
 * Runs the HUD of a level: target widgets, tip banner, star and resource texts and the small map.
 * InitProperty finds the parts and binds the events that OnDestroy takes off again, and OnShow
 * hands the targets of the given level to the widgets. Progress then arrives through
 * UpdateTargetUI, with the hull coming from UpdateBlood, and times are judged through
 * CheckTimeTargetComplete. A widget whose target is met calls back into the layer, which shows the
 * tip and keeps the kind in completeLevelTargetList.
 */
#include "game/exploration/LevelWarLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/economy/WarehouseData.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LevelWarTips.h"
#include "game/exploration/LittleMap.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/RiskShipManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelWarLayer);
ENGINE_REGISTER_CLASS(SingleLevelTargetUI);

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

constexpr float kOpenWidth = 220, kMetWidth = 250, kHeight = 41;

}  // namespace

// --- a target widget ---

std::string SingleLevelTargetUI::IconPath(LevelTargetEnum kind) {
    switch (kind) {
        case LevelTargetEnum::MonsterCount: return "UIImg/Level/LevelTarget/renwu3";
        case LevelTargetEnum::CollectCount: return "UIImg/Level/LevelTarget/renwu1";
        case LevelTargetEnum::ScanTime:
        case LevelTargetEnum::ExploreTime: return "UIImg/Level/LevelTarget/renwu2";
        case LevelTargetEnum::RemainHp: return "UIImg/Level/LevelTarget/renwu4";
    }
    return "";
}

// Called from the layer's InitProperty, before a target can be set. Parts that aren't found stay
// empty, and the methods below skip them.
void SingleLevelTargetUI::Init() {
    selfRectTransform = dynamic_cast<engine::RectTransform*>(transform());
    icon = Extension::CsGetComponent<engine::Image>(transform(), "Icon");
    targetText = Extension::CsGetComponent<engine::Text>(transform(), "TargetText");
    if (engine::Transform* t = transform()->Find("TickImg")) tick = t->gameObject();
    levelWarLayer = UIManager::Instance()->GetLayer<LevelWarLayer>();
}

// Changes only the look: 250 wide with the tick when met, 220 without it otherwise. The flags and
// the layer's list are kept by the callers.
void SingleLevelTargetUI::SetMet(bool met) {
    if (engine::RectTransform* rect = selfRectTransform.get()) rect->SetSizeDelta({met ? kMetWidth : kOpenWidth, kHeight});
    if (engine::GameObject* t = tick.get()) t->SetActive(met);
}

// With mHasTarget false, UpdateTarget and CheckTimeTarget return at once, so a hidden widget can't
// complete anything.
void SingleLevelTargetUI::ClearTarget() {
    mTarget = SingleLevelTarget{};
    mHasTarget = false;
    isComplete = false;
    isShowCompleteTip = false;
    SetMet(false);
    gameObject()->SetActive(false);
}

void SingleLevelTargetUI::SetSingleLevelTarget(SingleLevelTarget tempTarget) {
    gameObject()->SetActive(true);
    mTarget = tempTarget;
    mHasTarget = true;
    SetMet(false);
    UpdateIcon();
    // Both flags must be reset before the UpdateTarget call below. A widget completed in the last
    // level would otherwise return early there and keep its old text.
    isComplete = false;
    isShowCompleteTip = false;
    switch (mTarget.targetEnum) {
        // The hull starts full, so a hull target of 0.5 is met from the beginning and enters the
        // layer's list here. The other kinds start at 0.
        case LevelTargetEnum::RemainHp: UpdateTarget(1); break;
        default: UpdateTarget(0); break;
    }
}

void SingleLevelTargetUI::UpdateIcon() {
    if (engine::Image* i = icon.get()) i->SetSprite(IconPath(mTarget.targetEnum));
}

// The value is in the kind's own unit: a count, a time, or a hull share from 0 to 1. Once a count
// is complete the widget is frozen, so later values change neither its text nor its state.
void SingleLevelTargetUI::UpdateTarget(float value) {
    if (isComplete || !mHasTarget) return;
    const float t = mTarget.targetValue;
    switch (mTarget.targetEnum) {
        case LevelTargetEnum::MonsterCount:
        case LevelTargetEnum::CollectCount: {
            const char* label = mTarget.targetEnum == LevelTargetEnum::MonsterCount ? "击杀怪物:" : "采集矿石:";
            SetText(targetText, label + UITool::FloatText(value) + "/" + UITool::FloatText(t));
            // The text is written first, so the last one shows the value that met the target: with
            // a target of 10, the tenth kill leaves "10/10" and then brings the tip.
            isComplete = value >= t;
            if (isComplete && !isShowCompleteTip) UpdateComplete(value);
            break;
        }
        // For the time kinds a running value changes only the text. Every run begins below its
        // time limit, so whether the target is met is left to CheckTimeTarget.
        case LevelTargetEnum::ScanTime:
            SetText(targetText, "扫描时间:" + WholeText(value) + "/" + WholeText(t));
            break;
        case LevelTargetEnum::ExploreTime:
            SetText(targetText, "探索时间:" + WholeText(value) + "/" + WholeText(t));
            break;
        case LevelTargetEnum::RemainHp: {
            // The comparison uses the uncut figures and the text the cut ones: a hull of 0.498
            // against 0.5 reads 49%/50% and is unmet. isComplete stays false for this kind, which
            // is what lets a lost target be won back.
            const float c = value * 100, target = t * 100;
            SetText(targetText, "剩余血量:" + WholeText(c) + "%/" + WholeText(target) + "%");
            // The hull target follows the hull both ways and shows no banner.
            const bool met = !(c < target);
            SetMet(met);
            if (LevelWarLayer* hud = levelWarLayer.get()) {
                if (met)
                    hud->AddCompleteTargetEnum(LevelTargetEnum::RemainHp);
                else
                    hud->ReduceCompleteTargetEnum(LevelTargetEnum::RemainHp);
            }
            break;
        }
    }
}

// A time is met at or below the target: with a target of 60, a time of 60 completes it and 61
// doesn't. isComplete is worked out anew at each call, while isShowCompleteTip keeps the sound and
// the tip to once per target.
void SingleLevelTargetUI::CheckTimeTarget(int32_t time) {
    if (!mHasTarget) return;
    isComplete = mTarget.targetValue >= static_cast<float>(time);
    if (isComplete && !isShowCompleteTip) UpdateComplete(static_cast<float>(time));
}

// The one-time part of meeting a target: sound, tip, an entry in the layer's list and the met
// look. Callers check isShowCompleteTip first, and it is set at the end.
void SingleLevelTargetUI::UpdateComplete(float value) {
    SoundManager::Instance()->Play("TargetCompletion");
    std::string tip;
    switch (mTarget.targetEnum) {
        case LevelTargetEnum::MonsterCount: tip = "目标达成：击杀" + UITool::FloatText(value) + "个怪物"; break;
        case LevelTargetEnum::CollectCount: tip = "目标达成：采集" + UITool::FloatText(value) + "个矿石"; break;
        case LevelTargetEnum::ScanTime: tip = "目标达成：扫描时间" + WholeText(value); break;
        case LevelTargetEnum::ExploreTime: tip = "目标达成：探索时间" + WholeText(value); break;
        // The hull doesn't come this way: UpdateTarget handles it on its own, and the layer calls
        // CheckTimeTarget for the time kinds alone.
        case LevelTargetEnum::RemainHp: break;
    }
    if (LevelWarLayer* hud = levelWarLayer.get()) {
        hud->ShowTargetTip(tip);
        hud->AddCompleteTargetEnum(mTarget.targetEnum);
    }
    SetMet(true);
    isShowCompleteTip = true;
}

// --- the HUD ---

void LevelWarLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    levelTargetTransform = root->Find("LevelTarget");
    singleLevelTargetUiArr.clear();
    if (engine::Transform* targets = levelTargetTransform.get())
        for (SingleLevelTargetUI* ui : targets->gameObject()->GetComponentsInChildren<SingleLevelTargetUI>(true)) {
            ui->Init();
            // The order in which the widgets are found is the order in which
            // SetSingleLevelTargetList fills them.
            singleLevelTargetUiArr.emplace_back(ui);
        }
    targetTip = root->Find("TargetTip");
    if (engine::Transform* tip = targetTip.get()) targetTipText = Extension::CsGetComponent<engine::Text>(tip, "TargetText");
    LittleMap = Extension::CsGetComponent<game::LittleMap>(root, "LittleMap");
    if (game::LittleMap* map = LittleMap.get()) map->Init();
    startText = Extension::CsGetComponent<engine::Text>(root, "BlackBg/ContinueText");
    levelWarTips = Extension::CsGetComponent<LevelWarTips>(root, "Tips");
    if (LevelWarTips* tips = levelWarTips.get()) tips->Init();
    starText = Extension::CsGetComponent<engine::Text>(root, "Star/Text");
    magnesiumText = Extension::CsGetComponent<engine::Text>(root, "Res/Magnesium/Text");
    paperChipText = Extension::CsGetComponent<engine::Text>(root, "Res/PaperChip/Text");
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "CloseBt")) bt->onClick().AddListener(this, [this] { OnCloseBtClick(); });
    EventManager* em = EventManager::Instance();
    // The handlers stay bound while the HUD is hidden, so they can run at times when isShow is
    // false. Each one added here needs its match in OnDestroy.
    em->AddEvent(RiskEvent::EventUpdateShipBlood, this, &LevelWarLayer::UpdateBlood);
    em->AddEvent("UpdateMagnesium", this, &LevelWarLayer::UpdateMagnesium);
    em->AddEvent("UpdatePaperChip", this, &LevelWarLayer::UpdatePaperChip);
    mBound = true;
}

// Removes the handlers with the same names and methods they were added with, so that no event
// calls a destroyed layer. mBound makes this do nothing if InitProperty never ran, or on a second
// call.
void LevelWarLayer::OnDestroy() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(RiskEvent::EventUpdateShipBlood, this, &LevelWarLayer::UpdateBlood);
    em->DelEvent("UpdateMagnesium", this, &LevelWarLayer::UpdateMagnesium);
    em->DelEvent("UpdatePaperChip", this, &LevelWarLayer::UpdatePaperChip);
}

void LevelWarLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The argument must hold exactly a LevelIdx. For another type, or an empty one, the cast gives
    // null and the HUD keeps the state it had.
    const auto* idx = std::any_cast<LevelIdx>(&obj);
    if (!idx) return;
    levelIdx = *idx;
    if (engine::Transform* tip = targetTip.get()) tip->SetLocalScale({0, 0, 0});
    // Cleared before the targets are set, because a hull target adds itself to this list as soon
    // as SetSingleLevelTargetList hands it out.
    completeLevelTargetList.clear();
    // When the HUD comes from hidden, this only refreshes hpRate: isShow is still false, so
    // UpdateTargetUI leaves the last level's widgets alone.
    UpdateBlood();
    auto data = LevelManager::Instance()->GetLevelData(levelIdx);
    hasLevelTarget = data != nullptr;
    levelTarget = data ? data->levelTarget : LevelTarget{};
    SetSingleLevelTargetList();
    if (game::LittleMap* map = LittleMap.get()) map->StarUpdateMap();
    UpdateStartText(true);
    UpdateStarText();
    // The events report later changes only, so the present amounts are read directly here.
    UpdateMagnesium(UserData::Instance()->magnesium);
    UpdatePaperChip(WarehouseData::Instance()->paperChip);
    if (engine::Transform* close = transform()->Find("CloseBt"))
        close->gameObject()->SetActive(UserData::Instance()->isChangeRiskGuide);
    // Set last, when the widgets hold this level's targets, since it lets progress through in
    // UpdateTargetUI.
    isShow = true;
}

void LevelWarLayer::OnHide() {
    BaseLayer::OnHide();
    // From here on UpdateTargetUI drops incoming values, though the events are still bound.
    isShow = false;
    if (game::LittleMap* map = LittleMap.get()) map->StopUpdateMap();
}

void LevelWarLayer::UpdateBlood() {
    // Without a ship (the manager makes none yet) the share stays as it was.
    auto* ship = RiskShipManager::Instance()->CurShip.get();
    RiskShip* riskShip = ship ? ship->GetComponent<RiskShip>() : nullptr;
    // The clamp keeps the shown percentage between 0 and 100.
    if (riskShip) hpRate = std::clamp(riskShip->GetBloodRate(), 0.0f, 1.0f);
    UpdateTargetUI(LevelTargetEnum::RemainHp, hpRate);
}

// Stops at the first widget of the kind, which is enough because SetSingleLevelTargetList gives
// each kind to at most one widget.
void LevelWarLayer::UpdateTargetUI(LevelTargetEnum levelTargetEnum, float value) {
    if (!isShow) return;
    for (const auto& ref : singleLevelTargetUiArr) {
        SingleLevelTargetUI* ui = ref.get();
        if (!ui || !ui->HasTarget() || ui->singleLevelTarget().targetEnum != levelTargetEnum) continue;
        ui->UpdateTarget(value);
        return;
    }
}

// Both time kinds are judged by the same time. Unlike UpdateTargetUI this doesn't look at isShow,
// so it also works while the HUD is hidden.
void LevelWarLayer::CheckTimeTargetComplete(int32_t time) {
    for (const auto& ref : singleLevelTargetUiArr) {
        SingleLevelTargetUI* ui = ref.get();
        if (!ui || !ui->HasTarget()) continue;
        const LevelTargetEnum kind = ui->singleLevelTarget().targetEnum;
        if (kind == LevelTargetEnum::ScanTime || kind == LevelTargetEnum::ExploreTime) ui->CheckTimeTarget(time);
    }
}

void LevelWarLayer::SetSingleLevelTargetList() {
    if (!hasLevelTarget) return;
    // The kinds come in the same order as in LevelTargetUI::Show, so a target has the same place
    // here and in the dialogs. A monster target of 10 and a hull target of 0.5 fill the first two
    // widgets, and the others are cleared.
    const std::pair<LevelTargetEnum, float> kinds[] = {
        {LevelTargetEnum::MonsterCount, static_cast<float>(levelTarget.monsterCount)},
        {LevelTargetEnum::CollectCount, static_cast<float>(levelTarget.collectCount)},
        {LevelTargetEnum::ScanTime, static_cast<float>(levelTarget.scanTime)},
        {LevelTargetEnum::RemainHp, levelTarget.remainHp},
        {LevelTargetEnum::ExploreTime, static_cast<float>(levelTarget.exploreTime)},
    };
    size_t next = 0;
    for (const auto& [kind, value] : kinds) {
        if (value == 0) continue;
        if (next >= singleLevelTargetUiArr.size()) break;
        if (SingleLevelTargetUI* ui = singleLevelTargetUiArr[next].get()) ui->SetSingleLevelTarget(SetSingleTarget(kind, value));
        ++next;
    }
    // A level with fewer targets than the last one shows none of the old ones.
    for (; next < singleLevelTargetUiArr.size(); ++next)
        if (SingleLevelTargetUI* ui = singleLevelTargetUiArr[next].get()) ui->ClearTarget();
}

// A new tip replaces the one on screen. Without the stop, the older routine would go on and shrink
// the banner in the middle of the new tip.
void LevelWarLayer::ShowTargetTip(const std::string& tip) {
    if (isTargetTipShow) StopCoroutine(mTipRoutine);
    mTipRoutine = StartCoroutine(TargetTipRoutine(tip));
}

// The tip is taken by value because the routine goes on after its caller has returned, when a
// reference to the caller's string would dangle. The 2 seconds include the 0.2 of growing, so a
// tip lasts 2.2 seconds in all.
engine::Routine LevelWarLayer::TargetTipRoutine(std::string tip) {
    isTargetTipShow = true;
    SetText(targetTipText, tip);
    if (engine::Transform* banner = targetTip.get()) engine::DOScale(banner, 1.0f, 0.2f);
    co_yield engine::WaitForSeconds(2);
    if (engine::Transform* banner = targetTip.get()) engine::DOScale(banner, 0.0f, 0.2f);
    // The flag stays set until the shrinking is over, so a tip that arrives during it still stops
    // this routine.
    co_yield engine::WaitForSeconds(0.2f);
    isTargetTipShow = false;
}

// Keeps each kind in the list at most once. The hull target calls this at every update while it is
// met, so repeats are normal.
void LevelWarLayer::AddCompleteTargetEnum(LevelTargetEnum kind) {
    if (std::find(completeLevelTargetList.begin(), completeLevelTargetList.end(), kind) == completeLevelTargetList.end())
        completeLevelTargetList.push_back(kind);
}

void LevelWarLayer::ReduceCompleteTargetEnum(LevelTargetEnum kind) {
    // Erasing a kind that isn't in the list does nothing, so the hull target may call this at each
    // update while it is unmet.
    std::erase(completeLevelTargetList, kind);
}

// Only paper chips and magnesium have an icon to fly to here. Other resources give null, which the
// caller has to handle.
engine::Transform* LevelWarLayer::GetResFlyTarget(ResEnum resEnum) {
    if (resEnum == ResEnum::PaperChip) return transform()->Find("Res/PaperChip/Icon");
    if (resEnum == ResEnum::Magnesium) return transform()->Find("Res/Magnesium/Icon");
    return nullptr;
}

void LevelWarLayer::UpdateStartText(bool isShowText) {
    if (engine::Text* t = startText.get()) t->gameObject()->SetActive(isShowText);
}

// The star numbers belong to the LevelMap layer; without that layer the text reads "0/0".
void LevelWarLayer::UpdateStarText() {
    LevelMap* map = UIManager::Instance()->GetLayer<LevelMap>();
    const int32_t cur = map ? map->GetCurStarNum() : 0;
    const int32_t max = map ? map->GetMaxStarNum() : 0;
    SetText(starText, std::to_string(cur) + "/" + std::to_string(max));
}

// The amount comes from the caller, but the capacity is read from UserData at this moment, so a
// changed capacity shows up with the next update.
void LevelWarLayer::UpdateMagnesium(int32_t magnesium) {
    SetText(magnesiumText,
            UITool::ConvertNumToStr(magnesium) + "/" + UITool::ConvertNumToStr(UserData::Instance()->magnesiumAccommodate));
}

void LevelWarLayer::UpdatePaperChip(int32_t num) { SetText(paperChipText, std::to_string(num)); }

void LevelWarLayer::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    // The level goes without its stop: the arrows must stop following now,
    // and go back to their pool, or they would point at destroyed stars.
    if (LevelWarTips* tips = levelWarTips.get()) tips->OnStopLevel();
    // Leaves in the same order as LevelResult::ShowLoadLayer, unloading the level before asking
    // for the game scene, but without the cover. Nothing is credited or stored in this method.
    LevelManager* levels = LevelManager::Instance();
    levels->UnloadOldLevel();
    levels->LoadGameScene(nullptr);
}

void LevelWarLayer::ShowWormhole(engine::Transform* wormhole) {
    if (game::LittleMap* map = LittleMap.get()) map->ShowWormhole(wormhole);
}

}  // namespace game
