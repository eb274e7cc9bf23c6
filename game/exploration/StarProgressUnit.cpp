/*
 * Gathers scan time on one segment and, once there is enough, swaps the empty look for the full
 * one, pulses it and then reports to the star. Init gives the segment its star and its time,
 * Exploring adds time until OnExplored runs, and ClearProgress makes the segment scannable again.
 * The second class works apart from the first and turns a progress fraction into the six steps of
 * a bar.
 */
#include "game/exploration/StarProgressUnit.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/SoundManager.h"
#include "game/exploration/BaseStar.h"

namespace game {

ENGINE_REGISTER_CLASS(StarProgressUnit);
ENGINE_REGISTER_CLASS(StarProgress);

namespace {

// Pulses to 1.5 times its size and back, 0.2 s each way, then `done`.
void Pulse(engine::GameObject* go, std::function<void()> done) {
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::DOScale(go->transform(), 1.5f, 0.2f));
    seq.Append(engine::DOScale(go->transform(), 1.0f, 0.2f));
    if (done) seq.OnComplete(std::move(done));
}

}  // namespace

void StarProgressUnit::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("fillGo", fillGo);
}

engine::GameObject* StarProgressUnit::EmptyLook() const {
    engine::Transform* parent = transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void StarProgressUnit::Init(BaseStar* star) {
    baseStar = star;
    // A star without data gives 0 seconds, so the first Exploring call at a speed of 0 or more
    // fills the segment.
    totalTime = star && star->StarData ? star->StarData->exploreTime : 0;
    if (engine::GameObject* fill = fillGo.get()) fill->SetActive(false);
}

void StarProgressUnit::Exploring(float exploreSpeed) {
    if (isExploreSuccess) return;
    // Speed scales the time gained: with totalTime 3 and speed 1.5 the segment is full after 2
    // seconds of steps.
    curTime += BaseStar::StepTime() * exploreSpeed;
    if (curTime >= totalTime) OnExplored();
}

void StarProgressUnit::OnExplored() {
    SoundManager::Instance()->Play("ScanProgress");
    // Set before the pulse starts, so Exploring calls during its 0.4 s add no time and cause no
    // second report.
    isExploreSuccess = true;
    if (engine::GameObject* fill = fillGo.get()) fill->SetActive(true);
    // The fill may be the parent object itself; hiding it then would undo the line above.
    if (engine::GameObject* empty = EmptyLook(); empty && empty != (fillGo ? fillGo.get() : nullptr)) empty->SetActive(false);
    // The report runs when the pulse ends, so it checks the unit and its star again at that
    // moment.
    engine::Ref<StarProgressUnit> self(this);
    auto report = [self] {
        StarProgressUnit* unit = self.get();
        if (unit && unit->baseStar) unit->baseStar->OnProgressUnitExplored(unit);
    };
    if (engine::GameObject* fill = fillGo.get())
        Pulse(fill, report);
    else
        report();
}

void StarProgressUnit::ClearProgress() {
    isExploreSuccess = false;
    curTime = 0;
    if (engine::GameObject* fill = fillGo.get()) fill->SetActive(false);
    if (engine::GameObject* empty = EmptyLook()) empty->SetActive(true);
}

void StarProgressUnit::OnStarExploredSuccess() {
    if (engine::GameObject* fill = fillGo.get()) fill->SetActive(false);
    gameObject()->SetActive(false);
}

void StarProgress::Init() {
    SetGoArr();
    HideAllFillGo();
}

void StarProgress::SetGoArr() {
    fillGoArr = {};
    unFillGoArr = {};
    engine::Transform* fill = transform()->Find("Fill");
    engine::Transform* unFill = transform()->Find("UnFill");
    if (!fill) return;
    // Full and empty looks are paired by child index. Slots without a child stay empty, and the
    // code that uses them skips those.
    for (int32_t i = 0; i < fill->childCount() && i < 6; ++i) {
        fillGoArr[static_cast<size_t>(i)] = fill->GetChild(i)->gameObject();
        if (unFill && i < unFill->childCount()) unFillGoArr[static_cast<size_t>(i)] = unFill->GetChild(i)->gameObject();
    }
}

void StarProgress::HideAllFillGo() {
    for (const auto& go : fillGoArr)
        if (engine::GameObject* g = go.get()) g->SetActive(false);
}

void StarProgress::UpdateProgress(float progress) {
    // With fillIdx 2 the next step needs 3/6, so 0.5 passes and 0.49 does not. After six steps it
    // would need 7/6, which progress up to 1 never reaches.
    if (progress < static_cast<float>(fillIdx + 1) / 6) return;
    if (fillIdx < 6) {
        SoundManager::Instance()->Play("ScanProgress");
        const auto i = static_cast<size_t>(fillIdx);
        if (engine::GameObject* un = unFillGoArr[i].get()) un->SetActive(false);
        if (engine::GameObject* fill = fillGoArr[i].get()) {
            fill->SetActive(true);
            Pulse(fill, nullptr);
        }
    }
    fillIdx += 1;
}

}  // namespace game
