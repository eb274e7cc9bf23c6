/*
 * Animates a dialog in and out, and drives a carousel of cloned items. On entry the background
 * slides up while a coroutine lets the layout groups settle, records where the cells rest, puts
 * them far to the right and moves them back one after another. Init must run before the enter or
 * exit animation, since it finds the rectangle and its resting anchor. The carousel works out a
 * place and a scale per distance from the front item once, and later slides look these up.
 */
#include "game/ui/DlgBg.h"

#include <cstdlib>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoroutineManager.h"
#include "game/core/MonoUtility.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(DlgGrid);
ENGINE_REGISTER_CLASS(DlgBg);
ENGINE_REGISTER_CLASS(UIAnimation);

namespace {
constexpr int32_t kDealtCells = 7;
}

// ---- cells ----

void DlgGrid::Init() { initLocalPos = transform()->localPosition(); }

void DlgGrid::ReadyPlayAni() {
    glm::vec3 p = transform()->localPosition();
    p.x = 2000;
    transform()->SetLocalPosition(p);
}

void DlgGrid::PlayAni(float aniTime) { engine::DOLocalMove(transform(), initLocalPos, aniTime); }

// ---- the background ----

void DlgBg::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("scrollViewArr", scrollViewArr);
}

void DlgBg::Init() {
    bgRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    if (bgRect) initAnchorPos = bgRect->anchoredPosition();
    engine::Ref<DlgBg> self(this);
    // The height is read only after the border has been set, so the off-screen anchor may arrive
    // later, through a Ref; until then aniAnchorPos keeps its zero default.
    MonoUtility::WaitUtil(
        this, [] { return UIManager::HasInstance() && UIManager::Instance()->isSetBorder; },
        [self] {
            if (DlgBg* bg = self.get()) bg->aniAnchorPos = {0, -UIManager::Instance()->height};
        });
}

std::vector<DlgGrid*> DlgBg::Grids(engine::Transform* scrollView) const {
    return scrollView ? scrollView->gameObject()->GetComponentsInChildren<DlgGrid>(true) : std::vector<DlgGrid*>{};
}

void DlgBg::InitGridArr() {
    for (const auto& sv : scrollViewArr)
        for (DlgGrid* g : Grids(sv.get())) g->Init();
}

void DlgBg::PlayEnterAni() {
    for (const auto& sv : scrollViewArr) {
        auto* rect = dynamic_cast<engine::RectTransform*>(sv.get());
        if (!rect) continue;
        // A tween of zero length puts the scroll view at x 1000, where it stays until Deal brings
        // it back to x 0.
        engine::DOAnchorPosX(rect, 1000, 0);
        if (engine::Transform* content = rect->Find("Viewport/Content"))
            for (engine::Transform* cell : content->Children())
                if (!cell->gameObject()->GetComponent<DlgGrid>()) cell->gameObject()->AddComponent<DlgGrid>();
    }
    if (engine::RectTransform* rect = bgRect.get()) {
        rect->SetAnchoredPosition(aniAnchorPos);
        MonoUtility::WaitFrame(this, [this] {
            if (bgRect) engine::DOAnchorPos(bgRect.get(), initAnchorPos, 0.375f);
        });
    }
    // The manager runs the coroutine, not this component, so it can outlive the dialog; Deal
    // therefore holds a Ref and tests it again after waits.
    CoroutineManager::Instance()->ExecuteOnce(Deal(engine::Ref<DlgBg>(this)));
}

