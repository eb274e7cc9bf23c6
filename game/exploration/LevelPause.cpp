/*
 * Handles the pause layer of a running level and the prop cells in it. Cells are collected once
 * and refilled from PropManager's rows on each showing. Picks made while paused are held by
 * PropManager as a temporary selection, which continuing puts to use; leaving instead stops the
 * level, unloads it and loads the station scene. Both ways out set the time scale to 1.
 */
#include "game/exploration/LevelPause.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/exploration/BuyPropDlg.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/PropManager.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelPause);
ENGINE_REGISTER_CLASS(LevelPausePropUI);

void LevelPause::InitProperty() {
    propUIArr.clear();
    // The template's inactive cells are spares.
    for (LevelDetailPropUI* cell : gameObject()->GetComponentsInChildren<LevelDetailPropUI>(true)) {
        // activeSelf looks at the cell's own switch, so cells are still collected when the layer
        // above them is inactive.
        if (!cell->gameObject()->activeSelf()) continue;
        cell->Init();
        propUIArr.emplace_back(cell);
    }
    engine::Transform* root = transform();
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "ContinueBtn"))
        bt->onClick().AddListener(this, [this] { OnContinueBtClick(); });
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "ExitBtn"))
        bt->onClick().AddListener(this, [this] { OnExitBtClick(); });
}

void LevelPause::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    UpdatePropUIs();
}

void LevelPause::UpdatePropUIs() {
    const auto& rows = PropManager::Instance()->dataArr;
    // Rows are matched to cells by position. With 4 cells and 3 rows the fourth cell gets null;
    // rows beyond the last cell are not displayed.
    for (size_t i = 0; i < propUIArr.size(); ++i)
        if (LevelDetailPropUI* cell = propUIArr[i].get()) cell->Show(i < rows.size() ? rows[i] : nullptr);
}

void LevelPause::OnContinueBtClick() {
    SoundManager::Instance()->Play("Button");
    // Time scale is global, so it has to be restored here for the level to run at normal speed
    // again.
    engine::Time::SetTimeScale(1);
    UIManager::Instance()->HideLayer<LevelPause>();
    // Called only on this path: props ticked during the pause take effect when play goes on, not
    // at the click.
    PropManager::Instance()->UseTempSelectProp();
}

void LevelPause::OnExitBtClick() {
    SoundManager::Instance()->Play("Button");
    engine::Time::SetTimeScale(1);
    // The stop event goes out while the level is still loaded, so its listeners can act before
    // UnloadOldLevel takes it away. The station scene is asked for last, with no callback.
    EventManager::Instance()->TriggerEvent(LevelEventKey::StopLevel);
    UIManager::Instance()->HideLayer<LevelPause>();
    LevelManager* levels = LevelManager::Instance();
    levels->UnloadOldLevel();
    levels->LoadGameScene(nullptr);
}

namespace {

void ShowIf(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

engine::Ref<engine::GameObject> CellPart(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

}  // namespace

void LevelPausePropUI::Init() {
    engine::Transform* root = transform();
    selectBg = CellPart(root, "SelectBg");
    icon = Extension::CsGetComponent<engine::Image>(root, "Icon");
    effectText = Extension::CsGetComponent<engine::Text>(root, "EffectText");
    countGreenBg = CellPart(root, "Count/GreenBg");
    countText = Extension::CsGetComponent<engine::Text>(root, "Count/CountText");
    tick = CellPart(root, "Tick");
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick().AddListener(this, [this] { OnClick(); });
}

void LevelPausePropUI::Show(std::shared_ptr<PropConfigData> tempData) {
    // data is stored before the update calls because they read it. For null the cell stops here
    // and its widgets keep their last look.
    data = std::move(tempData);
    if (!data) return;
    const PropManager* props = PropManager::Instance();
    // A tick covers both a prop already in use and one picked during this pause; OnClick tells
    // them apart, since only the second can be taken back.
    isSelect = props->IsPropSelect(data->id) || props->IsTempSelect(data->id);
    UpdateSelect();
    UpdateIcon();
    UpdateEffectText();
    UpdateCount();
}

void LevelPausePropUI::UpdateSelect() {
    ShowIf(selectBg, isSelect);
    ShowIf(tick, isSelect);
}

void LevelPausePropUI::UpdateIcon() {
    if (engine::Image* image = icon.get(); image && data) image->SetSprite(PropManager::GetPropIconPath(*data));
}

void LevelPausePropUI::UpdateEffectText() {
    if (engine::Text* t = effectText.get(); t && data) t->SetText(PropManager::GetPropEffectStr(*data));
}

void LevelPausePropUI::UpdateCount() {
    // A cell without data counts as 0, which also hides the green backing.
    const int32_t count = data ? PropManager::Instance()->GetPropCount(data->id) : 0;
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(count));
    ShowIf(countGreenBg, count != 0);
}

void LevelPausePropUI::OnClick() {
    SoundManager::Instance()->Play("PropSelection");
    if (!data) return;
    PropManager* props = PropManager::Instance();
    // The checks run in this order: a prop in use is refused with a notice, an owned one is
    // toggled, and one with a count of 0 leads to the purchase dialog. Testing use first keeps an
    // active prop from being toggled or offered for sale.
    if (props->IsPropSelect(data->id)) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("使用中的道具无法取消！"));
        return;
    }
    if (props->GetPropCount(data->id) > 0) {
        isSelect = !isSelect;
        UpdateSelect();
        // Only the temporary selection changes here; the cell's own flag and PropManager must be
        // updated together, as Show rebuilds isSelect from PropManager.
        props->UpdateTempSelectProp(data->id, isSelect);
        return;
    }
    UIManager::Instance()->ShowLayer<BuyPropDlg>(BuyPropDlgParams{data->id, true});
}

}  // namespace game
