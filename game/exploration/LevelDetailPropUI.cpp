/*
 * Drives one prop slot: it shows a prop's icon, effect, count and lock state, and turns a click
 * into selecting, deselecting or buying. Init finds the parts, then Show takes a config row and
 * reads the lock and selection state from PropManager into isUnlock and isSelect. The update
 * methods draw from those fields, and OnClick changes them and reports the choice back. Clicks
 * made while the pause dialog is open are kept apart as temporary selections.
 */
#include "game/exploration/LevelDetailPropUI.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/exploration/BuyPropDlg.h"
#include "game/exploration/LevelPause.h"
#include "game/exploration/PropManager.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelDetailPropUI);

namespace {

// Gives an empty reference when the path is missing, which SetShown then ignores.
engine::Ref<engine::GameObject> ChildObject(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

void LevelDetailPropUI::Init() {
    // A second call would add the click listener again, and one click would then toggle the
    // selection twice.
    if (mInit) return;
    mInit = true;
    engine::Transform* root = transform();
    selectBg = ChildObject(root, "SelectBg");
    icon = engine::Ref<engine::Image>(Extension::CsGetComponent<engine::Image>(root, "Icon"));
    effectText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(root, "EffectText"));
    countGo = ChildObject(root, "Count");
    countGreenBg = ChildObject(root, "Count/GreenBg");
    countText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(root, "Count/CountText"));
    tick = ChildObject(root, "Tick");
    lockGo = ChildObject(root, "Lock");
    lockLevelText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(root, "Lock/LevelText"));
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick().AddListener(this, [this] { OnClick(); });
}

void LevelDetailPropUI::Show(std::shared_ptr<PropConfigData> row) {
    data = std::move(row);
    // A slot without a row hides itself and stops here, so the updates below have data to work
    // with.
    gameObject()->SetActive(data != nullptr);
    if (!data) return;
    PropManager* props = PropManager::Instance();
    // Set before UpdateCount, which hides the count of a locked prop by this flag.
    isUnlock = props->IsUnlock(data->id);
    if (isUnlock) {
        SetShown(lockGo, false);
        isSelect = props->IsPropSelect(data->id);
        UpdateSelect();
    } else {
        UpdateLock();
    }
    UpdateIcon();
    UpdateEffectText();
    UpdateCount();
}

void LevelDetailPropUI::UpdateSelect() {
    SetShown(selectBg, isSelect);
    SetShown(tick, isSelect);
}

// A locked prop shows neither frame nor tick, whatever the slot showed for its previous row.
void LevelDetailPropUI::UpdateLock() {
    SetShown(lockGo, true);
    SetShown(selectBg, false);
    SetShown(tick, false);
    if (engine::Text* t = lockLevelText.get()) t->SetText("完成" + (data ? data->unlockLevel : "") + "关解锁");
}

void LevelDetailPropUI::UpdateIcon() {
    if (engine::Image* image = icon.get(); image && data) image->SetSprite(PropManager::GetPropIconPath(*data));
}

void LevelDetailPropUI::UpdateEffectText() {
    if (engine::Text* t = effectText.get(); t && data) t->SetText(PropManager::GetPropEffectStr(*data));
}

void LevelDetailPropUI::UpdateCount() {
    SetShown(countGo, isUnlock);
    const int32_t count = data ? PropManager::Instance()->GetPropCount(data->id) : 0;
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(count));
    // The green background marks a prop the player owns; at 0 it goes away and the number stands
    // alone.
    SetShown(countGreenBg, count != 0);
}

// Does nothing for a locked prop or a guide step already completed. The prop is reduced before
// UpdateCount so that the slot shows the new number, and the main step is announced before its sub
// step 0.
void LevelDetailPropUI::TriggerPropGuide(GuideMainStep mainStep, int32_t propId) {
    if (!isUnlock || GuideManager::Instance()->IsCompleteMainGuide(mainStep)) return;
    PropManager::Instance()->ReduceProp(propId);
    UpdateCount();
    EventManager::Instance()->TriggerEvent("EventGuideMainStepStart", mainStep, 0);
    EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", mainStep, 0);
}

bool LevelDetailPropUI::IsInPauseDlg() { return UIManager::Instance()->IsShowLayer<LevelPause>(); }

void LevelDetailPropUI::OnClick() {
    SoundManager::Instance()->Play("PropSelection");
    if (!data) return;
    UIManager* ui = UIManager::Instance();
    PropManager* props = PropManager::Instance();
    if (!isUnlock) {
        ui->ShowLayer<NoticeDlg>("完成" + data->unlockLevel + "关后解锁");
        return;
    }
    // Read once, so the check, the kind of selection and the buy dialog agree on where the click
    // came from.
    const bool inPause = IsInPauseDlg();
    // A prop already in use during a run cannot be taken back, so this comes before the toggle
    // below.
    if (inPause && props->IsPropSelect(data->id)) {
        ui->ShowLayer<NoticeDlg>(std::string("使用中的道具无法取消！"));
        return;
    }
    // Only an owned prop can be toggled; with a count of 0 the click offers to buy it instead.
    if (props->GetPropCount(data->id) > 0) {
        isSelect = !isSelect;
        UpdateSelect();
        // In the pause dialog the choice goes to the temporary selection, otherwise to the regular
        // one.
        if (inPause) props->UpdateTempSelectProp(data->id, isSelect);
        else props->UpdateSelectProp(data->id, isSelect);
        return;
    }
    ui->ShowLayer<BuyPropDlg>(BuyPropDlgParams{data->id, inPause});
}

}  // namespace game
