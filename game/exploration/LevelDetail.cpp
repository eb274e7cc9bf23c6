/*
 * Fills the level detail dialog for one LevelIdx and starts either a run or a sweep from it.
 * InitProperty finds the parts and hooks up the buttons once, then each OnShow stores the index,
 * fetches the level's data and config row, and refreshes the parts from them. The button handlers
 * work on that stored state, so they act on the level shown last. Exploring spends stamina and
 * hands over to LevelLoadCover, which swaps the menu layers for the level. Sweeping needs a full
 * star count and either pays out here or goes on to the sweep panel.
 */
#include "game/exploration/LevelDetail.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/exploration/LevelDetailPropUI.h"
#include "game/exploration/LevelDetailSweepPanel.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelLoadCover.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LevelResContent.h"
#include "game/exploration/LevelTargetUI.h"
#include "game/exploration/PropManager.h"
#include "game/exploration/RiskShipManager.h"
#include "game/exploration/SweepLayer.h"
#include "game/ui/Extend.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelDetail);

namespace {

// Wraps the lookup result in a reference, which is empty when the template lacks the part. That is
// why the methods below test each part before using it.
template <class T>
engine::Ref<T> DetailPart(engine::Transform* root, const char* path) {
    return engine::Ref<T>(Extension::CsGetComponent<T>(root, path));
}

}  // namespace

// The branch number is added only when it is not 0: indices 2, 3, 0 give "关卡2-3", and 2, 3, 1 give
// "关卡2-3-1".
std::string LevelDetail::LevelTitle(const LevelIdx& idx) {
    std::string title = "关卡" + std::to_string(idx.bigIdx) + "-" + std::to_string(idx.smallIdx);
    if (idx.branchIdx != 0) title += "-" + std::to_string(idx.branchIdx);
    return title;
}

void LevelDetail::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    levelTitleText = DetailPart<engine::Text>(root, "Bg/TitleText");
    exploreStaminaText = DetailPart<engine::Text>(root, "ExploreBt/NumText");
    sweepStaminaText = DetailPart<engine::Text>(root, "FreeSweepBt/NumText");
    levelTargetUI = DetailPart<LevelTargetUI>(root, "LevelTarget");
    if (LevelTargetUI* targets = levelTargetUI.get()) targets->Init();
    if (engine::Transform* t = root->Find("Res/Content")) {
        auto* content = t->gameObject()->GetComponent<LevelResContent>();
        // The template may carry the content object without its script, so the component is added
        // when it is not there.
        resContent = engine::Ref<LevelResContent>(content ? content : t->gameObject()->AddComponent<LevelResContent>());
    }
    freeSweepBt = DetailPart<engine::Button>(root, "FreeSweepBt");
    ticketSweepBt = DetailPart<engine::Button>(root, "TicketSweepBt");
    freeCountText = DetailPart<engine::Text>(root, "FreeText");
    sweepPanel = DetailPart<LevelDetailSweepPanel>(root, "SweepPanel");
    if (LevelDetailSweepPanel* panel = sweepPanel.get()) panel->Init();
    // Slots are found by number, from Props/Prop0 to Props/Prop5. A missing one leaves an empty
    // reference, so the array index still equals the number in the name.
    for (int32_t i = 0; i < PropSlotCount; ++i) {
        const std::string path = "Props/Prop" + std::to_string(i);
        auto* slot = Extension::CsGetComponent<LevelDetailPropUI>(root, path);
        if (slot) slot->Init();
        propSlots[static_cast<size_t>(i)] = engine::Ref<LevelDetailPropUI>(slot);
    }
    if (auto* b = Extension::CsGetComponent<engine::Button>(root, "ExploreBt"))
        b->onClick().AddListener(this, [this] { OnExploreBtClick(); });
    if (auto* b = Extension::CsGetComponent<engine::Button>(root, "CloseBt"))
        b->onClick().AddListener(this, [this] { OnCloseBtClick(); });
    if (engine::Button* b = freeSweepBt.get()) b->onClick().AddListener(this, [this] { OnFreeSweepBtClick(); });
    if (engine::Button* b = ticketSweepBt.get()) b->onClick().AddListener(this, [this] { OnTicketSweepBtClick(); });
}

void LevelDetail::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    const auto* idx = std::any_cast<LevelIdx>(&obj);
    // Without a LevelIdx the refresh is skipped, and the stored level and the texts stay as they
    // were.
    if (!idx) return;
    curLevelIdx = *idx;
    if (engine::Text* t = levelTitleText.get()) t->SetText(LevelTitle(curLevelIdx));
    LevelManager* levels = LevelManager::Instance();
    curLevelData = levels->GetLevelData(curLevelIdx);
    if (LevelTargetUI* targets = levelTargetUI.get(); targets && curLevelData)
        targets->Show(curLevelData->levelTarget, levels->GetLevelResult(curLevelIdx), false);
    // The config row has to be fetched before the updates below, because the reward list and the
    // stamina texts read it.
    levelConfigData = levels->GetLevelConfigData(curLevelIdx);
    UpdateResContent();
    UpdateStaminaText();
    UpdateFreeCountText();
    UpdateBts();
    UpdateProps();
    // Makes the explore button usable again, since a successful start leaves the flag set.
    isClickStartBt = false;
    if (LevelDetailSweepPanel* panel = sweepPanel.get()) panel->gameObject()->SetActive(false);
}

float LevelDetail::ShowAni() {
    SoundManager::Instance()->Play("ShowWindow");
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform()));
    return 1;
}

void LevelDetail::UpdateResContent() {
    // A level without a config row hands over an empty list, so the rewards of the level shown
    // before are not passed on again.
    if (LevelResContent* content = resContent.get())
        content->Show(levelConfigData ? levelConfigData->rewardGoods : std::vector<GoodsInfo>{});
}

