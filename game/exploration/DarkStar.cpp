/*
 * Runs a two-phase clock on top of the base star: every frame adds its time to one timer, which
 * both phases share, and reaching the current phase's length flips the phase. Init has to find the
 * data component first, since the clock stands still without it.
 */
#include "game/exploration/DarkStar.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER_CLASS(DarkStarData);
ENGINE_REGISTER_CLASS(DarkStar);

void DarkStarData::VisitFields(engine::Visitor& v) {
    BaseStarData::VisitFields(v);
    v("showTime", showTime);
    v("hideTime", hideTime);
}

void DarkStar::Init() {
    BaseStar::Init();
    darkStarData = dynamic_cast<DarkStarData*>(StarData.get());
    if (!darkStarData) engine::Log::Error("DarkStar: \"" + gameObject()->name() + "\" has no DarkStarData beside it");
}

void DarkStar::Update() {
    BaseStar::Update();
    CheckShowOrHide();
}

void DarkStar::CheckShowOrHide() {
    const DarkStarData* data = darkStarData.get();
    if (!data) return;
    timer += engine::Time::deltaTime();
    if (isShow && timer >= static_cast<float>(data->showTime)) {
        // Restarts from zero and drops the overshoot: with showTime 5, a phase noticed at 5.02 s
        // does not shorten the next one.
        timer = 0;
        isShow = false;
    } else if (!isShow && timer >= static_cast<float>(data->hideTime)) {
        timer = 0;
        isShow = true;
    }
}

}  // namespace game
