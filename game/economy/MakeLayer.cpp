/*
 * Lists goods filtered by a kind tab and a sub-kind tab, and lets the player unlock a good's paper
 * or start making it from its entry. A tab change stores its index and calls RefreshGoodsList,
 * which picks and sorts the config rows and binds them to reused entries. An entry shows its
 * locked or unlocked look from the paper info in WarehouseData, and its buttons go through
 * WarehouseData and MakeManager. The template must be loaded before the list is refreshed, and a
 * new entry needs Init before Show. Opened with a goods id, the dialog moves to that good's tab,
 * flashes its entry and scrolls to it.
 */
#include "game/economy/MakeLayer.h"

#include <algorithm>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigEnums.h"
#include "game/config/GoodsRows.h"
#include "game/core/EventManager.h"
#include "game/core/UserData.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/MakeManager.h"
#include "game/economy/PaperDlgs.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/guide/GuideManager.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(MakeLayerItem);
ENGINE_REGISTER_CLASS(MakeLayer);

using goods_dlg::Part;
using goods_dlg::ShowIf;

namespace {

// The sub-kind captions of kinds 1 to 4, tabs 1 to 3.
constexpr const char* SmallTogCaptions[4][3] = {
    {"近战武器", "短管武器", "长管武器"},
    {"战斗服", "轻甲", "战甲"},
    {"控制器", "机芯", "芯片"},
    {"战机", "护卫舰", "战列舰"},
};

// Passes a missing part on as a null transform, so callers need no test of their own before asking
// for it.
engine::Transform* Of(const engine::Component* c) { return c ? c->transform() : nullptr; }

}  // namespace

// ---- one entry ----

void MakeLayerItem::Init() {
    // Runs once per entry, right after RefreshGoodsList creates it. A second run would add the
    // button listeners and the event handler again; reuse for another good goes through Show
    // alone.
    engine::Transform* root = transform();
    imgFlag = Part<engine::Image>(root, "imgFlag");
    labFlag = Part<engine::Text>(root, "labFlag");
    labName = Part<engine::Text>(root, "labName");
    imgIcon = Part<engine::Image>(root, "imgIcon");
    imgNew = engine::Ref<engine::Transform>(root->Find("imgNew"));
    imgBg = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
    starBox = engine::Ref<engine::Transform>(root->Find("starBox"));
    resContent = engine::Ref<engine::Transform>(root->Find("ResContent"));
    paperClip = engine::Ref<engine::Transform>(root->Find("PaperClip"));
    paperText = Part<engine::Text>(root, "PaperClip/Text");
    unlockInfoText = Part<engine::Text>(root, "PaperClip/InfoText");
    infoBt = Part<engine::Button>(root, "InfoBt");
    makeBt = Part<engine::Button>(root, "MakeBt");
    unlockBt = Part<engine::Button>(root, "UnlockBt");
    whiteBg = engine::Ref<engine::Transform>(root->Find("WhiteBg"));
    makeNumText = Part<engine::Text>(root, "MakeNumText");
    Extension::CsButtonAddListener(infoBt.get(), std::function<void()>([this] { OnInfoBtClick(); }));
    Extension::CsButtonAddListener(makeBt.get(), std::function<void()>([this] { OnMakeBtClick(); }));
    Extension::CsButtonAddListener(unlockBt.get(), std::function<void()>([this] { OnUnlockBtClick(); }));
    // The unlock button swells to 1.2 and back in one second, without end. The loop is started
    // here once and not in UpdateLock, which runs again on many refreshes and would stack up
    // sequences.
    if (engine::Transform* t = Of(unlockBt.get())) {
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Append(engine::DOScale(t, 1.2f, 0.5f)).Append(engine::DOScale(t, 1.0f, 0.5f));
        s.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetOwner(this);
    }
    EventManager::Instance()->AddEvent("PaperStarUp", this, &MakeLayerItem::OnPaperStarUp);
}

