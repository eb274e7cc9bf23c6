/*
 * Runs the two research dialogs and their cards as templates, with a Side struct supplying the
 * saved entries, texts and switches that differ. Showing a dialog binds the room panel, creates
 * one card per saved entry or refreshes those already there, and slides the list in. A card holds
 * its type's table rows as a ladder; GetCurrLevelData picks the rows for the saved level and
 * UpdateUIData draws them, so they run in that order after a level change. Building and levelling
 * take metal and write the saved entry at once, while equipping writes the selection and fires the
 * side's refresh event, which redraws the cards.
 */
#include "game/hangar/ResearchDlgs.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/Tool.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WeaponSpecialGrid);
ENGINE_REGISTER_CLASS(ShieldSpecialGrid);
ENGINE_REGISTER_CLASS(WeaponDlg);
ENGINE_REGISTER_CLASS(ShieldDlg);

namespace {
// A level-up flashes a label to green and then to white, so white is its final colour whatever the
// prefab gave it.
const engine::Color kCardGreen{0, 1, 0, 1};
const engine::Color kCardWhite{1, 1, 1, 1};

// A null root or an unmatched path gives null, which the lookups below turn into an empty Ref
// instead of failing.
engine::Transform* CardChild(engine::Transform* root, const char* path) { return root ? root->Find(path) : nullptr; }
engine::Ref<engine::GameObject> CardObject(engine::Transform* root, const char* path) {
    engine::Transform* t = CardChild(root, path);
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}
template <class T>
engine::Ref<T> CardAt(engine::Transform* root, const char* path) {
    engine::Transform* t = CardChild(root, path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
void CardShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
void CardShown(const engine::Ref<engine::Text>& t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
void CardWrite(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->SetText(text);
}
template <class F>
void CardOnClick(const engine::Ref<engine::GameObject>& go, engine::Object* owner, F fn) {
    if (!go) return;
    if (auto* b = go->GetComponent<engine::Button>()) b->onClick().AddListener(owner, std::move(fn));
}
}  // namespace

// ---- the card ----

template <class Side>
int32_t SpecialGrid<Side>::RoomLevel() {
    // A room without a construct record counts as -1, below even a gate of 0; a room at level 0
    // already passes that gate.
    auto info = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildEnergy, Side::kRoomId);
    return info ? info->level : -1;
}

template <class Side>
int32_t SpecialGrid<Side>::Price(const RowPtr& row) {
    // The first listed good is the whole price, and the callers charge it as metal; a null row or
    // an empty list costs 0.
    return row && !row->expendGoods.empty() ? row->expendGoods.front().count : 0;
}

template <class Side>
int32_t& SpecialGrid<Side>::SavedLevel() {
    // Returns a reference into the saved record, so assigning to it changes the save. The type
    // doubles as the index, and at() throws when it is out of range.
    return Side::Entries().at(static_cast<size_t>(curType)).level;
}

template <class Side>
bool SpecialGrid<Side>::Init() {
    engine::Transform* root = transform();
    noSelectIconBg = CardObject(root, "NoSelectIconBg");
    selectBg = CardObject(root, "SelectBG");
    goods = CardObject(root, "Goods");
    unlock = CardObject(root, "NoLockImg");
    // These two are required because their transforms are used below. Returning here leaves inited
    // false, so no event is registered and UpdateUIData does nothing on this card.
    if (!goods || !unlock) {
        engine::Log::Error(std::string("SpecialGrid: the card has no ") + (goods ? "NoLockImg" : "Goods"));
        return false;
    }
    goodsImg = CardObject(goods->transform(), "GoodsImg");
    goodsTex = CardAt<engine::Text>(goods->transform(), "GoodsImg/Text");
    iconImg = CardAt<engine::Image>(root, "IconImage");
    if (engine::Transform* icon = CardChild(root, "IconImage"))
        if (engine::Transform* effect = Tool::FindChild(icon, "hecheng")) upperParticle = effect->gameObject();
    nameTex = CardAt<engine::Text>(root, "NameText");
    levelTex = CardAt<engine::Text>(root, "Level/Level/LevelText");
    desTex = CardAt<engine::Text>(root, "DesText");
    defenseTex = CardAt<engine::Text>(root, "Defense/Defense/DefenseText");
    defenseTypeTex = CardAt<engine::Text>(root, "Defense");
    upperTipText = CardAt<engine::Text>(root, "UpperTipText");
    upperImage = CardObject(root, "UpperImage");
    addPropertyTex = CardAt<engine::Text>(root, "NextLevelText");
    upperLevelBt = CardObject(root, "UpperLevelBt");
    buildBt = CardObject(root, "BuildBt");
    selectBt = CardObject(root, "SelectBt");
    max = CardObject(root, "MaxImg");
    unlockText = CardAt<engine::Text>(unlock->transform(), "Text");
    CardShown(upperParticle, false);
    CardOnClick(upperLevelBt, this, [this] { OnLevelUpBtn(); });
    CardOnClick(buildBt, this, [this] { OnBuildBtn(); });
    CardOnClick(selectBt, this, [this] { OnSelectBtn(); });
    CardWrite(defenseTypeTex, Side::ValueLabel);
    // Equipping on one card must also clear the frame on the card equipped before, so the cards
    // listen to their side's event.
    EventManager::Instance()->AddEvent(Side::RefreshEvent, this, &SpecialGrid::UpdateUIData);
    inited = true;
    return true;
}

template <class Side>
void SpecialGrid<Side>::OnDestroy() {
    // A card whose Init failed never registered, so it has nothing to remove.
    if (inited) EventManager::Instance()->DelEvent(Side::RefreshEvent, this, &SpecialGrid::UpdateUIData);
}

template <class Side>
void SpecialGrid<Side>::AddInfo(int32_t type, const std::vector<RowPtr>* tempGroup) {
    // A null group keeps the ladder from the first fill, which is how a reopened dialog refreshes
    // its cards. The type must be set before the lookup, since SavedLevel indexes by it.
    if (tempGroup) curGroup = *tempGroup;
    curType = type;
    GetCurrLevelData();
    UpdateUIData();
}

template <class Side>
void SpecialGrid<Side>::GetCurrLevelData() {
    currLevelData = nullptr;
    nextLevelData = nullptr;
    // The next row is the following ladder entry, not a search for level + 1, so the ladder must
    // be in level order. With rows 0, 1, 2 and a saved level of 1, current is row 1 and next is
    // row 2.
    const int32_t level = SavedLevel();
    for (size_t i = 0; i < curGroup.size(); ++i) {
        if (curGroup[i]->level != level) continue;
        currLevelData = curGroup[i];
        nextLevelData = i + 1 < curGroup.size() ? curGroup[i + 1] : nullptr;
    }
    // A saved level the ladder doesn't list falls back to the last row with no next row, so the
    // card reads as fully levelled. An empty ladder leaves both null and nothing is drawn.
    if (!currLevelData && !curGroup.empty()) currLevelData = curGroup.back();
}

template <class Side>
void SpecialGrid<Side>::UpdateUIData() {
    if (!inited || !currLevelData) return;
    const bool equipped = curType == Side::CurSelect();
    CardShown(noSelectIconBg, !equipped);
    CardShown(selectBg, equipped);
    if (engine::Image* img = iconImg.get()) img->SetSprite(Side::IconPrefix + std::to_string(currLevelData->type));
    CardWrite(nameTex, currLevelData->name);
    // Level 0 reads as 1, the level a first build reaches.
    CardWrite(levelTex, currLevelData->level <= 0 ? "1" : std::to_string(currLevelData->level));
    CardWrite(desTex, Side::DesPrefix + currLevelData->des);
    CardWrite(defenseTex, std::to_string(currLevelData->property));
    CardShown(upperParticle, false);
    // Must come before the lock check, because ShowUnlockImg reads nextLevelData without testing
    // it.
    if (!nextLevelData) {
        CardWrite(addPropertyTex, "已满级");
        ShowMax();
        return;
    }
    // The lock compares the first row's gate; its text names the next row's.
    const int32_t firstUnlock = curGroup.empty() ? 0 : curGroup.front()->unlock;
    if (RoomLevel() < firstUnlock) {
        ShowUnlockImg();
        return;
    }
    // Turns the level-up button on regardless of the build state, so the choice between the two
    // buttons has to follow it.
    ShowUpperBtn();
    CardWrite(addPropertyTex, std::to_string(nextLevelData->property));
    // The price sits on the row being left, not on the row being reached; both button handlers
    // charge from the same row.
    CardWrite(goodsTex, std::to_string(Price(currLevelData)));
    CardShown(goodsImg, true);
    const bool built = Side::Entries().at(static_cast<size_t>(curType)).isCompleteBuild;
    CardShown(buildBt, !built);
    CardShown(upperLevelBt, built);
    CardShown(levelTex, built);
    // An unbuilt type has no value yet, so the current row's value is shown as the gain: a
    // property of 10 reads as 0 now and 10 next, replacing the next row's value written above.
    if (!built) {
        CardWrite(defenseTex, "0");
        CardWrite(addPropertyTex, std::to_string(currLevelData->property));
    }
}

template <class Side>
void SpecialGrid<Side>::ShowMax() {
    CardShown(upperImage, false);
    CardShown(upperLevelBt, false);
    // Stays visible because it carries the full-level text that UpdateUIData has just written.
    CardShown(addPropertyTex, true);
    CardShown(max, true);
    CardShown(unlock, false);
    CardShown(buildBt, false);
    CardShown(goods, false);
}

template <class Side>
void SpecialGrid<Side>::ShowUnlockImg() {
    CardShown(upperImage, false);
    CardShown(upperLevelBt, false);
    CardShown(addPropertyTex, false);
    CardShown(max, false);
    CardShown(buildBt, false);
    CardShown(goods, false);
    CardShown(unlock, true);
    // Room levels are stored from 0 but shown from 1, so an unlock of 2 reads as level 3.
    CardWrite(unlockText, Side::LockedRoom + std::to_string(nextLevelData->unlock + 1) + "级解锁");
}

template <class Side>
void SpecialGrid<Side>::ShowUpperBtn() {
    // Undoes what the max and locked views hide, except the build button, which UpdateUIData sets
    // afterwards.
    CardShown(upperImage, true);
    CardShown(upperLevelBt, true);
    CardShown(addPropertyTex, true);
    CardShown(goods, true);
    CardShown(max, false);
    CardShown(unlock, false);
}

template <class Side>
void SpecialGrid<Side>::ButtonSound() {
    // The shield side has this flag off, so the call compiles to nothing there.
    if constexpr (Side::ButtonSound) SoundManager::Instance()->Play("Button");
}

template <class Side>
void SpecialGrid<Side>::PlayEffect() {
    if (!upperParticle) return;
    upperParticle->SetActive(true);
    if (auto* ps = upperParticle->GetComponent<engine::ParticleSystem>()) ps->Play();
}

template <class Side>
void SpecialGrid<Side>::OnBuildBtn() {
    ButtonSound();
    if (!currLevelData) return;
    const int32_t price = Price(currLevelData);
    // Checked before anything is changed, so a refused build leaves both metal and the saved entry
    // as they were.
    if (AppData::Instance()->metal < price) {
        UIManager::Instance()->ShowLayer<LittleTipDlg>(GoodsType::Metal);
        return;
    }
    GameMgr::Instance()->UpdateMetal(-price);
    auto& entry = Side::Entries().at(static_cast<size_t>(curType));
    // Building also raises the level: a fresh entry goes from 0 to 1, and the cap holds it at 79.
    entry.level = std::min(entry.level + 1, kTopLevel);
    entry.isCompleteBuild = true;
    GetCurrLevelData();
    UpdateUIData();
    // UpdateUIData hides the particle, so the effect has to start after it.
    PlayEffect();
    SoundManager::Instance()->Play("Level_Up1");
    EventManager::Instance()->TriggerEvent("EventGlobalTaskCheck");
    // Types count from 0 and the statistics from 1, so type 0 is reported as number 1.
    GameMgr::Instance()->DoUserBehaviourStatistics(Side::StatisticsName + std::to_string(currLevelData->type + 1) +
                                                   "解锁");
    // At the end of the ladder there is no next row to take experience from.
    const int32_t exp = nextLevelData ? nextLevelData->experience : 0;
    // The rows were looked up again above, so the next row here is the one after the new level: a
    // build from 0 to 1 sends the experience of row 2.
    EventManager::Instance()->TriggerEvent("Add2DWorldExp", transform(), exp);
}

template <class Side>
void SpecialGrid<Side>::OnLevelUpBtn() {
    ButtonSound();
    // A press while the tip runs would pay the old price again.
    if (raising || !currLevelData || !nextLevelData) return;
    // Tests the current row's gate, whereas the card's lock tests the first row's. A card can
    // therefore offer the button and still be refused here when its later rows need a higher room
    // level.
    if (RoomLevel() < currLevelData->unlock) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string(Side::LowRoomNotice));
        return;
    }
    const int32_t price = Price(currLevelData);
    if (AppData::Instance()->metal < price) {
        UIManager::Instance()->ShowLayer<LittleTipDlg>(GoodsType::Metal);
        return;
    }
    // The price and the level are stored together: a quit while the tip runs keeps both.
    GameMgr::Instance()->UpdateMetal(-price);
    // The saved level rises now, but currLevelData and nextLevelData stay on the old rows until
    // the tip ends; the experience, the tip and the pulses below still read them.
    int32_t& level = SavedLevel();
    level = std::min(level + 1, kTopLevel);
    EventManager::Instance()->TriggerEvent("Add2DWorldExp", transform(), nextLevelData->experience);
    PlayEffect();
    SoundManager::Instance()->Play("Level_Up1");
    raising = true;
    // The tip shows the gain between the two rows, so 10 rising to 15 gives 5. Redrawing waits for
    // the callback because UpdateUIData would hide the running particle and overwrite the pulsing
    // labels.
    ShowUpperTip(nextLevelData->property - currLevelData->property, [this] {
        raising = false;
        GetCurrLevelData();
        UpdateUIData();
        EventManager::Instance()->TriggerEvent("EventGlobalTaskCheck");
    });
}

