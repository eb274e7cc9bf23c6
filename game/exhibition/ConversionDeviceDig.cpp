/*
 * Runs the dialog that picks a mineral and an amount to convert, together with the entries of its
 * list. Each opening refreshes the list, selects the first mineral and works out how many
 * conversions the stock pays for. A click on an entry sends its id through the event manager, and
 * the dialog answers by working out price, limit and amount for that mineral. The buttons and the
 * input field then move curNum within that limit.
 */
#include "game/exhibition/ConversionDeviceDig.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GoodsInfo.h"
#include "game/core/UserData.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ConversionDeviceItem);
ENGINE_REGISTER_CLASS(ConversionDeviceDig);

namespace {

// Rows are keyed by the id as decimal text, so 7 is looked up as "7". Without a database the
// result is null, which callers test for.
std::shared_ptr<MineralConfigData> MineralRow(int32_t id) {
    auto db = ConfigManager::Instance().GetDatabase<MineralConfigDatabase>();
    return db ? db->GetDataByKey(std::to_string(id)) : nullptr;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// ---- one mineral ----

void AutoConversionDeviceItem::InitProperty() {
    if (isCreate) return;
    isCreate = true;
    engine::Transform* root = transform();
    btnBg = goods_dlg::Part<engine::Button>(root, "btnBg");
    imgIcon = goods_dlg::Part<engine::Image>(root, "imgIcon");
    labNum = goods_dlg::Part<engine::Text>(root, "labNum");
    imgMask = engine::Ref<engine::Transform>(root->Find("imgMask"));
    labTips = goods_dlg::Part<engine::Text>(root, "imgMask/labTips");
}

void ConversionDeviceItem::Init() {
    InitProperty();
    if (engine::Button* b = btnBg.get()) {
        // Clearing the old listeners first keeps a repeated Init from running OnClick twice for
        // one click.
        b->onClick().RemoveAllListeners();
        Extension::CsButtonAddListener(b, std::function<void()>([this] { OnClick(); }));
    }
}

// Visibility is done by scale: vec2 shows the entry or its mask, vec1 hides it. The mask covers
// the entry while technologyLevel is below unlockLv: with unlockLv 3, level 2 is locked and level
// 3 is open. A missing row leaves the old icon and time in place and counts as not locked.
void ConversionDeviceItem::Show(const GoodsInfo& info) {
    goodsId = info.id;
    const auto row = MineralRow(goodsId);
    if (row) {
        if (engine::Image* i = imgIcon.get()) i->SetSprite(row->icon);
        SetText(labNum, std::to_string(static_cast<int64_t>(row->conversionTime)) + "s");
    }
    transform()->SetLocalScale(vec2);
    const bool locked = row && UserData::Instance()->technologyLevel < row->unlockLv;
    if (engine::Transform* mask = imgMask.get()) mask->SetLocalScale(locked ? vec2 : vec1);
    if (locked) SetText(labTips, std::to_string(row->unlockLv) + "级解锁");
}

void ConversionDeviceItem::Hide() { transform()->SetLocalScale(vec1); }

// The id travels as an event, so an entry needs no pointer to the dialog.
void ConversionDeviceItem::OnClick() { EventManager::Instance()->TriggerEvent(ConversionDeviceDig::SelectKey, goodsId); }

// ---- the dialog ----

void AutoConversionDeviceDig::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    CloseBt = goods_dlg::Part<engine::Button>(root, "box/CloseBt");
    list = engine::Ref<engine::Transform>(root->Find("box/list"));
    Content = engine::Ref<engine::Transform>(root->Find("box/list/Viewport/Content"));
    imgIcon1 = goods_dlg::Part<engine::Image>(root, "box/imgIcon1");
    imgIcon2 = goods_dlg::Part<engine::Image>(root, "box/imgIcon2");
    labNum1 = goods_dlg::Part<engine::Text>(root, "box/labNum1");
    labNum2 = goods_dlg::Part<engine::Text>(root, "box/labNum2");
    InputField = goods_dlg::Part<engine::InputField>(root, "box/InputField");
    btnAdd = goods_dlg::Part<engine::Button>(root, "box/btnAdd");
    btnReduce = goods_dlg::Part<engine::Button>(root, "box/btnReduce");
    btnChange = goods_dlg::Part<engine::Button>(root, "box/btnChange");
}

void ConversionDeviceDig::InitProperty() {
    AutoConversionDeviceDig::InitProperty();
    item = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
    if (!item || !item->prefab) engine::Log::Error(std::string("ConversionDeviceDig: the template \"") + ItemPath + "\" is missing");
    if (engine::InputField* f = InputField.get())
        f->onEndEdit().AddListener(this, [this](const std::string& text) { OnValueChange(text); });
    auto on = [this](engine::Button* button, void (ConversionDeviceDig::*handler)()) {
        Extension::CsButtonAddListener(button, std::function<void()>([this, handler] { (this->*handler)(); }));
    };
    on(btnAdd.get(), &ConversionDeviceDig::OnAdd);
    on(btnReduce.get(), &ConversionDeviceDig::OnReduce);
    on(btnChange.get(), &ConversionDeviceDig::OnChange);
    on(CloseBt.get(), &ConversionDeviceDig::OnClose);
    // One subscription per dialog; the flag also tells OnDestroy whether there is one to remove.
    if (!mSubscribed) {
        mSubscribed = true;
        EventManager::Instance()->AddEvent(SelectKey, this, &ConversionDeviceDig::ConversionSelect, EventOrderEnum::First);
    }
}

// The handler is bound to this object, so the subscription must not outlive it. HasInstance is
// asked first because the event manager may already be gone at teardown.
void ConversionDeviceDig::OnDestroy() {
    if (mSubscribed && EventManager::HasInstance())
        EventManager::Instance()->DelEvent(SelectKey, this, &ConversionDeviceDig::ConversionSelect);
}

void ConversionDeviceDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    Init();
}

