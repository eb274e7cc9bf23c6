#include "game/exhibition/CollectionAirship.h"

#include "engine/core/ClassRegistry.h"
#include "game/exhibition/CollectionMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectionProHeader);
ENGINE_REGISTER_CLASS(CollectionAirship);

void CollectionProHeader::Init(engine::Transform* pos, engine::Camera* camera) { BaseExhibitionHerder::Init(pos, camera); }
void CollectionProHeader::SetVisible(bool visible) { BaseExhibitionHerder::SetVisible(visible); }
void CollectionProHeader::UpdateFillImg(float) {}
void CollectionProHeader::RefreshIcon(const std::string&) {}

std::shared_ptr<AirshipConfigData> CollectionAirship::mCfg() const { return CollectionMgr::Instance()->mNowAirshipCfg(); }
void CollectionAirship::Init() {}
void CollectionAirship::OnComplete() {}
void CollectionAirship::Collection() {}
void CollectionAirship::Update() {}
void CollectionAirship::CollectionBegin() {}
void CollectionAirship::CollectionEnd() {}
void CollectionAirship::CollectionComplete() {}
engine::Routine CollectionAirship::StartPass() { co_return; }
void CollectionAirship::PassDamiond() {}
void CollectionAirship::StopCollection() {}
void CollectionAirship::Reset() {}
void CollectionAirship::Clear() {}

}  // namespace game