template <class Side>
void SpecialGrid<Side>::ShowUpperTip(int32_t value, std::function<void()> action) {
    if (engine::Text* tip = upperTipText.get()) {
        tip->SetText(Side::TipPrefix + std::to_string(value));
        tip->gameObject()->SetActive(true);
        auto* rect = tip->gameObject()->GetComponent<engine::RectTransform>();
        // The previous run left the tip raised and fully transparent, so position and alpha are
        // reset before each run.
        if (rect) rect->SetAnchoredPosition({70, -35});
        engine::Color c = tip->color();
        c.a = 1;
        tip->SetColor(c);
        engine::Sequence s = engine::Tweens::NewSequence();
        // Rise and fade take 0.3 seconds each, 0.6 in total, the same as kTipTime. Keep them equal
        // so that the callback comes at the same moment with or without a tip, or without a
        // RectTransform.
        if (rect) s.Append(engine::DOAnchorPosY(rect, 10, 0.3f));
        else s.AppendInterval(0.3f);
        s.Append(engine::DOFade(tip, 0, 0.3f));
        s.SetOwner(this).OnComplete([action] { action(); });
    } else {
        // No tip on the card: the rise still waits the tip's time.
        engine::Sequence s = engine::Tweens::NewSequence();
        s.AppendInterval(kTipTime).SetOwner(this).OnComplete([action] { action(); });
    }
    // Grows a label to double size while it turns green, then brings it back. The second half goes
    // through a Ref, so a label that is gone by then is skipped.
    auto pulse = [this](const engine::Ref<engine::Text>& label, const std::string& text, float greenTime) {
        engine::Text* t = label.get();
        if (!t) return;
        t->SetText(text);
        engine::DOScale(t->transform(), 2.0f, 0.3f).SetOwner(this);
        engine::Ref<engine::Text> ref = label;
        engine::DOColor(t, kCardGreen, greenTime).SetOwner(this).OnComplete([ref] {
            if (engine::Text* back = ref.get()) {
                engine::DOScale(back->transform(), 1.0f, 0.3f);
                engine::DOColor(back, kCardWhite, 0.3f);
            }
        });
    };
    pulse(levelTex, std::to_string(nextLevelData->level), 0.3f);
    // The value label is full size at 0.3 seconds, holds until its green ends at 0.5 and is back
    // at 0.8, after the card's redraw at 0.6. The level label finishes at 0.6.
    pulse(defenseTex, std::to_string(nextLevelData->property), 0.5f);
}

