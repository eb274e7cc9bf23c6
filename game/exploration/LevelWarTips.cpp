/*
 * Keeps one arrow per unscanned star, plus one for the wormhole, on a frame inside the screen
 * border and turned toward its target. Events drive it: a batch of stars fetches the camera, takes
 * arrows from the pool and starts the per-frame placing, a scanned star gives its arrow back, and
 * a stopped level returns the rest. Init must come first, since it finds the template that the
 * pool's factory clones and binds the events.
 */
#include "game/exploration/LevelWarTips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelWarTips);
ENGINE_REGISTER_CLASS(LevelWarStarTip);

// Runs from the pool's factory in OnAddStarTip, so once per arrow made and not again when the
// arrow is reused.
void LevelWarStarTip::Init(LevelWarTips* owner) {
    if (engine::Transform* star = transform()->Find("Star")) starImg = star->gameObject()->GetComponent<engine::Image>();
    levelWarTips = owner;
}

// Recycle leaves the old star in place, so a reused arrow must pass through here before it is
// placed again.
void LevelWarStarTip::UpdateStar(BaseStar* baseStar) { Star = baseStar; }

void LevelWarTips::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("distanceRate", distanceRate);
}

void LevelWarTips::Init() {
    if (engine::Transform* t = transform()->Find("StarTip")) {
        starTipTemplate = t->gameObject();
        t->gameObject()->SetActive(false);
    }
    wormholeTip = transform()->Find("WormholeTip");
    if (engine::Transform* t = wormholeTip.get()) t->gameObject()->SetActive(false);
    // A second Init looks up the children again but neither binds the handlers twice nor repeats
    // the catch-up below.
    if (mBound) return;
    EventManager* em = EventManager::Instance();
    em->AddEvent(LevelEventKey::AddStarTips, this, &LevelWarTips::OnAddStarTip);
    em->AddEvent(LevelEventKey::StarExplored, this, &LevelWarTips::OnStarExplored);
    em->AddEvent(LevelEventKey::StopLevel, this, &LevelWarTips::OnStopLevel);
    em->AddEvent(LevelEventKey::AppearWormhole, this, &LevelWarTips::OnAppearWormhole);
    mBound = true;
    // The HUD's template may arrive after the run has announced its stars
    // (its first showing loads it): point at the stars still to scan.
    Level* level = LevelManager::Instance()->CurLevel.get();
    if (!level || !level->IsStart) return;
    std::vector<BaseStar*> stars;
    for (const auto& star : level->StarArr)
        if (star && !star->IsExploringSuccess) stars.push_back(star.get());
    OnAddStarTip(stars);
}

// Mirrors the bindings of Init: an event added there needs its removal here, with the same key and
// method.
void LevelWarTips::OnDestroy() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(LevelEventKey::AddStarTips, this, &LevelWarTips::OnAddStarTip);
    em->DelEvent(LevelEventKey::StarExplored, this, &LevelWarTips::OnStarExplored);
    em->DelEvent(LevelEventKey::StopLevel, this, &LevelWarTips::OnStopLevel);
    em->DelEvent(LevelEventKey::AppearWormhole, this, &LevelWarTips::OnAppearWormhole);
}

// Leaves starTipList alone; the callers drop the entry themselves.
void LevelWarTips::Recycle(LevelWarStarTip* tip) {
    if (!tip) return;
    // Out of sight now; the pool parks it on its next step.
    tip->gameObject()->SetActive(false);
    PoolManager::Instance()->PushItem(PoolSign, tip->gameObject());
}

