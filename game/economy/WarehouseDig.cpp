/*
 * Draws the warehouse as a list of cells, one for each stack that holds units, and opens a details
 * or a recycling dialog from a pressed cell. A stack travels to those dialogs as a shared pointer
 * inside the std::any argument, so they read the live record and not a copy of it. Stock is
 * changed only by way of WarehouseMgr. Its "RecoverGoods" event brings the change back to the
 * list, which then redraws itself as a whole. Cells and resource rows are reused between showings:
 * missing ones are created, surplus ones hidden.
 */
#include "game/economy/WarehouseDig.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/mesh/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/config/ConfigEnums.h"
#include "game/config/GoodsRows.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/UserCtrl.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(WarehouseItem);
ENGINE_REGISTER_CLASS(WarehouseDig);
ENGINE_REGISTER_CLASS(GoodsDetailsDig);
ENGINE_REGISTER_CLASS(ResItem);
ENGINE_REGISTER_CLASS(RecoveryDig);
ENGINE_REGISTER_CLASS(GoodsMaterialItem);
ENGINE_REGISTER_CLASS(RecoveryItem);
ENGINE_REGISTER_CLASS(AutoWarehouseLvUpDig);

using goods_dlg::Part;
using goods_dlg::ShowIf;

namespace {

using Stack = std::shared_ptr<WarehouseGoodsInfo>;

// Binds a handler to the button found at a path below root. The handlers passed in this code
// capture the component that owns root, so they must not outlive it.
void OnPress(engine::Transform* root, const std::string& path, std::function<void()> handler) {
    Extension::CsButtonAddListener(Part<engine::Button>(root, path).get(), std::move(handler));
}

}  // namespace

// ---- one stack ----

void WarehouseItem::Init() {
    // Refresh calls this once on a cell it has just created, before the first Show. Without it the
    // references stay empty and Show changes nothing visible but the active state.
    engine::Transform* root = transform();
    imgBg = Part<engine::Image>(root, "imgBg");
    labName = Part<engine::Text>(root, "labName");
    labNum = Part<engine::Text>(root, "labNum");
    imgFlag = Part<engine::Image>(root, "imgFlag");
    labFlag = Part<engine::Text>(root, "imgFlag/labFlag");
    imgIcon = Part<engine::Image>(root, "Canvas/imgIcon");
    starsBox = engine::Ref<engine::Transform>(root->Find("starsBox"));
    imgIconMaterial = Part<engine::ParticleSystemRenderer>(root, "Canvas/wupinUI");
    light = engine::Ref<engine::Transform>(root->Find("Light"));
    // Both press handlers read goodsInfo when pressed instead of capturing a stack. A cell reused
    // for another stack therefore opens the dialogs for the stack it shows now, and a cell without
    // one ignores the press.
    OnPress(root, "imgBg", [this] {
        if (goodsInfo) UIManager::Instance()->ShowLayer<GoodsDetailsDig>(goodsInfo);
    });
    OnPress(root, "Canvas/RecycleBt", [this] {
        if (goodsInfo) UIManager::Instance()->ShowLayer<RecoveryDig>(goodsInfo);
    });
}

// Fills the cell from one stack and may be called again with another. A null stack still activates
// the cell but clears goodsInfo, which turns its buttons off.
void WarehouseItem::Show(const Stack& stack) {
    gameObject()->SetActive(true);
    goodsInfo = stack;
    if (!stack) return;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(stack->resEnum);
    // Name, icon and level come from the goods table, the rest from the stack. For an id without a
    // row the first three keep their earlier contents while count, background and stars are still
    // updated.
    if (row) {
        if (engine::ParticleSystemRenderer* r = imgIconMaterial.get())
            if (const auto& material = r->material()) material->SetTexture("_particleTexture", row->icon);
        // Our renderer draws no particles: the image under the effect shows the same icon.
        if (engine::Image* i = imgIcon.get()) i->SetSprite(row->icon);
        if (engine::Text* t = labName.get()) t->SetText(row->name);
        if (engine::Text* t = labFlag.get()) t->SetText("科技" + std::to_string(row->lv));
    }
    if (engine::Text* t = labNum.get()) t->SetText("X" + std::to_string(stack->num));
    // Sprite names count qualities from 0: quality 3 gives "wupin_di2" for the background and
    // "wupin_di2_2" for the flag. This relies on quality staying within 1 to 5.
    const std::string bg = "UIImg/Warehouse/wupin_di" + std::to_string(stack->quality - 1);
    if (engine::Image* i = imgBg.get()) i->SetSprite(bg);
    if (engine::Image* i = imgFlag.get()) i->SetSprite(bg + "_2");
    // Stars belong to the blueprint, not to the stack, so stacks of one good show the same stars
    // whatever their quality. A good whose blueprint is not unlocked shows 0.
    auto paper = WarehouseData::Instance()->GetUnlockPaperInfo(stack->resEnum);
    goods_dlg::ShowStars(starsBox.get(), paper ? paper->star : 0);
    ShowLight();
}