void MakeLayerItem::OnDestroy() {
    // Undoes the AddEvent in Init with the same owner and method, so no event reaches a destroyed
    // entry.
    EventManager::Instance()->DelEvent("PaperStarUp", this, &MakeLayerItem::OnPaperStarUp);
}

void MakeLayerItem::Show(const std::shared_ptr<GoodsConfigData>& row) {
    gameObject()->SetActive(true);
    // Config is what the button handlers act on, so it must change together with the visible row
    // when the entry is reused.
    Config = row;
    if (!row) return;
    // The background art stops at grade 4: a good of level 6 gets shangpin_dikuang4, while its
    // label still reads 等级6.
    const int32_t badge = std::min(row->lv, 4);
    if (engine::Image* i = imgFlag.get()) i->SetSprite(goods_dlg::GradeBadge(row->lv));
    if (engine::Image* i = imgBg.get()) i->SetSprite("UIImg/Exhibition/shangpin_dikuang" + std::to_string(badge));
    if (engine::Text* t = labFlag.get()) t->SetText("等级" + std::to_string(row->lv));
    if (engine::Text* t = labName.get()) t->SetText(row->name);
    if (engine::Image* i = imgIcon.get()) i->SetSprite(row->icon);
    ShowIf(imgNew.get(), false);
    // Null means that the paper is not unlocked yet, and this alone chooses between the two looks.
    paperInfo = WarehouseData::Instance()->GetUnlockPaperInfo(row->id);
    if (paperInfo) UpdateUnlock();
    else UpdateLock();
    // Leftovers of the entry's former use are cleared: a highlight, and the count of makings
    // started from it. A tab change therefore also sets the count back to 0.
    ShowIf(whiteBg.get(), false);
    ShowIf(Of(makeNumText.get()), false);
    makeNum = 0;
}

void MakeLayerItem::Hide() { gameObject()->SetActive(false); }

void MakeLayerItem::UpdateStars(int32_t stars) { goods_dlg::ShowStars(starBox.get(), stars); }

// Also called on an entry already on screen, after an unlock or a star gain, so it sets each part
// that UpdateLock may have switched the other way.
void MakeLayerItem::UpdateUnlock() {
    if (!Config) return;
    UpdateStars(paperInfo ? paperInfo->star : 0);
    MakeManager* make = MakeManager::Instance();
    // The cost is worked out anew each time, so a call after a star gain shows the present need.
    make->UpdateResContent(make->CalculateMakeNeedRes(Config->id), resContent.get());
    ShowIf(paperClip.get(), false);
    ShowIf(Of(unlockBt.get()), false);
    ShowIf(Of(infoBt.get()), true);
    ShowIf(Of(makeBt.get()), true);
    if (engine::Image* i = imgIcon.get()) i->SetAlpha(1);
}

void MakeLayerItem::UpdateLock() {
    if (!Config) return;
    UpdateStars(0);
    ShowIf(resContent.get(), false);
    ShowIf(Of(infoBt.get()), false);
    ShowIf(Of(makeBt.get()), false);
    ShowIf(paperClip.get(), true);
    if (engine::Image* i = imgIcon.get()) i->SetAlpha(0.5f);
    // With the level at 3 and a good of level 4 the button is hidden and the text says 研究台4级解锁; at
    // level 4 the button takes the place of the text.
    const bool canUnlock = UserData::Instance()->productionUnitsLevel >= Config->lv;
    ShowIf(Of(unlockBt.get()), canUnlock);
    if (engine::Text* t = unlockInfoText.get()) {
        ShowIf(t->transform(), !canUnlock);
        if (!canUnlock) t->SetText("研究台" + std::to_string(Config->lv) + "级解锁");
    }
    // The first array element is the price of unlocking; an empty array counts as 0.
    const int32_t price = Config->paperChipArr.empty() ? 0 : Config->paperChipArr[0];
    if (engine::Text* t = paperText.get()) {
        t->SetText(std::to_string(price));
        // Having exactly the price is enough: for a price of 20, 19 chips show red and 20 show
        // green. The colour does not affect the button, which depends on the level alone; whether
        // the unlock succeeds is settled by UnlockPaper on the click.
        t->SetColor(WarehouseData::Instance()->paperChip < price ? engine::Color::red() : engine::Color::green());
    }
}