template <class Side>
void SpecialGrid<Side>::OnSelectBtn() {
    ButtonSound();
    // The select button isn't hidden on unbuilt cards, so a press there is dropped here.
    if (!Side::Entries().at(static_cast<size_t>(curType)).isCompleteBuild) return;
    Side::Select(curType);
    // Fired after the selection is stored, because the cards compare their type with it while
    // redrawing.
    EventManager::Instance()->TriggerEvent(Side::RefreshEvent);
    GameMgr::Instance()->DoUserBehaviourStatistics(Side::StatisticsName + std::to_string(Side::CurSelect() + 1) + "装备");
}

// The member bodies live in this source file, so both sides are instantiated here for other units
// to link against. Another Side would need its own line.
template class SpecialGrid<WeaponSide>;
template class SpecialGrid<ShieldSide>;

// ---- the dialog ----

template <class Side, class Card>
void ResearchDlg<Side, Card>::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    scrollView = CardAt<engine::ScrollRect>(root, "BG/Scroll View");
    content = engine::Ref<engine::Transform>(CardChild(root, "BG/Scroll View/Viewport/Content"));
    // Leaves the list empty when the table is missing; the cards then get empty ladders and draw
    // nothing.
    configDataGroup.clear();
    if (auto table = ConfigManager::Instance().GetDatabase<typename Side::Database>())
        configDataGroup = table->GetAllDataArray();
    buildGrid = CardAt<BuildGrid>(root, "GridSpecial");
    if (BuildGrid* g = buildGrid.get()) g->Init(true);
    if (auto close = CardObject(root, "BG/CloseBtn")) CardOnClick(close, this, [this] { OnCloseBtn(); });
}