void ConversionDeviceDig::Init() {
    RefreshList();
    RefreshSelectGoods();
}

// Entries are reused: children are added until there is one per mineral, and surplus ones are
// hidden, not destroyed. With 5 children and 3 minerals, children 0 to 2 are shown and 3 and 4
// hidden. The selection goes back to the first mineral, or to id 0 when there are none.
void ConversionDeviceDig::RefreshList() {
    std::vector<GoodsInfo> entries;
    auto db = ConfigManager::Instance().GetDatabase<MineralConfigDatabase>();
    for (const auto& row : db ? db->GetAllDataArray() : std::vector<std::shared_ptr<MineralConfigData>>{}) {
        GoodsInfo info;
        info.id = row->id;
        info.count = CollectionMgr::Instance()->GetMineralNumById(row->id);
        entries.push_back(info);
    }
    goodsId = entries.empty() ? 0 : entries.front().id;
    engine::Transform* parent = Content.get();
    if (!parent) return;
    const int32_t count = static_cast<int32_t>(entries.size());
    // The template test also ends the loop: without a template childCount would never reach count.
    while (parent->childCount() < count && item && item->prefab) {
        engine::GameObject* go = engine::Instantiate(*item->prefab, parent);
        auto* row = go->GetComponent<ConversionDeviceItem>();
        if (!row) row = go->AddComponent<ConversionDeviceItem>();
        row->Init();
    }
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        auto* row = parent->GetChild(i)->gameObject()->GetComponent<ConversionDeviceItem>();
        if (!row) continue;
        if (i < count) row->Show(entries[static_cast<size_t>(i)]);
        else row->Hide();
    }
}

// goodsNum is the number of whole conversions the stock pays for: 17 in stock at a price of 5
// gives 3, and the remaining 2 are left out. curNum starts at 1, or at 0 when not even one can be
// paid.
void ConversionDeviceDig::RefreshSelectGoods() {
    cfg = MineralRow(goodsId);
    const int32_t price = cfg ? cfg->conversion.count : 0;
    if (cfg)
        if (engine::Image* i = imgIcon1.get()) i->SetSprite(cfg->icon);
    SetText(labNum1, std::to_string(price));
    SetText(labNum2, "1");
    // A row without a price converts nothing.
    goodsNum = price > 0 ? CollectionMgr::Instance()->GetMineralNumById(goodsId) / price : 0;
    curNum = goodsNum > 0 ? 1 : 0;
    ShowNum();
}

// Set without notification, so that writing the amount does not come back as an edit.
void ConversionDeviceDig::ShowNum() {
    if (engine::InputField* f = InputField.get()) f->SetTextWithoutNotify(std::to_string(curNum));
}

void ConversionDeviceDig::OnAdd() {
    if (curNum < goodsNum) ++curNum;
    ShowNum();
}

// Stops at 1, and leaves a 0 alone when nothing can be converted.
void ConversionDeviceDig::OnReduce() {
    if (curNum > 1) --curNum;
    ShowNum();
}

// Holds a typed amount to the limits: with goodsNum 3, typing 9 gives 3 and typing 0 gives 1. The
// comparisons use the 64-bit value, so 5000000000 is cut to goodsNum before the cast to int32_t
// could overflow.
void ConversionDeviceDig::OnValueChange(const std::string& text) {
    const std::optional<int64_t> n = goods_dlg::ReadWholeNumber(text);
    // Not a whole number: the amount stays.
    if (!n) return ShowNum();
    if (*n == curNum) return;
    if (*n > goodsNum) {
        curNum = goodsNum;
        ShowNum();
        return;
    }
    // Nothing below one, unless there is nothing to convert.
    const int32_t least = goodsNum > 0 ? 1 : 0;
    if (*n < least) {
        curNum = least;
        ShowNum();
        return;
    }
    curNum = static_cast<int32_t>(*n);
}

void ConversionDeviceDig::OnChange() { CollectionMgr::Instance()->ConversionDevice(goodsId, curNum); }

void ConversionDeviceDig::OnClose() { UIManager::Instance()->HideLayer(this); }

// The amount starts over as well, because the old one may exceed the new mineral's limit.
void ConversionDeviceDig::ConversionSelect(int32_t id) {
    goodsId = id;
    RefreshSelectGoods();
}

}  // namespace game