void MakeLayerItem::UpdateMakeNumText(int32_t num) {
    if (engine::Text* t = makeNumText.get()) {
        ShowIf(t->transform(), true);
        t->SetText("x" + std::to_string(num));
    }
}

void MakeLayerItem::ShowWhiteBg() {
    engine::Transform* t = whiteBg.get();
    if (!t) return;
    auto* image = t->gameObject()->GetComponent<engine::Image>();
    ShowIf(t, true);
    if (!image) return;
    engine::Tweens::Kill(image);
    engine::Sequence s = engine::Tweens::NewSequence();
    // Four fades of 0.2 s each flash the background for 0.8 s in all, after which the callback
    // hides it.
    for (float alpha : {0.0f, 1.0f, 0.0f, 1.0f}) s.Append(engine::DOFade(image, alpha, 0.2f));
    s.AppendCallback([t] { ShowIf(t, false); });
    s.SetOwner(this);
}

void MakeLayerItem::OnInfoBtClick() {
    if (GuideManager::Instance()->CheckTrigger(GuideMainStep::UnlockPaper, 6, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::UnlockPaper, 6);
    if (Config) UIManager::Instance()->ShowLayer<PaperDetailsDig>(Config->id);
}

void MakeLayerItem::OnMakeBtClick() {
    if (!Config) return;
    UIManager* ui = UIManager::Instance();
    // When no making was started the dialog closes, and neither the notice nor the count below is
    // touched.
    if (!MakeManager::Instance()->MakeGoods(*Config)) {
        ui->HideLayer<MakeLayer>();
        return;
    }
    ui->ShowLayer<NoticeDlg>("你已开始制作" + Config->name);
    // Counts the makings started since the entry was last bound by Show: the third press shows x3.
    UpdateMakeNumText(++makeNum);
    if (engine::Transform* t = Of(makeBt.get())) {
        // Quick presses overlap, so the running animation is stopped and the size set back to 1;
        // otherwise a new dip would begin from a half-shrunk button.
        engine::Tweens::Kill(t);
        t->SetLocalScale(glm::vec3(1));
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Append(engine::DOScale(t, 0.7f, 0.2f)).Append(engine::DOScale(t, 1.0f, 0.2f));
        s.SetOwner(this);
    }
}

void MakeLayerItem::OnUnlockBtClick() {
    if (!Config) return;
    if (GuideManager::Instance()->CheckTrigger(GuideMainStep::UnlockPaper, 4, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::UnlockPaper, 4);
    WarehouseData* data = WarehouseData::Instance();
    // On a refusal the entry keeps its locked look and no event is sent.
    if (!data->UnlockPaper(Config->id)) return;
    // paperInfo was null while the good was locked, so it is read again before UpdateUnlock takes
    // the stars from it.
    paperInfo = data->GetUnlockPaperInfo(Config->id);
    UpdateUnlock();
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<GetPaperLayer>(Config->id);
    EventManager* events = EventManager::Instance();
    events->TriggerEvent("EventMainOtherTaskCount", TaskType::UnlockDrawing);
    events->TriggerEvent("UpdateRes");
    // The good just unlocked may have been the last one waiting in its kind, so the tab marks are
    // worked out again.
    if (MakeLayer* dlg = ui->GetLayer<MakeLayer>()) dlg->CheckRedPoint();
}

void MakeLayerItem::OnPaperStarUp(int32_t goodsId) {
    // The event reaches entries bound to other goods too, so the id is compared. Hidden entries
    // can skip it, because Show reads the paper info afresh when they are next used.
    if (!gameObject()->activeSelf() || !Config || Config->id != goodsId) return;
    paperInfo = WarehouseData::Instance()->GetUnlockPaperInfo(goodsId);
    if (paperInfo) UpdateUnlock();
}

// ---- the dialog ----

int32_t MakeLayer::ConvertSmallTypeToTogIdx(int32_t smallType) {
    // The hundreds give the kind and the rest the tab: 203 is kind 2, tab 3, and returns 3. Values
    // outside kinds 1 to 4 or tabs 1 to 3, such as 504, return 0 and so appear only while sub-tab
    // 0 is chosen.
    const int32_t kind = smallType / 100;
    const int32_t tab = smallType % 100;
    return kind >= 1 && kind <= 4 && tab >= 1 && tab <= 3 ? tab : 0;
}

float MakeLayer::ScrollPosition(int32_t count, int32_t p) {
    // Entries stand three to a row. With 10 entries, index 7 is in row 2 of 3 full rows and gives
    // 1 - 2/3, about 0.33; index 0 gives 1 and index 9 gives 0.
    const int32_t rows = count / 3;
    // Less than one full row: the list does not scroll.
    if (rows <= 0) return 1;
    return 1 - (1.0f / static_cast<float>(rows)) * static_cast<float>(p / 3);
}

void MakeLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    content = engine::Ref<engine::Transform>(root->Find("box/list/Viewport/Content"));
    Extension::CsButtonAddListener(Part<engine::Button>(root, "box/CloseBt").get(),
                                   std::function<void()>([this] { UIManager::Instance()->HideLayer(this); }));
    // The index k is handed to the listener as the kind, so the order of typeTogArr must match the
    // type values of the goods rows.
    for (int32_t k = 0; k < static_cast<int32_t>(typeTogArr.size()); ++k) {
        typeTogArr[k] = Part<engine::Toggle>(root, "box/togGroup1/togType" + std::to_string(k));
        Extension::CsToggleAddListener(typeTogArr[k].get(),
                                       [this](bool on, int32_t i, engine::Toggle* t) { OnTypeChange(on, i, t); }, k);
        if (k > 0) PaintTypeTog(typeTogArr[k].get());
    }
    for (int32_t k = 0; k < static_cast<int32_t>(smallTogArr.size()); ++k) {
        // The child names count from 1: index 0, which means no sub-kind filter, is Tog1.
        smallTogArr[k] = Part<engine::Toggle>(root, "box/TogGroup2/Tog" + std::to_string(k + 1));
        Extension::CsToggleAddListener(smallTogArr[k].get(),
                                       [this](bool on, int32_t i, engine::Toggle* t) { OnSmallTogChange(on, i, t); }, k);
        if (k > 0) PaintSmallTog(smallTogArr[k].get());
    }
}

void MakeLayer::LoadTemplate() {
    // A failed load leaves the pointer null, so the next show tries again. Until it succeeds
    // RefreshGoodsList can fill only entries that already exist.
    if (itemTemplate) return;
    itemTemplate = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
    if (!itemTemplate || !itemTemplate->prefab) engine::Log::Error(std::string("MakeLayer: no entry template at ") + ItemPath);
}

void MakeLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    LoadTemplate();
    // The tab indices outlive a hide, and setting a tab that is already on sends no change.
    // Without this call a reopened dialog could keep its old rows, for example without goods made
    // since.
    RefreshGoodsList();
    UpdateAllSmallTogText(typeTogIndex);
    // The cast matches int32_t exactly; an argument of another type, or none, opens tab 0.
    if (const auto* id = std::any_cast<int32_t>(&obj)) {
        mShowId = *id;
        SelectItem();
    } else if (engine::Toggle* t = typeTogArr[0].get()) {
        t->SetIsOn(true);
    }
    CheckRedPoint();
    if (GuideManager::Instance()->CheckTrigger(GuideMainStep::UnlockPaper, 1, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::UnlockPaper, 1);
}

void MakeLayer::OnHide() {
    BaseLayer::OnHide();
    UIManager* ui = UIManager::Instance();
    // Goes back to the main screen if it exists but is not shown, so that closing the dialog does
    // not leave the player without it.
    if (ui->GetLayer<MainLayer>() && !ui->IsShowLayer<MainLayer>()) ui->ShowLayer<MainLayer>();
}

void MakeLayer::RefreshGoodsList() {
    engine::Transform* list = content.get();
    if (!list) return;
    const std::vector<int32_t>& recent = WarehouseData::Instance()->recentlyMakeGoodsIdList;
    // Gives the position in the recent list, or the list's size if the id is not in it; the filter
    // uses that size as its test for absence.
    auto recentPos = [&recent](int32_t id) {
        return static_cast<int32_t>(std::find(recent.begin(), recent.end(), id) - recent.begin());
    };
    std::vector<std::shared_ptr<GoodsConfigData>> rows;
    for (const auto& row : WarehouseMgr::Instance()->GetCfgAllGoods()) {
        if (!row) continue;
        // Tab 0 holds the recently made goods of all kinds and ignores the sub-tab. Other tabs
        // match the row's type and then the sub-tab, where 0 lets the whole kind through.
        const bool keep = typeTogIndex == 0
                              ? recentPos(row->id) < static_cast<int32_t>(recent.size())
                              : row->type == typeTogIndex &&
                                    (smallTogIndex == 0 || ConvertSmallTypeToTogIdx(row->smallType) == smallTogIndex);
        if (keep) rows.push_back(row);
    }
    // Existing entries are collected first and new ones are created just for the shortfall: 12
    // rows with 9 entries add 3.
    std::vector<MakeLayerItem*> items;
    for (engine::Transform* child : list->Children())
        if (auto* item = child->gameObject()->GetComponent<MakeLayerItem>()) items.push_back(item);
    while (items.size() < rows.size() && itemTemplate && itemTemplate->prefab) {
        engine::GameObject* go = engine::Instantiate(*itemTemplate->prefab, list);
        auto* item = go->GetComponent<MakeLayerItem>();
        if (!item) item = go->AddComponent<MakeLayerItem>();
        item->Init();
        items.push_back(item);
    }
    // The recent list is shown from its end: ids 5, 9, 7 appear as 7, 9, 5. Other tabs go from low
    // to high level, and the stable sort keeps goods of equal level in config order.
    if (typeTogIndex == 0)
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return recentPos(a->id) > recentPos(b->id); });
    else
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->lv < b->lv; });
    // Entries beyond the rows are hidden, not destroyed, so a longer list can use them again.
    for (size_t k = 0; k < items.size(); ++k) {
        if (k < rows.size()) items[k]->Show(rows[k]);
        else items[k]->Hide();
    }
}