template <class Side, class Card>
void ResearchDlg<Side, Card>::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast gives null on another type instead of throwing. The caller must
    // pass exactly this shared_ptr type, or the panel is treated as having no room.
    const auto* row = std::any_cast<std::shared_ptr<BuildingConfigData>>(&obj);
    ShowBuildPanel(row ? *row : nullptr);
    Init();
    ShowBg();
}

template <class Side, class Card>
void ResearchDlg<Side, Card>::ShowBuildPanel(const std::shared_ptr<BuildingConfigData>& info) {
    if (!gameObject()->activeSelf()) return;
    SoundManager::Instance()->Play("ShowWindow");
    // Showing the same room again keeps its panel as it is. For another room, the close event must
    // go out before buildInfo is replaced, since it carries the old row.
    if (AnnouncesRebind() && buildInfo) {
        if (info == buildInfo) return;
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildPanelClose, buildInfo);
    }
    buildInfo = info;
    BuildGrid* g = buildGrid.get();
    if (!g || !info) return;
    g->gameObject()->SetActive(true);
    g->SetData(info);
    g->UpdateGrid();
    g->Show();
    g->dlg = engine::Ref<BaseLayer>(this);
}

template <class Side, class Card>
std::vector<Card*> ResearchDlg<Side, Card>::Cards() const {
    std::vector<Card*> out;
    if (!content) return out;
    // Follows child order, which is the order Init created the cards in, and so the order of the
    // saved entries.
    for (auto* child : content->Children())
        if (auto* card = child->gameObject()->GetComponent<Card>()) out.push_back(card);
    return out;
}