engine::Routine DlgBg::Deal(engine::Ref<DlgBg> self) {
    if (!self) co_return;
    std::vector<engine::Ref<engine::LayoutGroup>> groups;
    for (const auto& sv : self->scrollViewArr)
        if (sv)
            if (auto* g = sv->gameObject()->GetComponentInChildren<engine::LayoutGroup>(true)) groups.emplace_back(g);
    auto setGroups = [&groups](bool on) {
        for (const auto& g : groups)
            if (g) g->SetEnabled(on);
    };
    co_yield nullptr;
    setGroups(false);
    co_yield nullptr;
    // Laid out again with the new cells.
    setGroups(true);
    co_yield nullptr;
    if (!self) co_return;
    // Positions are recorded after the layout pass and before ReadyPlayAni; recorded later, x 2000
    // would become the resting place.
    self->InitGridArr();
    co_yield nullptr;
    if (!self) co_return;
    // With the groups off, no layout pass can pull the cells back while they are moved by hand.
    setGroups(false);
    for (const auto& sv : self->scrollViewArr)
        for (DlgGrid* g : self->Grids(sv.get())) g->ReadyPlayAni();
    co_yield engine::WaitForSeconds(0.125f);
    if (!self) co_return;
    for (const auto& sv : self->scrollViewArr)
        if (auto* rect = dynamic_cast<engine::RectTransform*>(sv.get()))
            rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
    // A copy, because the dialog and its array may be destroyed during the waits below.
    const auto views = self->scrollViewArr;
    for (const auto& sv : views) {
        if (!sv || !sv->gameObject()->activeSelf()) continue;
        int32_t dealt = 0;
        std::vector<engine::Ref<DlgGrid>> cells;
        for (DlgGrid* g : self ? self->Grids(sv.get()) : std::vector<DlgGrid*>{})
            if (g->gameObject()->activeSelf()) cells.emplace_back(g);
        for (const auto& cell : cells) {
            // The post-increment lets counts 0 to 6 through and stops at the eighth cell. A move
            // lasts 0.15 s but the next cell starts after 0.07 s, so neighbouring moves overlap.
            if (dealt++ == kDealtCells) break;
            if (cell) cell->PlayAni(0.15f);
            co_yield engine::WaitForSeconds(0.07f);
        }
    }
    // Every cell, dealt or not, is laid out in its place.
    setGroups(true);
}

void DlgBg::PlayExitAni(Action callBack) {
    engine::RectTransform* rect = bgRect.get();
    // With no rectangle there is nothing to slide, so the callback runs at once and the caller is
    // not left waiting.
    if (!rect) {
        if (callBack) callBack();
        return;
    }
    engine::DOAnchorPos(rect, aniAnchorPos, 0.25f).OnComplete([callBack] {
        if (callBack) callBack();
    });
}

// ---- the carousel ----

void UIAnimation::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("allInfos", allInfos);
    v("gaps", gaps);
    v("reduceSize", reduceSize);
}

void UIAnimation::Init(engine::RectTransform* mTemplate, engine::Transform* mParent) {
    itemTemplate = engine::Ref<engine::RectTransform>(mTemplate);
    itemParent = engine::Ref<engine::Transform>(mParent);
    allItems.clear();
    leftPos.clear();
    rightPos.clear();
    if (!mTemplate) return;
    const float templateWidth = mTemplate->rect().width;
    const int32_t count = static_cast<int32_t>(allInfos.size());
    for (int32_t k = 0; k < count; ++k) {
        engine::GameObject* go = engine::Instantiate(mTemplate->gameObject(), mParent);
        auto* item = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
        if (!item) continue;
        item->SetAnchorMin({0.5f, 0.5f});
        item->SetAnchorMax({0.5f, 0.5f});
        const float scale = 1 - reduceSize * static_cast<float>(k);
        item->SetLocalScale(glm::vec3(scale));
        const float w = item->rect().width;
        // The subtracted term makes up for the narrower items, so the visible gap stays the same.
        // With centred pivots, widths of 200, gaps 20 and reduceSize 0.1, item 1 sits at 1 * (220
        // - 10) = 210 and item 2 at 2 * (220 - 20) = 400; their scaled widths of 180 and 160 leave
        // 20 between neighbours.
        item->SetAnchoredPosition(
            {static_cast<float>(k) * (templateWidth + gaps - 0.5f * reduceSize * static_cast<float>(k) * w), 0});
        rightPos[k] = {item->position(), item->localScale()};
        allItems.emplace_back(item);
    }
    if (rightPos.empty()) return;
    const glm::vec3 first = rightPos[0].first;
    // Mirrored about the front item: with the first at world x 500, a place at 710 gets its left
    // twin at 290, with the same scale.
    for (const auto& [k, place] : rightPos) leftPos[k] = {2.0f * first - place.first, place.second};
}

void UIAnimation::Left() {
    if (currentItem >= static_cast<int32_t>(allItems.size()) - 1) return;
    ++currentItem;
    Slide();
}

void UIAnimation::Right() {
    if (currentItem <= 0) return;
    --currentItem;
    Slide();
}

void UIAnimation::Slide() {
    for (int32_t i = 0; i < static_cast<int32_t>(allItems.size()); ++i) {
        engine::Transform* item = allItems[static_cast<size_t>(i)].get();
        if (!item) continue;
        // With item 1 of four in front, item 0 goes to leftPos[1], item 1 to rightPos[0], and
        // items 2 and 3 to rightPos[1] and rightPos[2].
        const int32_t d = std::abs(i - currentItem);
        const auto& place = i < currentItem ? leftPos[d] : rightPos[d];
        engine::DOMove(item, place.first, 0.5f);
        engine::DOScale(item, place.second, 0.5f);
    }
}

}  // namespace game