void MakeLayer::UpdateAllSmallTogText(int32_t kind) {
    for (size_t k = 0; k < smallTogArr.size(); ++k) {
        engine::Toggle* tog = smallTogArr[k].get();
        if (!tog) continue;
        // Kind 0 has no sub-kinds, so its sub-tabs disappear altogether.
        ShowIf(tog->transform(), kind != 0);
        if (kind < 1 || kind > 4 || k == 0) continue;
        // Both indices are shifted by one, as the table leaves out kind 0 and tab 0: kind 2 with
        // tab 3 reads row 1, column 2, 战甲.
        if (auto text = Part<engine::Text>(tog->transform(), "Text"); text) text->SetText(SmallTogCaptions[kind - 1][k - 1]);
    }
}

void MakeLayer::PaintTypeTog(engine::Toggle* tog) {
    if (!tog) return;
    // The state is read from the toggle itself, so InitProperty can paint a tab before any change
    // has been sent.
    const engine::Color c = goods_dlg::AlphaColor(tog->isOn());
    engine::Transform* root = tog->transform();
    if (auto i = Part<engine::Image>(root, "Background"); i) i->SetColor(c);
    if (auto t = Part<engine::Text>(root, "Background/Text"); t) t->SetColor(c);
    if (auto i = Part<engine::Image>(root, "Background/Line"); i) i->SetColor(c);
}

