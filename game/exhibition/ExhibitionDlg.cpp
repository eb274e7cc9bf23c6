/*
 * Lists the warehouse goods that can go on one booth and passes the player's choice to the hall.
 * InitProperty wires the filters and the selection event once; each OnShow sets the booth,
 * restores the filters last used for it and fills the rows. A tapped row raises
 * "ExhibitionGoodsSelcet", and the dialog's handler puts the goods on the booth and closes. Rows
 * are kept and reused between listings, so everything a row displays has to be set again in its
 * Show.
 */
#include "game/exhibition/ExhibitionDlg.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/GoodsRows.h"
#include "game/core/EventManager.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/guide/GuideManager.h"
#include "game/operations/StatisticsMgr.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionGoodsItem);
ENGINE_REGISTER_CLASS(ExhibitionDlg);

using goods_dlg::Part;
using goods_dlg::ShowIf;

// ---- one stack ----

void ExhibitionGoodsItem::Init() {
    engine::Transform* root = transform();
    imgFlag = Part<engine::Image>(root, "imgFlag");
    labFlag = Part<engine::Text>(root, "labFlag");
    labName = Part<engine::Text>(root, "labName");
    labNum = Part<engine::Text>(root, "labNum");
    imgIcon = Part<engine::Image>(root, "imgIcon");
    labIncome = Part<engine::Text>(root, "labIncome");
    imgNew = Part<engine::Image>(root, "imgNew");
    imgCoin = Part<engine::Image>(root, "imgCoin");
    btnChange = Part<engine::Button>(root, "btnChange");
    labChange = Part<engine::Text>(root, "btnChange/labChange");
    imgBg = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
    labTips = Part<engine::Text>(root, "labTips");
    starBox = engine::Ref<engine::Transform>(root->Find("starBox"));
    Extension::CsButtonAddListener(btnChange.get(), std::function<void()>([this] { onClick(); }));
}

// Null data hides the row. When the goods have no config, the row stays active with only its
// quality sprites changed, and onClick ignores it because cfg is null.
void ExhibitionGoodsItem::Show(const std::shared_ptr<WarehouseGoodsInfo>& data) {
    if (!data) return Hide();
    goodsInfo = data;
    cfg = WarehouseMgr::Instance()->GetGoodsConfigById(data->resEnum);
    goodsId = data->resEnum;
    gameObject()->SetActive(true);
    // Sprites are picked by quality up to 4, so a quality of 6 uses the ones ending in 4.
    const std::string q = std::to_string(std::min(data->quality, 4));
    if (engine::Image* i = imgFlag.get()) i->SetSprite("UIImg/Exhibition/shangpin_dengji" + q);
    if (engine::Image* i = imgBg.get()) i->SetSprite("UIImg/Exhibition/shangpin_dikuang" + q);
    if (!cfg) return;
    if (engine::Text* t = labFlag.get()) t->SetText("科技" + std::to_string(cfg->lv));
    engine::Log::Info("cfg.name" + cfg->name);
    if (engine::Text* t = labName.get()) t->SetText(cfg->name);
    if (engine::Text* t = labNum.get()) t->SetText(data->num > 0 ? std::to_string(data->num) : std::string());
    if (engine::Image* i = imgIcon.get()) i->SetSprite(cfg->icon);
    if (engine::Text* t = labIncome.get()) t->SetText(UITool::FloatText(cfg->income) + "/S");
    auto booth = ExhibitionMgr::Instance()->GetSelectBoothData();
    // 0 stands for an empty booth, or for no booth selected.
    const int32_t onShow = booth ? booth->id : 0;
    // Goods already on the booth show labTips in place of the button.
    const bool same = cfg->id == onShow;
    if (engine::Text* t = labTips.get()) ShowIf(t->transform(), same);
    if (engine::Button* b = btnChange.get()) ShowIf(b->transform(), !same);
    // An empty stack gets "制造", goods for an empty booth "展示", and goods that would replace others
    // "更换". Three in stock with nothing on show gives "展示". RefreshGoodsList leaves out empty
    // stacks, so its rows don't reach the first case.
    if (!same)
        if (engine::Text* t = labChange.get()) t->SetText(data->num == 0 ? "制造" : onShow <= 0 ? "展示" : "更换");
    if (engine::Transform* box = starBox.get())
        for (engine::Transform* star : box->Children()) ShowIf(star, false);
}

void ExhibitionGoodsItem::Hide() { gameObject()->SetActive(false); }