void WarehouseItem::Hide() { gameObject()->SetActive(false); }

void WarehouseItem::ShowLight() {
    // Every child is set on each call, so a reused cell also loses the glow of its earlier stack.
    // Quality 1 matches no child and gets no glow; quality 5 lights child 3.
    engine::Transform* glow = light.get();
    if (!glow || !goodsInfo) return;
    for (int32_t k = 0; k < glow->childCount(); ++k) ShowIf(glow->GetChild(k), goodsInfo->quality == k + 2);
}

// ---- the warehouse ----

void WarehouseDig::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    OnPress(root, "box/CloseBt", [this] { OnCloseBtClick(); });
    OnPress(root, "box/imgAdd", [this] { OnAddBtClick(); });
    labNum = Part<engine::Text>(root, "box/labNum");
    goodsContent = engine::Ref<engine::Transform>(root->Find("box/list/Viewport/Content"));
    paperNumText = Part<engine::Text>(root, "box/Paper/labNum");
    // Loaded once and kept for all later cells. When it is missing, the error is logged here and
    // Refresh can only fill cells that already exist.
    itemTemplate = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
    if (!itemTemplate || !itemTemplate->prefab) engine::Log::Error(std::string("WarehouseDig: no stack template at ") + ItemPath);
    // RecoveryGoods raises this event after the units are gone, so the list beneath the recycling
    // dialog is redrawn from the new stock. Registering with `this` ties the handler to the
    // dialog.
    EventManager::Instance()->AddEvent("RecoverGoods", this, [this] { Refresh(); }, EventOrderEnum::First);
}

void WarehouseDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    Refresh();
}

// Rebuilds the whole view from the current record: capacity, cells and paper chips. It keeps
// nothing from the previous call except the cell objects, so it can run at any time after
// InitProperty.
void WarehouseDig::Refresh() {
    WarehouseMgr* mgr = WarehouseMgr::Instance();
    const int32_t used = mgr->GetUseCapacity();
    const int32_t total = mgr->GetMaxCapacity();
    if (engine::Text* t = labNum.get()) {
        t->SetText(std::to_string(used) + "/" + std::to_string(total));
        // Red starts at exactly full: 49/50 is white, 50/50 is red.
        t->SetColor(used < total ? engine::Color::white() : engine::Color::red());
    }
    const auto stacks = mgr->GetActiveGoodsInfo();
    if (engine::Transform* list = goodsContent.get()) {
        std::vector<WarehouseItem*> items;
        // Children without a WarehouseItem are passed over, so they are neither reused nor hidden.
        for (engine::Transform* child : list->Children())
            if (auto* item = child->gameObject()->GetComponent<WarehouseItem>()) items.push_back(item);
        // The number of cells only grows. With 3 cells and 5 stacks, two are created; if 2 stacks
        // remain later, the last three cells are hidden and wait for reuse. Testing the template
        // in the condition also ends the loop when no cell can be made.
        while (items.size() < stacks.size() && itemTemplate && itemTemplate->prefab) {
            engine::GameObject* go = engine::Instantiate(*itemTemplate->prefab, list);
            auto* item = go->GetComponent<WarehouseItem>();
            // The prefab may come without the component, so it is added before Init needs it.
            if (!item) item = go->AddComponent<WarehouseItem>();
            item->Init();
            items.push_back(item);
        }
        // Cells and stacks are paired by position, so a cell can change its stack whenever an
        // earlier stack empties.
        for (size_t k = 0; k < items.size(); ++k) {
            if (k < stacks.size()) items[k]->Show(stacks[k]);
            else items[k]->Hide();
        }
    }
    if (engine::Text* t = paperNumText.get()) t->SetText(std::to_string(WarehouseData::Instance()->paperChip));
}