// Exploring and sweeping cost the same stamina, so both buttons get the same text; a cost of 5
// shows as "-5".
void LevelDetail::UpdateStaminaText() {
    if (!levelConfigData) return;
    const std::string cost = "-" + std::to_string(levelConfigData->needStamina);
    if (engine::Text* t = exploreStaminaText.get()) t->SetText(cost);
    if (engine::Text* t = sweepStaminaText.get()) t->SetText(cost);
}

bool LevelDetail::IsFullStar() { return LevelManager::Instance()->GetLevelStarNum(curLevelIdx) > 2; }

void LevelDetail::UpdateFreeCountText() {
    const UserData* user = UserData::Instance();
    // Shows the free sweeps left, not those used: with 2 of 3 left the text ends in "2/3".
    if (engine::Text* t = freeCountText.get())
        t->SetText("每日免费" + std::to_string(user->sweepCount) + "/" + std::to_string(user->maxSweepCount));
}

// Exactly one of the two sweep buttons is active at a time. This has to run again whenever
// sweepCount changes, as it does after a free sweep.
void LevelDetail::UpdateBts() {
    const bool free = UserData::Instance()->sweepCount > 0;
    if (engine::Button* b = freeSweepBt.get()) b->gameObject()->SetActive(free);
    if (engine::Button* b = ticketSweepBt.get()) b->gameObject()->SetActive(!free);
}

void LevelDetail::ShowSweepPanel() {
    LevelDetailSweepPanel* panel = sweepPanel.get();
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    panel->Show(levelConfigData, curLevelIdx);
}

// All checks that cost nothing come first and UseStamina comes last, because it spends the stamina
// when it succeeds. The free count goes down only after that, so a refused sweep takes neither
// stamina nor a free try.
void LevelDetail::OnFreeSweepBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    if (!IsFullStar()) {
        ui->ShowLayer<NoticeDlg>(std::string("三星通关才能扫荡!"));
        return;
    }
    UserData* user = UserData::Instance();
    if (user->sweepCount <= 0 || !levelConfigData) return;
    if (!user->UseStamina(levelConfigData->needStamina)) {
        ui->ShowLayer<NoticeDlg>(std::string("体力不足!"));
        return;
    }
    user->sweepCount -= 1;
    SweepLayer::Sweep(SweepLayer::Rewards{levelConfigData->rewardGoods});
    // sweepCount has just changed: the last free sweep swaps in the ticket button, and the text
    // shows the new number.
    UpdateBts();
    UpdateFreeCountText();
    EventManager::Instance()->TriggerEvent("EventMainRiskLevelTaskCount", curLevelIdx);
}

// Only the star condition is checked here. Nothing is spent in this handler; the panel takes over
// with the config row and the level index.
void LevelDetail::OnTicketSweepBtClick() {
    SoundManager::Instance()->Play("Button");
    if (IsFullStar()) ShowSweepPanel();
    else UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("三星通关才能扫荡!"));
}

void LevelDetail::UpdateProps() {
    const auto& rows = PropManager::Instance()->GetAllConfigData();
    // Rows beyond the sixth are not shown, and a slot without a row gets null, which hides it.
    // With 4 rows, slots 4 and 5 disappear.
    for (size_t i = 0; i < propSlots.size(); ++i)
        if (LevelDetailPropUI* slot = propSlots[i].get()) slot->Show(i < rows.size() ? rows[i] : nullptr);
}

void LevelDetail::OnExploreBtClick() {
    SoundManager::Instance()->Play("Button");
    // Stamina is spent on the press while the level loads later behind the cover, so a second
    // press in between must not pay again.
    if (isClickStartBt) return;
    isClickStartBt = true;
    if (levelConfigData) {
        if (UserData::Instance()->UseStamina(levelConfigData->needStamina)) {
            StartRisk();
            return;
        }
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("体力不足!"));
    } else {
        engine::Log::Warn("未找到此关卡配置数据" + std::to_string(curLevelIdx.bigIdx) + "_" +
                          std::to_string(curLevelIdx.smallIdx) + "_" + std::to_string(curLevelIdx.branchIdx));
    }
    // Reached only when the run did not start, for lack of stamina or of a config row. The player
    // may then press again.
    isClickStartBt = false;
}

void LevelDetail::StartRisk() {
    if (!curLevelData) return;
    // The index and the flag are copied because the callbacks run later and the first one hides
    // this dialog. They capture values, not this, and so do not depend on the dialog's state by
    // then.
    const LevelIdx idx = curLevelIdx;
    const bool throughResult = IsThrowLevelResultDlg;
    LevelLoadCover::Load(
        1.0f,
        [idx, throughResult] {
            // The menu layers are hidden and the level is loaded in the first callback; the ship
            // is shown in the second one, as it needs the level in place.
            UIManager* ui = UIManager::Instance();
            ui->HideLayer<LevelDetail>();
            ui->HideLayer<LevelMap>();
            ui->HideLayer<ResTopLayer>();
            ui->HideLayer<LevelTopLayer>();
            // IsThrowLevelResultDlg picks the way in: LoadNavmeshScene when it is set,
            // LoadLevelScene otherwise.
            if (throughResult) LevelManager::Instance()->LoadNavmeshScene(idx);
            else LevelManager::Instance()->LoadLevelScene(idx);
            GameMgr::Instance()->DoUserBehaviourStatistics("初次进入关卡：" + std::to_string(idx.bigIdx) + "_" +
                                                           std::to_string(idx.smallIdx));
        },
        [] { RiskShipManager::Instance()->ShowShip(); });
}

void LevelDetail::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
}

}  // namespace game
