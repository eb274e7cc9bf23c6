/*
 * Runs the making bar, which sits either with the main screen or over the desk-order dialog, and
 * the hints for seats still locked. InitProperty binds the seats and the button, OnShow then picks
 * the mode from its payload, and that mode drives the bar's position, its sorting order and what a
 * press does. The hint manager gathers its items once in Awake and later shows at most one, chosen
 * by the player's seat count.
 */
#include "game/economy/MakeBarLayer.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/MakeBt.h"
#include "game/economy/MakeLayer.h"
#include "game/economy/OfflineOrderLayer.h"
#include "game/guide/GuideManager.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MakeBarLayer);
ENGINE_REGISTER_CLASS(MakeBtnUnlockItem);
ENGINE_REGISTER_CLASS(MakeBtnUnlockMgr);

using goods_dlg::ShowIf;

// ---- the bar ----

void MakeBarLayer::InitProperty() {
    BaseLayer::InitProperty();
    root = goods_dlg::Part<engine::RectTransform>(transform(), "Root");
    engine::Transform* row = transform()->Find("Root/MakeBt");
    if (!row) {
        engine::Log::Error("MakeBarLayer: the template has no Root/MakeBt");
        return;
    }
    // A MakeBt already on the row is reused, so a second one is added only when the template has
    // none. After the early return above, mMakeBt stays empty and OnShow skips the seats.
    MakeBt* seats = row->gameObject()->GetComponent<MakeBt>();
    if (!seats) seats = row->gameObject()->AddComponent<MakeBt>();
    mMakeBt = engine::Ref<MakeBt>(seats);
    seats->Init(transform()->Find("Root/Scroll View/Viewport/Content"));
    // The sound plays in the handler, after the tutorial hook.
    Extension::CsButtonAddListener(goods_dlg::Part<engine::Button>(row, "Button").get(),
                                   std::function<void()>([this] { OnMakeBtClick(); }), false);
}

void MakeBarLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The payload must hold exactly a MakeBarBgEnum. With an empty or different one the cast gives
    // null, and the bar keeps its previous mode, position and sorting order.
    const auto* bg = std::any_cast<MakeBarBgEnum>(&obj);
    if (!bg) return;
    mBgEnum = *bg;
    if (MakeBt* seats = mMakeBt.get()) {
        seats->Show();
        ShowIf(seats->transform(), GuideManager::Instance()->IsCompleteMainGuide(GuideMainStep::BuildProductionUnits));
    }
    const bool underOrder = mBgEnum == MakeBarBgEnum::OrderLayer;
    if (engine::RectTransform* r = root.get()) r->SetAnchoredPosition(underOrder ? rootShowPosInOrderLayer : rootShowPosInMainLayer);
    PlaceCanvas();
}

// Dialogs can open or close over the order dialog without OnShow running again, so the order is
// checked each frame in that mode. In the other modes it is constant, and OnShow's call is enough.
void MakeBarLayer::Update() {
    if (mBgEnum == MakeBarBgEnum::OrderLayer) PlaceCanvas();
}

bool MakeBarLayer::OrderDialogInFront() {
    UIManager* ui = UIManager::Instance();
    const auto index = static_cast<size_t>(LayerEnum::NormalLayer);
    engine::Transform* dialogs = index < ui->rootList.size() ? ui->rootList[index].get() : nullptr;
    if (!dialogs) return false;
    // A dialog comes to the front as the last child of its layer root.
    const auto children = dialogs->Children();
    // Walks from the front and lets the first active child with a BaseLayer decide; hidden dialogs
    // and plain objects are skipped. With the order dialog at child 0 and another active layer at
    // child 1 the result is false, and it turns true once child 1 is deactivated.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject* go = (*it)->gameObject();
        if (go->activeSelf() && go->GetComponent<BaseLayer>()) return go->GetComponent<OfflineOrderLayer>() != nullptr;
    }
    return false;
}