void MakeLayer::PaintSmallTog(engine::Toggle* tog) {
    if (!tog) return;
    engine::Transform* root = tog->transform();
    ShowIf(root->Find("OnImg"), tog->isOn());
    // The caption sits 5.5 units higher while the tab is off.
    if (engine::Transform* text = root->Find("Text")) text->SetLocalPosition(glm::vec3(0, tog->isOn() ? 0.0f : 5.5f, 0));
}

void MakeLayer::OnTypeChange(bool isOn, int32_t index, engine::Toggle* tog) {
    // A tab being switched off only needs repainting; the one switched on sets the index and
    // refreshes the list. The chosen sub-tab is kept, so going from kind 1 to kind 2 under sub-tab
    // 2 still filters by 2.
    if (isOn) {
        typeTogIndex = index;
        RefreshGoodsList();
        UpdateAllSmallTogText(index);
        // The tutorial's first step asks for the tab of kind 2; once that step is complete,
        // further visits send nothing.
        if (index == 2 && !GuideManager::Instance()->IsCompleteGuide(GuideMainStep::UnlockPaper, 1))
            EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::UnlockPaper, 1);
    }
    PaintTypeTog(tog);
}

void MakeLayer::OnSmallTogChange(bool isOn, int32_t index, engine::Toggle* tog) {
    if (isOn) {
        smallTogIndex = index;
        RefreshGoodsList();
    }
    PaintSmallTog(tog);
}