template <class Side, class Card>
void ResearchDlg<Side, Card>::Init() {
    engine::Transform* list = content.get();
    if (!list) return;
    const auto& entries = Side::Entries();
    // Shown before: the cards stay and are refreshed.
    if (list->childCount() > 0) {
        // Cards are paired with entries by position. A card whose Init failed is still a child
        // with its component, so it holds its place and the later pairs don't shift.
        const auto cards = Cards();
        for (size_t i = 0; i < cards.size() && i < entries.size(); ++i)
            cards[i]->AddInfo(static_cast<int32_t>(entries[i].type), nullptr);
        return;
    }
    auto asset = engine::Resources::Load<engine::PrefabAsset>(CardPath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("ResearchDlg: no card template at ") + CardPath);
        return;
    }
    for (const auto& entry : entries) {
        engine::GameObject* go = engine::Instantiate(*asset->prefab, list);
        if (!go) continue;
        go->SetName(asset->prefab->name() + std::to_string(static_cast<int32_t>(entry.type)));
        Card* card = go->AddComponent<Card>();
        // The failed card stays in the list without data.
        if (!card->Init()) continue;
        std::vector<RowPtr> ladder;
        // Rows keep their table order, which the card relies on to find the next level.
        for (const auto& row : configDataGroup)
            if (row->type == static_cast<int32_t>(entry.type)) ladder.push_back(row);
        card->AddInfo(static_cast<int32_t>(entry.type), &ladder);
    }
}