// Needs cfg and goodsInfo to be set; onClick checks both before calling.
void ExhibitionGoodsItem::Display() {
    ExhibitionMgr::Instance()->RefreshExhibitionShow(cfg->id, goodsInfo->quality);
    StatisticsMgr::Instance()->UperStatis("Use_Pops", "Use_Pops", "1");
}

void ExhibitionGoodsItem::onClick() {
    if (!cfg || !goodsInfo) return;
    // The button's text decides the action, so the captions here and in Show must be changed
    // together, translations included. A text that matches none of them goes straight to the event
    // at the end.
    const std::string caption = labChange ? labChange->text() : std::string();
    EventManager* events = EventManager::Instance();
    if (caption == "展示") {
        Display();
        if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::ExhibitionHall, 5, false))
            events->TriggerEvent("EventGuideSubStepOver", GuideMainStep::ExhibitionHall, 5);
    } else if (caption == "更换") {
        // No swap under a buyer waiting at its bubble.
        if (ExhibitionMgr::Instance()->IsBuyCoustomer()) {
            UIManager::Instance()->HideLayer<ExhibitionDlg>();
            return;
        }
        Display();
    } else if (caption == "制造") {
        // Leaves without raising the event, so nothing is put on the booth.
        UIManager::Instance()->HideLayer<ExhibitionDlg>();
        return;
    }
    // The dialog listens for this event and closes itself on it.
    events->TriggerEvent("ExhibitionGoodsSelcet", goodsId, goodsInfo->quality);
}

// ---- the dialog ----

void ExhibitionDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    Extension::CsButtonAddListener(Part<engine::Button>(root, "box/CloseBt").get(),
                                   std::function<void()>([this] { OnClose(); }));
    // The toggles are named from 1 but numbered from 0: "tog1" reports k = 0. That k is what the
    // handlers store and filter by. Only the first toggle keeps its selected label, to match the
    // default filter.
    for (int32_t i = 0; i < static_cast<int32_t>(togArr.size()); ++i) {
        togArr[i] = Part<engine::Toggle>(root, "box/togGroup/tog" + std::to_string(i + 1));
        Extension::CsToggleAddListener(
            togArr[i].get(), [this](bool isOn, int32_t k, engine::Toggle* t) { OnQualityChange(isOn, k, t); }, i);
        if (i > 0) SetLabSelectVisible(togArr[i].get(), false);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(togTypeArr.size()); ++i) {
        togTypeArr[i] = Part<engine::Toggle>(root, "box/togGroup1/togType" + std::to_string(i + 1));
        Extension::CsToggleAddListener(
            togTypeArr[i].get(), [this](bool isOn, int32_t k, engine::Toggle* t) { OnTypeChange(isOn, k, t); }, i);
        if (i > 0) SetLabSelectVisible(togTypeArr[i].get(), false);
    }
    EventManager::Instance()->AddEvent("ExhibitionGoodsSelcet", this, &ExhibitionDlg::ExhibitionGoodsSelcet,
                                       EventOrderEnum::First);
    contentTr = engine::Ref<engine::Transform>(root->Find("box/list/Viewport/Content"));
}

void ExhibitionDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // An argument of another type leaves the booth from the last showing.
    if (const auto* booth = std::any_cast<int32_t>(&obj)) index = *booth;
    Show();
    engine::Log::Info("展示更换界面");
}

void ExhibitionDlg::Show() {
    if (!itemTemplate) {
        itemTemplate = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
        if (!itemTemplate || !itemTemplate->prefab)
            engine::Log::Error(std::string("ExhibitionDlg: no row template at ") + ItemPath);
    }
    qualityIndex = 0;
    typeIndex = 0;
    // A booth seen for the first time gets {0, 0}, the first quality and the first type. For a
    // known booth nothing is inserted and its stored pair is read back: {0, 2} reopens on the
    // third type.
    auto [entry, added] = dic.try_emplace(index, std::array<int32_t, 2>{0, 0});
    if (!added) qualityIndex = entry->second[0], typeIndex = entry->second[1];
    // Fills the list directly, so it is right even if setting the toggles below reports no change.
    RefreshGoodsList();
    if (engine::Toggle* t = togArr[qualityIndex].get()) t->SetIsOn(true);
    if (engine::Toggle* t = togTypeArr[typeIndex].get()) t->SetIsOn(true);
}

