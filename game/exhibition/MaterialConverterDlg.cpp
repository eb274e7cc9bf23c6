/*
 * Exchanges converter material for a chosen resource at a price per unit taken from the config
 * rows. InitProperty builds one toggle item per row, and an item switched on calls CutSelect,
 * which sets resType and its price resCount. Changes of the amount go through UpdateFieldText,
 * which limits it, stores it in fieldValue and redraws the texts; OnChangeBt then works from these
 * three fields. The dialog also starts and ends steps 7 and 8 of the material lesson in the guide.
 */
#include "game/exhibition/MaterialConverterDlg.h"

#include <charconv>
#include <climits>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigEnums.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/Extend.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MaterialGridItem);
ENGINE_REGISTER_CLASS(MaterialConverterDlg);

// ---- one choice ----

void MaterialGridItem::Init(ResEnum tempResType, MaterialConverterDlg* dlg) {
    mDlg = engine::Ref<MaterialConverterDlg>(dlg);
    toggle = engine::Ref<engine::Toggle>(gameObject()->GetComponent<engine::Toggle>());
    resImg = goods_dlg::Part<engine::Image>(transform(), "ResImg");
    engine::Transform* select = transform()->Find("MaterialGridSelect");
    gridSelect = engine::Ref<engine::GameObject>(select ? select->gameObject() : nullptr);
    if (engine::Toggle* t = toggle.get()) {
        engine::Transform* parent = transform()->parent();
        // The group is looked up on the parent, so the item must already sit under the list when
        // Init runs.
        if (auto* group = parent ? parent->gameObject()->GetComponent<engine::ToggleGroup>() : nullptr) t->SetGroup(group);
        t->onValueChanged().AddListener(this, [this](bool isOn) { OnValueChanged(isOn); });
    }
    resType = tempResType;
    if (engine::Image* i = resImg.get()) i->SetSprite(UserCtrl::Instance()->GetResSpritePath(resType));
    if (engine::GameObject* g = gridSelect.get()) g->SetActive(false);
}

void MaterialGridItem::OnValueChanged(bool isOn) {
    SoundManager::Instance()->Play("Button");
    if (engine::GameObject* g = gridSelect.get()) g->SetActive(isOn);
    // The chosen toggle cannot be clicked again, so a second click does not switch it off; it is
    // freed once another choice turns it off.
    if (engine::Toggle* t = toggle.get()) t->SetInteractable(!isOn);
    // Only the item turned on reports to the dialog; the one turned off would otherwise overwrite
    // the new choice.
    if (isOn)
        if (MaterialConverterDlg* dlg = mDlg.get()) dlg->CutSelect(resType);
}

// ---- the dialog ----

void MaterialConverterDlg::InitProperty() {
    engine::Transform* root = transform();
    closeBt = goods_dlg::Part<engine::Button>(root, "Bg/CloseBt");
    addBt = goods_dlg::Part<engine::Button>(root, "Bg/btnAdd");
    reduceBt = goods_dlg::Part<engine::Button>(root, "Bg/btnReduce");
    changeBt = goods_dlg::Part<engine::Button>(root, "Bg/btnChange");
    content = engine::Ref<engine::Transform>(root->Find("Bg/Scroll View/Viewport/Content"));
    field = goods_dlg::Part<engine::InputField>(root, "Bg/InputField");
    resImgBefore = goods_dlg::Part<engine::Image>(root, "Bg/ResImgBefore");
    resTextBefore = goods_dlg::Part<engine::Text>(root, "Bg/ResImgBefore/Text");
    resImgAfter = goods_dlg::Part<engine::Image>(root, "Bg/ResImgAfter");
    resTextAfter = goods_dlg::Part<engine::Text>(root, "Bg/ResImgAfter/Text");
    // The buttons play their own sounds.
    Extension::CsButtonAddListener(closeBt.get(), std::function<void()>([this] { OnCloseBt(); }), false);
    Extension::CsButtonAddListener(addBt.get(), std::function<void()>([this] { OnAddBt(); }), false);
    Extension::CsButtonAddListener(reduceBt.get(), std::function<void()>([this] { OnReduceBt(); }), false);
    Extension::CsButtonAddListener(changeBt.get(), std::function<void()>([this] { OnChangeBt(); }), false);
    if (engine::InputField* f = field.get())
        f->onEndEdit().AddListener(this, [this](const std::string& text) { OnValueChange(text); });
    auto db = ConfigManager::Instance().GetDatabase<MaterialConverterConfigDatabase>();
    // Without the database the list is empty and no items are made.
    materialConverterList = db ? db->GetAllDataArray() : decltype(materialConverterList){};
    // Needs both content and materialConverterList, so it comes last.
    CreateMaterialGridItem();
}

