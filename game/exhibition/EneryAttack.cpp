#include "game/exhibition/EneryAttack.h"

#include "engine/core/ClassRegistry.h"
#include "game/exhibition/CollectionMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(AlienProHeader);
ENGINE_REGISTER_CLASS(EneryAttack);
ENGINE_REGISTER_CLASS(LittleMonster);

void AlienProHeader::Init(engine::Transform* pos, engine::Camera* camera) { BaseExhibitionHerder::Init(pos, camera); }
void AlienProHeader::SetVisible(bool visible) { BaseExhibitionHerder::SetVisible(visible); }
void AlienProHeader::UpdateFillImg(float) {}
void AlienProHeader::RefreshIcon(const std::string&) {}

glm::vec3 EneryAttack::mOriginPos() const { return CollectionMgr::Instance()->MonsterBornPos(); }
void EneryAttack::Init(std::shared_ptr<AlienEneryConfigData> cfg) { mCfg = std::move(cfg); }
void EneryAttack::Collection() {}
void EneryAttack::Update() {}
void EneryAttack::CollectionBegin() {}
void EneryAttack::BeHurt(float) {}
void EneryAttack::ShowDieEffect() {}
void EneryAttack::StopCollection() {}
void EneryAttack::CollectionEnd() {}
void EneryAttack::CollectionFail() {}
void EneryAttack::BackHome() {}
void EneryAttack::Clear() {}
engine::Routine EneryAttack::TimeClock(float, std::function<void()>) { co_return; }
void EneryAttack::PlayAni(const std::string&) {}
void EneryAttack::StandState() {}
void EneryAttack::ResetState() {}

void LittleMonster::Init(int32_t, MineralPoint*, glm::vec3) {}
void LittleMonster::StartMove() {}
void LittleMonster::DoMoveToTargetPos(glm::vec3, float, std::function<void()>) {}
void LittleMonster::StartBack() {}
void LittleMonster::SetChildLocalPos(glm::vec3) {}
void LittleMonster::KillMove() {}

}  // namespace game
