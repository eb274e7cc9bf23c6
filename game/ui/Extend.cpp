/*
 * Runs the staged opening and closing of a dialog as coroutines. Opening shrinks the collected
 * widgets to nothing, flashes a pooled light, unfolds the backgrounds, grows the plain widgets,
 * blinks them and brings in the buttons last. Closing switches the widgets off, folds the
 * backgrounds, flashes the light and then restores the widgets' active flags before the dialog
 * itself is hidden. Objects are held as Refs and tested again after a wait, because the dialog may
 * be destroyed in between.
 */
#include "game/ui/Extend.h"

#include <array>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/PoolManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr float kStep = 0.2f;

using TransformRef = engine::Ref<engine::Transform>;

// Every active descendant in hierarchy order, `ui` and "BlackBg" objects left
// out (their own children are walked).
void CollectActive(engine::Transform* t, std::vector<TransformRef>& out, bool self) {
    // An inactive object ends the walk, so its whole subtree is left out. CloseAni relies on this:
    // it switches back on just what it collected, and widgets hidden beforehand stay hidden.
    if (!t->gameObject()->activeSelf()) return;
    if (!self && t->gameObject()->name() != "BlackBg") out.emplace_back(t);
    for (engine::Transform* c : t->Children()) CollectActive(c, out, false);
}

bool HasButton(engine::Transform* t) { return t->gameObject()->GetComponent<engine::Button>() != nullptr; }

std::array<TransformRef, 3> Backgrounds(engine::Transform* ui) {
    return {TransformRef(ui->Find("Bg")), TransformRef(ui->Find("Bg1")), TransformRef(ui->Find("Bg2"))};
}

void ReturnLight(engine::GameObject* light) {
    if (light) PoolManager::Instance()->PushItem(Extend::LightSign, light);
}

}  // namespace

engine::GameObject* Extend::TakeLight(engine::Transform* bg) {
    engine::GameObject* light = PoolManager::Instance()->GetItem(LightSign, []() -> engine::GameObject* {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(LightPath);
        if (!asset || !asset->prefab) {
            engine::Log::Error(std::string("Extend: the light template \"") + LightPath + "\" is missing");
            return nullptr;
        }
        return engine::Instantiate(*asset->prefab);
    });
    if (!light) return nullptr;
    engine::Transform* t = light->transform();
    // The background is the parent for a moment only: local zero puts the light on its origin, and
    // the later move to the UI root is made with the world place kept.
    if (bg) {
        t->SetParent(bg, false);
        t->SetLocalPosition(glm::vec3(0));
    }
    t->SetLocalScale(glm::vec3(0));
    if (UIManager::HasInstance()) t->SetParent(UIManager::Instance()->transform(), true);
    t->SetAsLastSibling();
    return light;
}