std::vector<MakeLayerItem*> MakeLayer::ShownItems() const {
    // Children are read in the order in which RefreshGoodsList filled them, so an index here is
    // also the place in the visible list. Hidden entries still hold an old Config and could match
    // a searched id wrongly.
    std::vector<MakeLayerItem*> shown;
    if (engine::Transform* list = content.get())
        for (engine::Transform* child : list->Children())
            if (auto* item = child->gameObject()->GetComponent<MakeLayerItem>(); item && child->gameObject()->activeSelf())
                shown.push_back(item);
    return shown;
}

void MakeLayer::SelectItem() {
    // An mShowId of -1 stands for no good to select.
    if (mShowId == -1) return;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(mShowId);
    // The type is used as an index into typeTogArr below, so values outside 0 to 4 must stop here.
    if (!row || row->type < 0 || row->type >= 5) return;
    // A tab already on sends no change: the list then follows by hand.
    if (engine::Toggle* t = typeTogArr[static_cast<size_t>(row->type)].get()) t->SetIsOn(true);
    if (engine::Toggle* t = smallTogArr[0].get()) t->SetIsOn(true);
    // A change sent by the toggles has already updated both indices through the handlers; this
    // covers the case where one did not follow, and avoids a second refresh otherwise.
    if (typeTogIndex != row->type || smallTogIndex != 0) {
        typeTogIndex = row->type;
        smallTogIndex = 0;
        RefreshGoodsList();
        UpdateAllSmallTogText(typeTogIndex);
    }
    const std::vector<MakeLayerItem*> shown = ShownItems();
    // If the good is not among the shown entries, p stays 0 and the list goes to its first row.
    int32_t p = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
        if (shown[k]->Config && shown[k]->Config->id == mShowId) {
            shown[k]->ShowWhiteBg();
            p = static_cast<int32_t>(k);
        }
    }
    if (auto scroll = Part<engine::ScrollRect>(transform(), "box/list"); scroll)
        scroll->SetVerticalNormalizedPosition(ScrollPosition(static_cast<int32_t>(shown.size()), p));
}

void MakeLayer::CheckRedPoint() {
    const auto unlockable = MakeManager::Instance()->GetCanUnlockGoodsConfigArr();
    // Starts at 1 because tab 0 is the recent list and not a kind of goods; a mark is also taken
    // away here once its kind has nothing left to unlock.
    for (int32_t k = 1; k < static_cast<int32_t>(typeTogArr.size()); ++k) {
        engine::Toggle* tog = typeTogArr[static_cast<size_t>(k)].get();
        if (!tog) continue;
        const bool any = std::any_of(unlockable.begin(), unlockable.end(), [k](const auto& row) { return row && row->type == k; });
        ShowIf(tog->transform()->Find("RedPoint"), any);
    }
}

}  // namespace game