void LevelWarTips::OnAddStarTip(std::vector<BaseStar*> stars) {
    levelCamera = engine::Camera::main();
    // Arrows left from a run that ended without its stop go back to the pool
    // rather than hang under the HUD for good.
    RecycleAllTips();
    // The factory holds a Ref instead of the bare pointer, so it can tell when this object is gone
    // and then makes nothing.
    engine::Ref<LevelWarTips> self(this);
    for (BaseStar* star : stars) {
        engine::GameObject* go = PoolManager::Instance()->GetItem(PoolSign, [self]() -> engine::GameObject* {
            LevelWarTips* owner = self.get();
            engine::GameObject* model = owner ? owner->starTipTemplate.get() : nullptr;
            if (!model) return nullptr;
            engine::GameObject* made = engine::Instantiate(model, owner->transform());
            if (made)
                if (auto* tip = made->GetComponent<LevelWarStarTip>()) tip->Init(owner);
            return made;
        });
        if (!go) continue;
        // A reused arrow was switched off by Recycle and may hang elsewhere, so it is shown and
        // put under this transform again.
        go->SetActive(true);
        go->transform()->SetParent(transform(), false);
        LevelWarStarTip* tip = go->GetComponent<LevelWarStarTip>();
        if (!tip) continue;
        tip->UpdateStar(star);
        starTipList.emplace_back(tip);
    }
    // Set even for an empty batch, because Update places the wormhole arrow behind the same flag.
    isStartUpdateTips = true;
}

void LevelWarTips::Update() {
    if (!isStartUpdateTips) return;
    for (const auto& ref : starTipList) {
        LevelWarStarTip* tip = ref.get();
        BaseStar* star = tip ? tip->Star.get() : nullptr;
        if (tip && star) UpdateTipPosRot(tip->transform(), star->transform());
    }
    if (isShowWormholeTip)
        if (engine::Transform* tip = wormholeTip.get(); tip && wormhole) UpdateTipPosRot(tip, wormhole.get());
}

void LevelWarTips::UpdateTipPosRot(engine::Transform* tip, engine::Transform* go) {
    engine::Camera* cam = levelCamera.get();
    if (!tip || !go || !cam) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const glm::vec3 s = cam->WorldToScreenPoint(go->position());
    // A target on the screen, its edges included, needs no arrow. This is checked each frame, so
    // the arrow returns once the target leaves the view.
    if (s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) {
        tip->gameObject()->SetActive(false);
        return;
    }
    tip->gameObject()->SetActive(true);
    const glm::vec2 d(s.x - w / 2, s.y - h / 2);
    const float r = distanceRate;
    // Only y carries the canvas factor (a canvas 750 units wide).
    const float canvas = 750 / w;
    float x = 0, y = 0;
    // The larger offset from the centre picks the edge, and the other axis slides along it. On a
    // 750 x 1500 screen with rate 0.8, an offset of (100, 900) gives x = 0.8 * 100 = 80 and y =
    // 0.8 * 1500 * 0.5 = 600. The clamp stops the sliding axis at the corner when the target lies
    // beyond that side too.
    if (std::fabs(d.y) > std::fabs(d.x)) {
        x = r * std::clamp(d.x / (w / 2), -1.0f, 1.0f) * w / 2;
        y = r * h * canvas * (d.y < 0 ? -0.5f : 0.5f);
    } else {
        x = r * (d.x < 0 ? -w : w) * 0.5f;
        y = std::clamp(d.y / (h / 2), -1.0f, 1.0f) * r * h * canvas * 0.5f;
    }
    tip->SetLocalPosition({x, y, 0});
    // Its up side points at the target.
    tip->SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(-d.x, d.y))});
}

void LevelWarTips::OnStarExplored(BaseStar* baseStar) {
    // Walking backwards, it.base() is the element after the current one, so next(it).base() is the
    // current one: at index 1 of 3 they give 2 and 1. The erase invalidates the iterators, hence
    // the return right after it.
    for (auto it = starTipList.rbegin(); it != starTipList.rend(); ++it) {
        LevelWarStarTip* tip = it->get();
        if (!tip || tip->Star.get() != baseStar) continue;
        Recycle(tip);
        starTipList.erase(std::next(it).base());
        return;
    }
}

void LevelWarTips::RecycleAllTips() {
    for (auto it = starTipList.rbegin(); it != starTipList.rend(); ++it) Recycle(it->get());
    starTipList.clear();
}

// The event bindings stay, so the next batch of stars starts the arrows again.
void LevelWarTips::OnStopLevel() {
    RecycleAllTips();
    isStartUpdateTips = false;
    isShowWormholeTip = false;
}

// Only remembers the target. Update places the arrow, and that needs the flag and the camera set
// by OnAddStarTip.
void LevelWarTips::OnAppearWormhole(engine::Transform* hole) {
    wormhole = hole;
    isShowWormholeTip = true;
}

}  // namespace game