engine::Routine Extend::OpenAni(engine::Transform* uiTrans, Action callBack) {
    TransformRef ui(uiTrans);
    if (!ui) co_return;
    // Must come before CollectActive, which collects nothing from an inactive root.
    ui->gameObject()->SetActive(true);
    ui->SetLocalScale(glm::vec3(1));
    engine::Ref<engine::GameObject> light(TakeLight(ui->Find("Bg")));

    std::vector<TransformRef> widgets;
    CollectActive(ui.get(), widgets, true);
    std::vector<engine::Ref<engine::Animator>> held;
    for (const auto& w : widgets) {
        // The earlier scale is not stored; the later stages bring these objects to scale 1,
        // whatever they had before.
        w->SetLocalScale(glm::vec3(0));
        auto* animator = w->gameObject()->GetComponent<engine::Animator>();
        if (animator && HasButton(w.get())) {
            // A button's animator stays off until the last stage is over, so it cannot write to
            // the scale during the tweens.
            animator->SetEnabled(false);
            held.emplace_back(animator);
        }
    }
    if (light) engine::DOScale(light->transform(), 1.0f, kStep);
    co_yield engine::WaitForSeconds(kStep);

    if (light) engine::DOScale(light->transform(), 0.0f, kStep);
    bool unfolded = false;
    if (ui) {
        for (const auto& bg : Backgrounds(ui.get())) {
            if (!bg) continue;
            unfolded = true;
            bg->SetLocalScale({1, 0, 1});
            engine::DOScale(bg.get(), 1.0f, kStep);
            // Taken out so that the later stages neither scale nor blink a background.
            std::erase(widgets, bg);
        }
    }
    if (unfolded) co_yield engine::WaitForSeconds(kStep);

    std::vector<TransformRef> buttons;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!*it) continue;
        // Buttons wait for their own stage. A child of a button already grows here but stays
        // unseen, because its parent is still at scale 0.
        if (HasButton(it->get())) buttons.push_back(*it);
        else engine::DOScale(it->get(), 1.0f, kStep);
    }
    std::erase_if(widgets, [](const TransformRef& w) { return !w || HasButton(w.get()); });
    co_yield engine::WaitForSeconds(kStep);

    // A blink of every graphic.
    struct Faded {
        engine::Ref<engine::Graphic> graphic;
        // The graphic's own alpha before the blink, so one at 0.6 returns to 0.6 and not to 1.
        float alpha;
    };
    std::vector<Faded> faded;
    for (const auto& w : widgets) {
        if (!w) continue;
        if (auto* image = w->gameObject()->GetComponent<engine::Image>()) faded.push_back({engine::Ref<engine::Graphic>(image), image->color().a});
        if (auto* text = w->gameObject()->GetComponent<engine::Text>()) faded.push_back({engine::Ref<engine::Graphic>(text), text->color().a});
    }
    for (const auto& f : faded)
        if (f.graphic) engine::DOFade(f.graphic.get(), 0.0f, kStep / 6);
    co_yield engine::WaitForSeconds(kStep / 6);
    for (const auto& f : faded)
        if (f.graphic) engine::DOFade(f.graphic.get(), f.alpha, kStep / 6);
    co_yield engine::WaitForSeconds(kStep / 6);

    for (const auto& b : buttons)
        if (b) engine::DOScale(b.get(), 1.0f, kStep);
    co_yield engine::WaitForSeconds(kStep);

    for (const auto& a : held)
        if (a) a->SetEnabled(true);
    ReturnLight(light.get());
    // Called even if the dialog was destroyed during the waits.
    if (callBack) callBack();
}

engine::Routine Extend::CloseAni(engine::Transform* uiTrans, Action callBack) {
    TransformRef ui(uiTrans);
    if (!ui) co_return;
    const auto backgrounds = Backgrounds(ui.get());
    std::vector<TransformRef> widgets;
    CollectActive(ui.get(), widgets, true);
    // The backgrounds stay active, since they still have to fold.
    std::erase_if(widgets, [&](const TransformRef& w) {
        for (const auto& bg : backgrounds)
            if (bg && bg == w) return true;
        return false;
    });
    for (const auto& w : widgets) w->gameObject()->SetActive(false);

    bool folding = false;
    for (const auto& bg : backgrounds) {
        if (!bg) continue;
        folding = true;
        engine::DOScale(bg.get(), glm::vec3(1, 0, 1), kStep);
    }
    if (folding) co_yield engine::WaitForSeconds(kStep);

    engine::Ref<engine::GameObject> light(TakeLight(ui ? ui->Find("Bg") : nullptr));
    if (light) engine::DOScale(light->transform(), 1.0f, kStep);
    co_yield engine::WaitForSeconds(kStep);

    ReturnLight(light.get());
    // Switched on again before the dialog is hidden, because the next OpenAni collects active
    // objects only.
    for (const auto& w : widgets)
        if (w) w->gameObject()->SetActive(true);
    if (callBack) callBack();
    // The callback may have destroyed the dialog, so the Ref is tested once more.
    if (ui) ui->gameObject()->SetActive(false);
}

}  // namespace game
