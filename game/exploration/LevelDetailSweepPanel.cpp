/*
 * Sells a chosen number of repeat runs of one level for tickets and stamina. Init looks up the
 * child widgets and connects their listeners, and Show then gives the panel its level and starts
 * again at one sweep. The buttons and the input field change only the count, and UpdateTexts
 * redraws the field and both prices from it. The sweep button spends the cost, gathers one reward
 * list per run and hands them to SweepLayer.
 */
#include "game/exploration/LevelDetailSweepPanel.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/exploration/LevelResContent.h"
#include "game/exploration/SweepLayer.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelDetailSweepPanel);

void LevelDetailSweepPanel::Init() {
    if (mInit) return;
    mInit = true;
    engine::Transform* root = transform();
    if (engine::Transform* t = root->Find("Content")) {
        auto* list = t->gameObject()->GetComponent<LevelResContent>();
        // Adds the list component when the prefab's Content child has none, so the rewards can
        // still be shown.
        content = list ? list : t->gameObject()->AddComponent<LevelResContent>();
    }
    inputField = Extension::CsGetComponent<engine::InputField>(root, "InputField");
    staminaText = Extension::CsGetComponent<engine::Text>(root, "SweepBt/StaminaText");
    ticketText = Extension::CsGetComponent<engine::Text>(root, "SweepBt/TicketText");
    if (engine::InputField* input = inputField.get())
        input->onValueChanged().AddListener(this, [this](const std::string& text) { OnInputValueChanged(text); });
    const std::pair<const char*, void (LevelDetailSweepPanel::*)()> buttons[] = {
        {"CloseBt", &LevelDetailSweepPanel::OnCloseBtClick},
        {"btnAdd", &LevelDetailSweepPanel::OnAddBtClick},
        {"btnReduce", &LevelDetailSweepPanel::OnReduceBtClick},
        {"SweepBt", &LevelDetailSweepPanel::OnSweepBtClick},
    };
    // The handler is copied into each lambda because the table is a local that is gone by the time
    // a button is tapped.
    for (const auto& [path, handler] : buttons)
        if (auto* bt = Extension::CsGetComponent<engine::Button>(root, path))
            bt->onClick().AddListener(this, [this, handler = handler] { (this->*handler)(); });
}

void LevelDetailSweepPanel::Show(const std::shared_ptr<LevelConfigData>& data, const LevelIdx& index) {
    mCount = 1;
    mData = data;
    mLevelIdx = index;
    UpdateTexts();
    if (LevelResContent* list = content.get()) list->Show(data ? data->rewardGoods : std::vector<GoodsInfo>{});
}

void LevelDetailSweepPanel::UpdateTexts() {
    if (mCount <= 0) return;
    // Kept in 64 bits so the product below cannot overflow: a need of 5 and a count of 3 shows
    // "-15" stamina and "-3" tickets.
    const int64_t need = mData ? mData->needStamina : 0;
    if (engine::InputField* input = inputField.get()) input->SetText(std::to_string(mCount));
    if (engine::Text* t = staminaText.get()) t->SetText("-" + std::to_string(need * mCount));
    if (engine::Text* t = ticketText.get()) t->SetText("-" + std::to_string(mCount));
}

void LevelDetailSweepPanel::OnInputValueChanged(const std::string& text) {
    const std::optional<int64_t> typed = goods_dlg::ReadWholeNumber(text);
    // A number past the count's range is not one the field can hold.
    if (!typed || *typed > std::numeric_limits<int32_t>::max() || *typed < std::numeric_limits<int32_t>::min()) return;
    // The range test above makes this narrowing lossless. A typed "0" or "-4" then turns into 1,
    // in the field as well as in the count.
    int32_t count = static_cast<int32_t>(*typed);
    if (count <= 0) {
        count = 1;
        if (engine::InputField* input = inputField.get()) input->SetText("1");
    }
    mCount = count;
    UpdateTexts();
}

void LevelDetailSweepPanel::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    gameObject()->SetActive(false);
}

void LevelDetailSweepPanel::OnAddBtClick() {
    SoundManager::Instance()->Play("Button");
    // Stops at the largest int32_t, since one more step would overflow.
    if (mCount < std::numeric_limits<int32_t>::max()) ++mCount;
    UpdateTexts();
}

void LevelDetailSweepPanel::OnReduceBtClick() {
    SoundManager::Instance()->Play("Button");
    mCount = std::max(mCount - 1, 1);
    UpdateTexts();
}

void LevelDetailSweepPanel::OnSweepBtClick() {
    SoundManager::Instance()->Play("Button");
    if (!mData || mCount <= 0) return;
    UserData* user = UserData::Instance();
    const int64_t stamina = static_cast<int64_t>(mCount) * mData->needStamina;
    // Both balances are tested before either is spent, so a player short of stamina does not lose
    // tickets.
    if (user->sweepTicket < mCount || user->stamina < stamina) return;
    user->UseSweepTicket(mCount);
    user->UseStamina(static_cast<int32_t>(stamina));
    SweepLayer::Rewards rewards;
    EventManager* em = EventManager::Instance();
    // Each sweep counts as a run of its own: a count of 3 gives three copies of the reward list
    // and three task events.
    for (int32_t i = 0; i < mCount; ++i) {
        rewards.push_back(mData->rewardGoods);
        em->TriggerEvent("EventMainRiskLevelTaskCount", mLevelIdx);
    }
    SweepLayer::Sweep(rewards);
    gameObject()->SetActive(false);
}

}  // namespace game
