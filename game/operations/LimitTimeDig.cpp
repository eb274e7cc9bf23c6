/*
 * Shows the limited-time packs as a carousel and sells the one in front. OnShow first has the
 * controller drop finished packs, then BuildScreen makes one page per remaining pack and records
 * the slots pages can stand in. From then on currentItem is the shared state: Left and Right
 * change it, RefreshPrices fills the labels from it and Slide moves the pages to match. Packs are
 * looked up by id in LimitTimeControl at each use, and pages and rewards keep only ids. A separate
 * button component polls the same controller to show or hide itself.
 */
#include "game/operations/LimitTimeDig.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/operations/LimitTimeControl.h"
#include "game/operations/ResImageControl.h"
#include "game/operations/SDKControl.h"
#include "game/operations/StatisticsMgr.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LimitTimeDig);
ENGINE_REGISTER_CLASS(LimitContentItem);
ENGINE_REGISTER_CLASS(LimitItem);
ENGINE_REGISTER_CLASS(ShowLimitBtn);

namespace {

// Logs and returns null when the template can't be loaded, so callers must test the result before
// using it.
engine::GameObject* MakeFrom(const char* path, engine::Transform* parent) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("LimitTimeDig: the template \"") + path + "\" is missing");
        return nullptr;
    }
    return engine::Instantiate(*asset->prefab, parent);
}

// Finds the component or adds it, so a template works whether or not it already carries the
// script.
template <class C>
C* Take(engine::GameObject* go) {
    auto* c = go->GetComponent<C>();
    return c ? c : go->AddComponent<C>();
}

}  // namespace

// ---- one reward ----

void LimitItem::Refrishi() {
    // The pack is looked up afresh by id because the widget keeps no pointer to it. A pack that is
    // gone or an index outside the row leaves the widget as it was; with three rewards, index 3
    // returns here.
    const LimitTimeItemState* pack = LimitTimeControl::Instance()->mListTimeItemState(mState);
    if (!pack || index < 0 || index >= static_cast<int32_t>(pack->mConfigData.rewardInfos.size())) return;
    const GoodsInfo& reward = pack->mConfigData.rewardInfos[static_cast<size_t>(index)];
    OfferSetText(transform(), "NameText",
                 OfferFormat("{0}x{1}", UserCtrl::Instance()->GetResName(static_cast<ResEnum>(reward.type)),
                             std::to_string(reward.count)));
    if (auto* icon = OfferPart<engine::Image>(transform(), "Icon"))
        icon->SetSprite(ResImageControl::Instance()->GetResSpritePath(reward.type));
}

// ---- the dialog ----

void LimitTimeDig::VisitFields(engine::Visitor& v) {
    // Only the two layout values are added to the base fields; page lists and slots are rebuilt on
    // each showing.
    BaseLayer::VisitFields(v);
    v("gaps", gaps);
    v("reduceSize", reduceSize);
}

void LimitTimeDig::InitProperty() {
    BaseLayer::InitProperty();
    // A part that isn't found leaves its reference empty, and the code that uses these references
    // tests for that.
    engine::Transform* root = transform();
    content = engine::Ref<engine::Transform>(OfferChild(root, "Content"));
    toggleGroup = engine::Ref<engine::Transform>(OfferChild(root, "ToggleGroup"));
    buyBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "BuyBtn"));
    closeBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "CloseBt"));
    leftBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "LeftBtn"));
    rightBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "RightBtn"));
    oldPrice = engine::Ref<engine::Text>(OfferPart<engine::Text>(root, "OldPrice"));
    newPrice = engine::Ref<engine::Text>(OfferPart<engine::Text>(root, "NewPrice"));
    downime = engine::Ref<engine::Text>(OfferPart<engine::Text>(root, "DownTime"));
    zhekou = engine::Ref<engine::Transform>(OfferChild(root, "Zhekou"));
    OfferBind(buyBtn.get(), this, [this] { OnbuyBtnClick(); });
    OfferBind(closeBtn.get(), this, [this] { OnCloseBtnClick(); });
    OfferBind(leftBtn.get(), this, [this] { Left(); });
    OfferBind(rightBtn.get(), this, [this] { Right(); });
}

void LimitTimeDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Must come before BuildScreen, which makes a page for every pack still in the list without
    // checking whether it was bought or has ended.
    LimitTimeControl::Instance()->RemoveBuyIem();
    pages.clear();
    leftPos.clear();
    rightPos.clear();
    mContentItems.clear();
    mToggles.clear();
    currentItem = 0;
    // Pages and toggles of the previous showing go at once, so the new ones are not built beside
    // them.
    for (engine::Transform* parent : {content.get(), toggleGroup.get()})
        if (parent)
            for (engine::Transform* child : parent->Children()) engine::Object::DestroyImmediate(child->gameObject());
    BuildScreen();
    const int32_t id = CurrentId();
    RefreshPrices(id);
    // The entry event is sent only when there is a front page; CurrentId gives -1 when no page was
    // made.
    if (id >= 0) DoStatistics(id, "Enter", LimitTimeControl::activeShow);
}

void LimitTimeDig::OnHide() {
    BaseLayer::OnHide();
    // Restores the default for the next opening. A purchase that finishes after this point can't
    // read the flag any more, which is why OnbuyBtnClick keeps its own copy.
    LimitTimeControl::activeShow = true;
}

// The numbers are only handed back by the helpers as the reported lengths; they don't change the
// speed of the animations.
float LimitTimeDig::ShowAni() { return OfferOpenAni(transform(), 1); }
float LimitTimeDig::HideAni() { return OfferCloseAni(transform(), 0.4f); }

// Works in two passes: the first makes the pages with their rewards, the second gives each page a
// toggle, a scale and a place. Page n starts in right slot n, so page 0 is in front, in line with
// the currentItem of 0 set by OnShow.
void LimitTimeDig::BuildScreen() {
    LimitTimeControl* control = LimitTimeControl::Instance();
    engine::Transform* parent = content.get();
    if (!parent) return;
    for (const auto& pack : control->mData.mLimitDic) {
        engine::GameObject* page = MakeFrom(PagePath, parent);
        // All pages share one template, so a failure here would repeat for the rest. Pages already
        // made are still laid out below.
        if (!page) break;
        engine::Log::Info("克隆限时礼包Item");
        auto* item = Take<LimitContentItem>(page);
        item->Id = pack.id;
        page->SetName("limitTimeBagItem" + std::to_string(pack.id));
        mContentItems.emplace_back(item);
        for (size_t i = 0; i < pack.mConfigData.rewardInfos.size(); ++i) {
            engine::GameObject* widget = MakeFrom(ItemPath, page->transform());
            if (!widget) break;
            auto* reward = Take<LimitItem>(widget);
            // Both keys must be set before Refrishi, which uses them to find the reward.
            reward->mState = pack.id;
            reward->index = static_cast<int32_t>(i);
            reward->Refrishi();
        }
    }
    engine::Log::Info("content" + std::to_string(mContentItems.size()));
    for (size_t n = 0; n < mContentItems.size(); ++n) {
        const float i = static_cast<float>(n);
        if (toggleGroup)
            if (engine::GameObject* tog = MakeFrom(TogglePath, toggleGroup.get())) {
                auto* toggle = Take<engine::Toggle>(tog);
                toggle->SetGroup(Take<engine::ToggleGroup>(toggleGroup->gameObject()));
                mToggles.emplace_back(toggle);
            }
        auto* rect = dynamic_cast<engine::RectTransform*>(mContentItems[n]->transform());
        if (!rect) continue;
        // With both anchors at the parent's centre, the anchored position counts from that centre.
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        const float scale = 1 - reduceSize * i;
        rect->SetLocalScale(glm::vec3(scale));
        const float w = rect->rect().width;
        // The offset keeps the space between neighbours equal to gaps although pages shrink. With
        // centred pivots, w 600, gaps 40 and reduceSize 0.2, page 1 stands at 580 and page 2 at
        // (640 - 120) * 2 = 1040. Their half widths are 240 and 180, so 460 - 420 leaves 40
        // between them, as 580 - 300 - 240 does between pages 0 and 1.
        rect->SetAnchoredPosition({(w + gaps - 0.5f * reduceSize * i * w) * i, 0});
        // Read after scale and position are set, since the slot stores the resulting world
        // position, the form DOMove gets in Slide.
        rightPos[static_cast<int32_t>(n)] = {rect->position(), rect->localScale()};
        pages.emplace_back(rect);
    }
    if (rightPos.empty()) return;
    const glm::vec3 p0 = rightPos[0].first;
    // Left slots mirror the right ones through the front slot with the same scale. With the front
    // at x 500, a right slot at 1080 gives a left one at 2 * 500 - 1080 = -80.
    for (const auto& [k, slot] : rightPos) leftPos[k] = {2.0f * p0 - slot.first, slot.second};
}