void MaterialConverterDlg::CreateMaterialGridItem() {
    engine::Transform* list = content.get();
    auto asset = engine::Resources::Load<engine::PrefabAsset>(MaterialGridItem::TemplatePath);
    if (!list || !asset || !asset->prefab) {
        engine::Log::Error(std::string("MaterialConverterDlg: the template \"") + MaterialGridItem::TemplatePath +
                           "\" or the list is missing");
        return;
    }
    for (const auto& row : materialConverterList) {
        engine::GameObject* go = engine::Instantiate(*asset->prefab, list);
        auto* item = go->GetComponent<MaterialGridItem>();
        // The template may come without the component, which is then added here.
        if (!item) item = go->AddComponent<MaterialGridItem>();
        item->Init(static_cast<ResEnum>(row->materialConverterInfo.type), this);
    }
}

void MaterialConverterDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (engine::Transform* list = content.get(); list && list->childCount() > 0)
        if (auto* first = list->GetChild(0)->gameObject()->GetComponent<engine::Toggle>()) first->SetIsOn(true);
    // Called directly because the toggle may already be on from an earlier show and then report no
    // change. The highlight comes from the first row and the choice from here, so they agree only
    // while the first row is Steel.
    CutSelect(ResEnum::Steel);
    UpdateFieldText(1);
    StartCoroutine(OpenMatConverter());
}

float MaterialConverterDlg::ShowAni() {
    SoundManager::Instance()->Play("ShowWindow");
    StartCoroutine(Extend::OpenAni(transform()));
    return 1;
}

float MaterialConverterDlg::HideAni() {
    StartCoroutine(Extend::CloseAni(transform()));
    return 0.4f;
}

void MaterialConverterDlg::CutSelect(ResEnum tempResType) {
    resType = tempResType;
    for (const auto& row : materialConverterList)
        if (static_cast<ResEnum>(row->materialConverterInfo.type) == resType) {
            // The price is the converter material asked for one unit; the first row of the type
            // decides.
            resCount = row->materialConverterInfo.count;
            break;
        }
    if (engine::Image* i = resImgAfter.get()) i->SetSprite(UserCtrl::Instance()->GetResSpritePath(resType));
    // The limit depends on the price, so an amount chosen for the previous resource cannot carry
    // over; resCount has to be set before this.
    UpdateFieldText(1);
}

void MaterialConverterDlg::UpdateFieldText(int32_t val) {
    // Keeps the amount between 1 and what the stock pays for. With 250 material at a price of 100
    // the limit is 2, so a typed 5 becomes 2 and the texts show 200 and 2. Zero and negative input
    // become 1.
    if (val < 2) val = 1;
    else if (val > GetMaxCount()) val = GetMaxCount();
    fieldValue = val;
    // Set without notifying, so that writing the limited value back does not count as new input.
    if (engine::InputField* f = field.get()) f->SetTextWithoutNotify(std::to_string(val));
    if (engine::Text* t = resTextBefore.get()) t->SetText(std::to_string(static_cast<int64_t>(val) * resCount));
    if (engine::Text* t = resTextAfter.get()) t->SetText(std::to_string(val));
}