void WarehouseDig::OnCloseBtClick() {
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    ui->ShowLayer<MainLayer>();
}

void WarehouseDig::OnAddBtClick() {
    // The dialog closes before the lookup, so it is gone even if no such architecture exists and
    // nothing opens in its place.
    UIManager::Instance()->HideLayer(this);
    if (BaseArchitecture* a = ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Warehouse, 19))
        a->OnByClick();
}

// ---- one stack's details ----

void GoodsDetailsDig::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    labTitle = Part<engine::Text>(root, "Canvas/box/labTitle");
    labDesc = Part<engine::Text>(root, "Canvas/box/labDesc");
    labTime = Part<engine::Text>(root, "Canvas/box/labTime");
    labSize = Part<engine::Text>(root, "Canvas/box/labSize");
    labPrice = Part<engine::Text>(root, "Canvas/box/imgPrice/labPrice");
    imgFlag = Part<engine::Image>(root, "Canvas/box/imgFlag");
    imgIcon = Part<engine::Image>(root, "Canvas/box/imgIcon");
    labFlag = Part<engine::Text>(root, "Canvas/box/imgFlag/labFlag");
    starsBox = engine::Ref<engine::Transform>(root->Find("Canvas/box/starsBox"));
    resContent = engine::Ref<engine::Transform>(root->Find("Canvas/box/ResContent"));
    OnPress(root, "Canvas/box/CloseBtn", [this] { UIManager::Instance()->HideLayer(this); });
}

void GoodsDetailsDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast yields null for an empty or differently typed argument instead
    // of throwing. Such an argument, a null stack or an id without a row leaves the dialog with
    // its earlier contents.
    const auto* stack = std::any_cast<Stack>(&obj);
    if (!stack || !*stack) return;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById((*stack)->resEnum);
    if (!row) return;
    // Stored only once the row is known, so the stack and its configuration always change
    // together.
    mGoodsInfo = *stack;
    configData = row;
    const goods_dlg::GoodsFigures figures{labTitle.get(), labDesc.get(), imgIcon.get(), imgFlag.get(),
                                          labFlag.get(),  labSize.get(), labTime.get()};
    figures.Show(*row);
    auto paper = WarehouseData::Instance()->GetUnlockPaperInfo(row->id);
    mStarNum = paper ? paper->star : 0;
    goods_dlg::ShowStars(starsBox.get(), mStarNum);
    MakeManager* make = MakeManager::Instance();
    make->UpdateResContent(make->CalculateMakeNeedRes(row->id), resContent.get());
    // This is the price of a single unit at the quality of this stack; the number held does not
    // enter into it.
    if (engine::Text* t = labPrice.get()) t->SetText(UITool::ConvertNumToStr(WarehouseMgr::Instance()->GetGoodsPrice(*mGoodsInfo)));
    figures.ShowTime(make->CalculateMakeNeedTime(row->id));
}

// ---- recycling ----

void ResItem::Show(const GoodsInfo& info) {
    // Rows are found in the list or cloned by RecoveryDig without a setup call, so the controls
    // are looked up at the first Show.
    if (!isInit) {
        isInit = true;
        imgIcon = Part<engine::Image>(transform(), "Icon");
        labNum = Part<engine::Text>(transform(), "NumText");
    }
    gameObject()->SetActive(true);
    if (engine::Image* i = imgIcon.get()) i->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(info.type)));
    if (engine::Text* t = labNum.get()) t->SetText(std::to_string(info.count));
}

void ResItem::Hide() { gameObject()->SetActive(false); }

void RecoveryDig::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    OnPress(root, "Canvas/box/CloseBt", [this] { UIManager::Instance()->HideLayer(this); });
    OnPress(root, "Canvas/box/btnCancel", [this] { UIManager::Instance()->HideLayer(this); });
    OnPress(root, "Canvas/box/btnAdd", [this] { OnAddClick(); });
    OnPress(root, "Canvas/box/btnReduce", [this] { OnReduceClick(); });
    OnPress(root, "Canvas/box/btnOk", [this] { OnOkClick(); });
    inputField = Part<engine::InputField>(root, "Canvas/box/InputField");
    // The typed text is judged when editing ends, not at each keystroke, so half-typed numbers are
    // not corrected under the player's fingers.
    if (engine::InputField* field = inputField.get())
        field->onEndEdit().AddListener(this, [this](const std::string& text) { OnEndEdit(text); });
    content = engine::Ref<engine::Transform>(root->Find("Canvas/box/list/Viewport/Content"));
}

void RecoveryDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    const auto* stack = std::any_cast<Stack>(&obj);
    if (!stack || !*stack) return;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById((*stack)->resEnum);
    if (!row) return;
    goodsInfo = *stack;
    // Each opening starts again at one unit, whatever was chosen for the previous stack.
    curNum = 1;
    WriteAmount();
    engine::Transform* list = content.get();
    if (!list) return;
    // The first row of the list doubles as the template. It remains an ordinary row, so it may be
    // hidden when it is cloned; ResItem::Show activates the clone.
    if (!itemTemplate && list->childCount() > 0) itemTemplate = engine::Ref<engine::GameObject>(list->GetChild(0)->gameObject());
    std::vector<ResItem*> items;
    for (engine::Transform* child : list->Children()) {
        auto* item = child->gameObject()->GetComponent<ResItem>();
        items.push_back(item ? item : child->gameObject()->AddComponent<ResItem>());
    }
    while (items.size() < row->recovery.size() && itemTemplate) {
        engine::GameObject* go = engine::Instantiate(itemTemplate.get(), list);
        auto* item = go->GetComponent<ResItem>();
        items.push_back(item ? item : go->AddComponent<ResItem>());
    }
    for (size_t k = 0; k < items.size(); ++k) {
        // Rows show the yield of one unit and do not follow curNum. The multiplication by the
        // chosen amount happens in RecoveryGoods.
        if (k < row->recovery.size()) items[k]->Show(row->recovery[k]);
        else items[k]->Hide();
    }
}

void RecoveryDig::WriteAmount() {
    // Writing without notification keeps the program's own update of the field from being taken
    // for player input.
    if (engine::InputField* field = inputField.get()) field->SetTextWithoutNotify(std::to_string(curNum));
}

void RecoveryDig::OnAddClick() {
    // The upper limit is read from the live stack at each press, so it follows changes made while
    // the dialog is open.
    if (goodsInfo && curNum < goodsInfo->num) ++curNum;
    WriteAmount();
}

void RecoveryDig::OnReduceClick() {
    if (curNum > 1) --curNum;
    WriteAmount();
}

void RecoveryDig::OnEndEdit(const std::string& text) {
    if (!goodsInfo) return;
    // The number is read as 64 bits and limited before it is narrowed. With 40 units held, typing
    // 5000000000 gives 40 and not a wrapped value.
    const std::optional<int64_t> read = goods_dlg::ReadWholeNumber(text);
    if (!read) {
        // Not a whole number: the amount stays.
        WriteAmount();
        return;
    }
    const int64_t n = *read;
    if (n <= 0) {
        curNum = 1;
        WriteAmount();
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("物品数量必须大于0"));
        return;
    }
    if (n == curNum) return;
    curNum = n > goodsInfo->num ? goodsInfo->num : static_cast<int32_t>(n);
    WriteAmount();
}

void RecoveryDig::OnOkClick() {
    // The live stack itself is passed on. If it holds fewer than curNum by now, RecoveryGoods
    // takes and pays nothing; the dialog closes either way.
    if (goodsInfo) WarehouseMgr::Instance()->RecoveryGoods(*goodsInfo, curNum);
    UIManager::Instance()->HideLayer(this);
}

// ---- without behaviour ----

void RecoveryItem::Show() { transform()->SetLocalScale(vec2); }
// Hides by scaling to zero, so the object stays active, unlike WarehouseItem and ResItem, which
// deactivate theirs.
void RecoveryItem::Hide() { transform()->SetLocalScale(vec1); }

void AutoWarehouseLvUpDig::InitProperty() {
    BaseLayer::InitProperty();
    for (const char* path : {"box/Bg", "box/labNextLv", "box/labCurLv", "box/imgNextIcon", "box/imgCurIcon", "box/labDesc",
                             "box/labTitle", "box/CloseBtn", "box/labCurIncome", "box/labCurShowLv", "box/labCoin", "box/btnBuy"})
        transform()->Find(path);
}

float AutoWarehouseLvUpDig::HideAni() {
    BaseLayer::HideAni();
    return 0;
}

}  // namespace game