int32_t LimitTimeDig::CurrentId() const {
    if (currentItem < 0 || currentItem >= static_cast<int32_t>(mContentItems.size())) return -1;
    const LimitContentItem* item = mContentItems[static_cast<size_t>(currentItem)].get();
    return item ? item->Id : -1;
}

// Runs after each change of the front page and after a purchase. Without a pack for the id it
// returns early and the labels keep their old text.
void LimitTimeDig::RefreshPrices(int32_t id) {
    const LimitTimeItemState* pack = LimitTimeControl::Instance()->mListTimeItemState(id);
    if (!pack) return;
    if (engine::Text* t = oldPrice.get()) t->SetText(std::to_string(pack->mConfigData.oldPrice));
    if (engine::Text* t = newPrice.get()) t->SetText(std::to_string(pack->mConfigData.price));
    if (currentItem < static_cast<int32_t>(mToggles.size()))
        if (engine::Toggle* toggle = mToggles[static_cast<size_t>(currentItem)].get()) toggle->SetIsOn(true);
    // Update writes the countdown only under the same two conditions, so a bought or ended pack
    // shows no stale time.
    if (downime) downime->gameObject()->SetActive(!pack->isEnd && !pack->isBuy);
    OfferShow(zhekou.get(), false);
}

void LimitTimeDig::Slide() {
    for (size_t n = 0; n < pages.size(); ++n) {
        engine::RectTransform* page = pages[n].get();
        if (!page) continue;
        const int32_t i = static_cast<int32_t>(n);
        // The slot depends on the distance to the front page. With currentItem 2, page 0 goes to
        // left slot 2, page 2 to right slot 0 and page 3 to right slot 1.
        const auto& slot = i < currentItem ? leftPos[currentItem - i] : rightPos[i - currentItem];
        engine::DOMove(page, slot.first, 0.5f);
        engine::DOScale(page, slot.second, 0.5f);
    }
}

// Named for the way the pages travel: they move left and the next pack comes to the front. On the
// last page nothing happens.
void LimitTimeDig::Left() {
    if (currentItem >= static_cast<int32_t>(mContentItems.size()) - 1) return;
    ++currentItem;
    RefreshPrices(CurrentId());
    Slide();
}

// The reverse of Left: pages move right and the previous pack returns; the first page is the stop.
void LimitTimeDig::Right() {
    if (currentItem <= 0) return;
    --currentItem;
    RefreshPrices(CurrentId());
    Slide();
}

void LimitTimeDig::Update() {
    LimitTimeControl* control = LimitTimeControl::Instance();
    if (const LimitTimeItemState* pack = control->mListTimeItemState(CurrentId());
        pack && !pack->isBuy && !pack->isEnd && downime)
        downime->SetText(OfferFormat("剩余时间：{0}", LimitTimeControl::FormatTime(pack->downTime)));
    if (engine::Input::GetMouseButtonDown(0)) firstTouch = glm::vec2(engine::Input::mousePosition());
    if (engine::Input::GetMouseButtonUp(0)) {
        secondTouch = glm::vec2(engine::Input::mousePosition());
        // Only the horizontal direction from press to release counts, with no minimum distance;
        // equal x values turn no page.
        if (secondTouch.x < firstTouch.x) Left();
        else if (secondTouch.x > firstTouch.x) Right();
        firstTouch = secondTouch;
    }
}

