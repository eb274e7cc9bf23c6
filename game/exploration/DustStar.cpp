/*
 * Exposes the fog phases to the field visitor and links the star to them: Init runs the base
 * setup, then narrows StarData to the dust type and logs an error if that fails. Update adds only
 * an empty hook to the base update.
 */
#include "game/exploration/DustStar.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

ENGINE_REGISTER_CLASS(DustStarData);
ENGINE_REGISTER_CLASS(DustStar);

void DustStarFogData::VisitFields(engine::Visitor& v) {
    v("progress", progress);
    v("fogContinueTime", fogContinueTime);
}

void DustStarData::VisitFields(engine::Visitor& v) {
    BaseStarData::VisitFields(v);
    v("fogDataArr", fogDataArr);
}

void DustStar::Init() {
    BaseStar::Init();
    dustStarData = dynamic_cast<DustStarData*>(StarData.get());
    if (!dustStarData) engine::Log::Error("DustStar: \"" + gameObject()->name() + "\" has no DustStarData beside it");
}

void DustStar::Update() {
    BaseStar::Update();
    CheckCreatFog();
}

}  // namespace game