template <class Side, class Card>
void ResearchDlg<Side, Card>::ShowBg() {
    engine::Transform* list = content.get();
    if (!list) return;
    // Elastic movement would pull the list back towards its bounds while it slides in from 500
    // below, so it is off until the slide ends.
    if (engine::ScrollRect* s = scrollView.get()) s->SetMovementType(engine::MovementType::Unrestricted);
    // HideBg leaves the list inactive, so a reopened dialog has to turn it on again.
    list->gameObject()->SetActive(true);
    auto* rect = list->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition({0, -500});
    engine::Ref<engine::ScrollRect> scroll = scrollView;
    engine::DOAnchorPos(rect, {0, 0}, 0.5f).SetOwner(this).OnComplete([scroll] {
        if (engine::ScrollRect* s = scroll.get()) s->SetMovementType(engine::MovementType::Elastic);
    });
}

template <class Side, class Card>
void ResearchDlg<Side, Card>::HideBg() {
    engine::Transform* list = content.get();
    if (!list) return;
    if (engine::ScrollRect* s = scrollView.get()) s->SetMovementType(engine::MovementType::Unrestricted);
    auto* rect = list->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Ref<engine::GameObject> go(list->gameObject());
    // The list is switched off after the slide, so it stays visible on its way out. The scroll
    // view remains unrestricted until the next ShowBg.
    engine::DOAnchorPos(rect, {0, -500}, 0.5f).SetOwner(this).OnComplete([go] {
        if (go) go->SetActive(false);
    });
}

template <class Side, class Card>
void ResearchDlg<Side, Card>::OnCloseBtn() {
    // On the weapon side a close while the dialog isn't shown is ignored; the shield side goes on
    // regardless.
    if (ClosesOnlyWhileShown() && !UIManager::IsShowLayer(this)) return;
    engine::Ref<ResearchDlg> self(this);
    auto hide = [self] {
        if (ResearchDlg* d = self.get()) UIManager::Instance()->HideLayer(d);
    };
    // An open room panel is handed the hiding of the dialog as a callback; without one the dialog
    // hides at once. The callback holds a Ref because the dialog may be gone when it runs.
    if (BuildGrid* g = buildGrid.get(); g && g->gameObject()->activeSelf()) g->Hide(false, hide);
    else hide();
    // Forgetting the room makes the next showing bind the panel afresh. Otherwise the shield side
    // would take the same room for a repeat and return early.
    buildInfo = nullptr;
    HideBg();
}

template class ResearchDlg<WeaponSide, WeaponSpecialGrid>;
template class ResearchDlg<ShieldSide, ShieldSpecialGrid>;

void ShieldDlg::InitProperty() {
    ResearchDlg::InitProperty();
    bg = engine::Ref<engine::Transform>(CardChild(transform(), "BG"));
}

}  // namespace game