void MakeBarLayer::PlaceCanvas() {
    // Over the desk-order dialog's full-screen mask (the dialogs' canvas is at
    // 0) while that dialog is in front, so the button and seats take presses;
    // with the screens once a dialog opens over it. The order is set only
    // when it changes.
    const int32_t order = mBgEnum == MakeBarBgEnum::OrderLayer && OrderDialogInFront() ? kSortingOverOrderMask
                                                                                       : kSortingWithScreens;
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>(); canvas && canvas->sortingOrder() != order)
        canvas->SetSortingOrder(order);
}

// Opens the making dialog only from the main screen; in any other mode it shows a notice and
// returns before the tutorial event and the sound. MakeLayer is opened from the callback given to
// HideLayer, which captures nothing and so does not depend on this bar.
void MakeBarLayer::OnMakeBtClick() {
    UIManager* ui = UIManager::Instance();
    if (mBgEnum != MakeBarBgEnum::MainLayer) {
        ui->ShowLayer<NoticeDlg>(std::string("请退出到主界面再点击此按钮"));
        return;
    }
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::UnlockPaper, 0, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::UnlockPaper, 0);
    SoundManager::Instance()->Play("Button");
    ui->HideLayer<MainLayer>([] { UIManager::Instance()->ShowLayer<MakeLayer>(); });
}

// ---- seat hints ----

void MakeBtnUnlockItem::ShowUnlockContent(int32_t level) {
    // The label is looked up on first use and kept, so the item needs no setup call before its
    // first hint.
    if (!mUnlockText) mUnlockText = goods_dlg::Part<engine::Text>(transform(), "Text");
    if (engine::Text* t = mUnlockText.get()) t->SetText("制作台\n" + std::to_string(level) + "级解锁");
    gameObject()->SetActive(true);
}

void MakeBtnUnlockItem::HideUnlockContent() { gameObject()->SetActive(false); }

void MakeBtnUnlockMgr::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("Content", Content);
}

void MakeBtnUnlockMgr::Awake() {
    // Instance is set before the isInit check, while the list is filled only once, so a repeated
    // Awake cannot add the items twice.
    Instance = engine::Ref<MakeBtnUnlockMgr>(this);
    if (isInit) return;
    isInit = true;
    // List order follows child order, and ShowUnlock relies on it: item 0 carries the level 2 hint
    // and item 1 the level 3 hint.
    if (engine::Transform* c = Content.get())
        for (engine::Transform* child : c->Children())
            if (auto* item = child->gameObject()->GetComponent<MakeBtnUnlockItem>()) mUnlockBtnList.emplace_back(item);
    HideAll();
}

void MakeBtnUnlockMgr::HideAll() {
    for (const auto& item : mUnlockBtnList)
        if (item) item->HideUnlockContent();
}

void MakeBtnUnlockMgr::ShowUnlock() {
    engine::Log::Info("显示制造栏提示");
    const int32_t seats = UserData::Instance()->productionLocation;
    if (seats > 2) return;
    // Clearing first means a change from one seat to two cannot leave the level 2 hint beside the
    // level 3 one.
    HideAll();
    auto* bar = UIManager::Instance()->GetLayer<MakeBarLayer>();
    engine::Transform* container = bar ? bar->transform()->Find("Root/Scroll View/Viewport/Content") : nullptr;
    if (!container) return;
    const int32_t children = container->childCount();
    // A hint appears only when the bar's content holds exactly as many children as the player has
    // seats. With 2 seats and 2 children, the second active, item 1 shows level 3; if the counts
    // differ, all hints stay hidden.
    if (seats == 1 && children == 1 && !mUnlockBtnList.empty() && mUnlockBtnList[0]) {
        mUnlockBtnList[0]->ShowUnlockContent(2);
    } else if (seats == 2 && children == 2 && container->GetChild(1)->gameObject()->activeSelf() &&
               mUnlockBtnList.size() > 1 && mUnlockBtnList[1]) {
        mUnlockBtnList[1]->ShowUnlockContent(3);
    }
}

}  // namespace game