// The two id forms differ in more than the prefix: "Enter" for pack 3 gives
// "Initiative_Enter_LimitTimeLayer3" or "PassiveEnter_LimitTimeLayer3".
void LimitTimeDig::DoStatistics(int32_t giftId, const char* statisticsType, bool activeShow) {
    const std::string id = activeShow ? OfferFormat("Initiative_{0}_LimitTimeLayer{1}", statisticsType,
                                                    std::to_string(giftId))
                                      : OfferFormat("Passive{0}_LimitTimeLayer{1}", statisticsType,
                                                    std::to_string(giftId));
    GameMgr::Instance()->DoGameStatisticsEvent(id, "Num", "1");
}

void LimitTimeDig::OnbuyBtnClick() {
    const int32_t id = CurrentId();
    const LimitTimeItemState* pack = LimitTimeControl::Instance()->mListTimeItemState(id);
    if (!pack) return;
    DoStatistics(id, "Click", LimitTimeControl::activeShow);
    const LimitTimeConfigData row = pack->mConfigData;
    // The callback may run after the dialog is gone, so it tests this reference before touching
    // the dialog. The id and the showing mode are captured as values for the same reason: page and
    // flag can change meanwhile.
    engine::Ref<LimitTimeDig> self(this);
    const bool active = LimitTimeControl::activeShow;
    // Delivers the pack pressed, whatever page is in front by then.
    SDKControl::Instance()->pay(
        [self, id, active] {
            LimitTimeControl* control = LimitTimeControl::Instance();
            LimitTimeDig* dlg = self.get();
            // Marking the pack bought comes before RefreshPrices, which then hides its countdown.
            // The award comes before HideLayer because it is given the buy button's transform.
            control->SetBuy(id);
            control->AddAward(id, dlg && dlg->buyBtn ? dlg->buyBtn->transform() : nullptr);
            if (dlg) dlg->RefreshPrices(dlg->CurrentId());
            DoStatistics(id, "Complete", active);
            StatisticsMgr::Instance()->UperStatis("LimitTimeLayer" + std::to_string(id) + "_TechnologyLevel",
                                                  "TechnologyLevel",
                                                  std::to_string(UserData::Instance()->technologyLevel));
            if (dlg) UIManager::Instance()->HideLayer(dlg);
        },
        std::to_string(row.price), row.propName, std::to_string(row.id + 100), "CNY",
        OfferFormat("LimitTime{0}", std::to_string(id + 1)));
}

void LimitTimeDig::OnCloseBtnClick() { UIManager::Instance()->HideLayer(this); }

// ---- the main screen's button ----

void ShowLimitBtn::Start() {
    canvasGroup = engine::Ref<engine::CanvasGroup>(Take<engine::CanvasGroup>(gameObject()));
    mTimeText = engine::Ref<engine::Text>(OfferPart<engine::Text>(transform(), "TimeText"));
    // Countdowns live in the controller, so live packs without a running one are started again
    // when this button appears.
    LimitTimeControl::Instance()->CheckIsUpdateComplete();
}

void ShowLimitBtn::Update() {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (const LimitTimeItemState* pack = LimitTimeControl::Instance()->mIsUpdateIng()) {
        // The alpha doubles as the record of the current state, so the group is switched only on a
        // change while the time text is written every frame. The button's own object stays active,
        // so this poll can notice the next pack.
        if (group->alpha() < 1) {
            group->SetAlpha(1);
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
            OfferShow(first, true);
        }
        if (engine::Text* text = mTimeText.get()) text->SetText(LimitTimeControl::FormatTime(pack->downTime));
    } else if (group->alpha() > 0) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        OfferShow(first, false);
    }
}

}  // namespace game