void ExhibitionDlg::RefreshGoodsList() {
    std::vector<std::shared_ptr<WarehouseGoodsInfo>> kept;
    WarehouseMgr* store = WarehouseMgr::Instance();
    ExhibitionMgr* hall = ExhibitionMgr::Instance();
    for (const auto& stack : WarehouseData::Instance()->goodsinfo) {
        if (!stack || stack->num <= 0) continue;
        // Types count from 1 and filters from 0, so the second type toggle, k = 1, lists goods of
        // type 2. Goods without a config row are skipped, as are those GoodsIsPut reports for this
        // booth.
        auto row = store->GetGoodsConfigById(stack->resEnum);
        // Only the first quality filter lists anything.
        if (row && row->type == typeIndex + 1 && qualityIndex == 0 && !hall->GoodsIsPut(index, stack->resEnum))
            kept.push_back(stack);
    }
    engine::Transform* list = contentTr.get();
    if (!list) return;
    // Only the shortfall is made: 5 stacks and 3 rows add 2. Each new row raises childCount, which
    // ends the loop; without a template no row is made and only the existing ones are filled.
    while (list->childCount() < static_cast<int32_t>(kept.size()) && itemTemplate && itemTemplate->prefab) {
        engine::GameObject* go = engine::Instantiate(*itemTemplate->prefab, list);
        auto* item = go->GetComponent<ExhibitionGoodsItem>();
        if (!item) item = go->AddComponent<ExhibitionGoodsItem>();
        item->Init();
    }
    // Surplus rows are hidden, not destroyed: with 3 stacks and 5 rows, rows 0 to 2 are filled and
    // rows 3 and 4 hidden.
    for (int32_t i = 0; i < list->childCount(); ++i) {
        auto* item = list->GetChild(i)->gameObject()->GetComponent<ExhibitionGoodsItem>();
        if (!item) continue;
        if (i < static_cast<int32_t>(kept.size())) item->Show(kept[i]);
        else item->Hide();
    }
}

// A toggle being switched off only loses its selected label. The one switched on stores its choice
// under the current booth, where Show finds it next time.
void ExhibitionDlg::OnQualityChange(bool isOn, int32_t k, engine::Toggle* toggle) {
    SetLabSelectVisible(toggle, isOn);
    if (!isOn) return;
    qualityIndex = k;
    dic[index][0] = k;
    RefreshGoodsList();
}

// Works like the quality filter but stores into the second slot of the booth's pair. The second
// type toggle also completes the guide's sub-step 4 when its check passes.
void ExhibitionDlg::OnTypeChange(bool isOn, int32_t k, engine::Toggle* toggle) {
    SetLabSelectVisible(toggle, isOn);
    if (isOn) {
        typeIndex = k;
        dic[index][1] = k;
        RefreshGoodsList();
    }
    if (k == 1 && GuideManager::Instance()->CheckTriggerOver(GuideMainStep::ExhibitionHall, 4, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::ExhibitionHall, 4);
}

void ExhibitionDlg::ExhibitionGoodsSelcet(int32_t goodsId, int32_t quality) {
    ExhibitionMgr::Instance()->RefreshExhibitionShow(goodsId, quality);
    OnClose();
}

void ExhibitionDlg::OnClose() { UIManager::Instance()->HideLayer(this); }

// The selected look is made of the objects under the checkmark, switched one by one. A null toggle
// or a missing checkmark is ignored.
void ExhibitionDlg::SetLabSelectVisible(engine::Toggle* toggle, bool visible) {
    engine::Transform* mark = toggle ? toggle->transform()->Find("Background/Checkmark") : nullptr;
    if (!mark) return;
    for (engine::Transform* child : mark->Children()) ShowIf(child, visible);
}

// With isFirst the list is refreshed through the toggle's own listener, and a k outside the
// toggles is ignored. Otherwise k is not used and the current filters are listed again.
void ExhibitionDlg::ChangeQualityShow(int32_t k, bool isFirst) {
    if (!isFirst) return RefreshGoodsList();
    if (k >= 0 && k < static_cast<int32_t>(togArr.size()))
        if (engine::Toggle* t = togArr[k].get()) t->SetIsOn(true);
}

void ExhibitionDlg::ChangeTypeShow(int32_t k, bool isFirst) {
    if (!isFirst) return RefreshGoodsList();
    if (k >= 0 && k < static_cast<int32_t>(togTypeArr.size()))
        if (engine::Toggle* t = togTypeArr[k].get()) t->SetIsOn(true);
}

}  // namespace game