int32_t MaterialConverterDlg::GetMaxCount() const {
    // Also keeps the division below from dividing by zero.
    if (resCount <= 0) return 1;
    // Never below 1, even when the stock cannot pay for one unit: 30 material at a price of 100
    // still gives 1. CheckIsCanConverter is what refuses that exchange.
    return std::max(1, UserData::Instance()->converterMaterial / resCount);
}

bool MaterialConverterDlg::CheckIsCanConverter() const {
    // Tested against the current stock, because fieldValue is not limited again after an exchange:
    // 250 material less 2 units at 100 leaves 50, and the 2 still in the field now needs 200. The
    // product is taken in 64 bits so a large amount cannot wrap and pass.
    return static_cast<int64_t>(UserData::Instance()->converterMaterial) >= static_cast<int64_t>(fieldValue) * resCount;
}

void MaterialConverterDlg::OnAddBt() {
    SoundManager::Instance()->Play("Button");
    // No limit test is needed here; at the maximum UpdateFieldText brings the amount back to it.
    UpdateFieldText(fieldValue + 1);
}

void MaterialConverterDlg::OnReduceBt() {
    SoundManager::Instance()->Play("Button");
    UpdateFieldText(fieldValue - 1);
}

void MaterialConverterDlg::OnValueChange(const std::string& text) {
    const std::optional<int64_t> n = goods_dlg::ReadWholeNumber(text);
    // Not a whole number: the amount stays as it was.
    if (!n) return UpdateFieldText(fieldValue);
    // Limited before narrowing: 3000000000 would otherwise wrap to a negative number and end as 1
    // instead of the maximum.
    UpdateFieldText(static_cast<int32_t>(std::clamp<int64_t>(*n, INT32_MIN, INT32_MAX)));
}

void MaterialConverterDlg::OnChangeBt() {
    SoundManager::Instance()->Play("Button");
    // Has to come before the task count and both wallet changes, so a refused exchange leaves
    // everything as it was.
    if (!CheckIsCanConverter()) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("材料不足"));
        return;
    }
    DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Collection_Mat), fieldValue, 6);
    // Copied so the callback pays the resource bought, even if another is chosen or the dialog
    // closes before the parts arrive.
    const ResEnum type = resType;
    FlyRes(type, false, transform()->position(), fieldValue, 10,
           [type](int32_t part, bool) { UserCtrl::Instance()->UpdateRes(type, part, true); });
    // The whole price is taken here, while the bought resource is credited part by part in the
    // callback above. With a positive price the product fits 32 bits, since the check showed it is
    // no more than the stock.
    UserCtrl::Instance()->UpdateRes(ResEnum::ConverterMaterial, -fieldValue * resCount, false);
    GameMgr::Instance()->DoGameStatisticsEvent("Change_Material", "Change_Material", "1");
    // Step 7 ends with an exchange that went through; a refused one returned earlier and leaves
    // the step open.
    const bool over = GuideManager::Instance()->CheckTriggerOver(GuideMainStep::MaterialCollection, 7, false);
    engine::Log::Info(std::string("是否可以开始第七步") + (over ? "True" : "False"));
    if (over) EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::MaterialCollection, 7);
}

void MaterialConverterDlg::OnCloseBt() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
    // Step 8 ends with closing the dialog, after the layer has been told to hide.
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::MaterialCollection, 8, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::MaterialCollection, 8);
}

engine::Routine MaterialConverterDlg::OpenMatConverter() {
    co_yield engine::WaitForSeconds(1);
    GuideManager* guide = GuideManager::Instance();
    // At most one step starts per show, and step 7 goes first; OnChangeBt ends it, and OnCloseBt
    // ends step 8.
    if (guide->CheckTrigger(GuideMainStep::MaterialCollection, 7, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::MaterialCollection, 7);
    // Left after the convert (a relaunch), the lesson goes on at the close.
    else if (guide->CheckTrigger(GuideMainStep::MaterialCollection, 8, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::MaterialCollection, 8);
}

}  // namespace game
