/*
 * Runs a rock that can be shot, from its random size and spin to its break-up. Hurt drains the
 * blood in the property record, and the hit that brings it to zero or below drops the pickups,
 * removes the blood bar and calls Die. Die takes the rock out of ShipAttack and leaves the
 * animation, burst and delayed destruction to MeteoriteTrap::Break.
 */
#include "game/exploration/MeteoriteMine.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/core/SoundManager.h"
#include "game/exploration/CameraFollow.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/MetalMine.h"
#include "game/exploration/MeteoriteTrap.h"
#include "game/exploration/ShipAttack.h"
#include "game/ui/BloodCanvas.h"

namespace game {

ENGINE_REGISTER_CLASS(MeteoriteMine);

void MeteoriteMine::VisitFields(engine::Visitor& v) {
    BaseShipAttackObj::VisitFields(v);
    v("metalArr", metalArr);
    v("randomRot", randomRot);
}

void MeteoriteMine::Init() {
    BaseShipAttackObj::Init();
    animator = GetComponent<engine::Animator>();
    randomRot = MeteoriteTrap::RandomRot();
    transform()->SetLocalScale(glm::vec3(engine::Random::Range(1.0f, 2.5f)));
    // This animator sits on a child and is separate from the root's, which Die passes to Break.
    if (engine::Transform* body = transform()->Find("yunshikuang")) flicker = body->gameObject()->GetComponent<engine::Animator>();
}

void MeteoriteMine::Update() {
    BaseShipAttackObj::Update();
    transform()->Rotate(randomRot);
}

void MeteoriteMine::Hurt(int32_t attack) {
    BaseShipAttackObj::Hurt(attack);
    MonsterProprety* p = proprety.get();
    // Blood at or below zero means the rock is already broken. It stays in the scene while its
    // clip plays, and without this test a late hit would drop the pickups again.
    if (!p || p->blood <= 0) return;
    SoundManager::Instance()->Play("StoneHit");
    // With 30 blood and hits of 20, the first leaves 10 and returns below; the second leaves -10
    // and breaks the rock.
    p->blood -= attack;
    ShowBlood();
    if (p->blood > 0) return;
    OverAllDeBuff();
    if (CameraFollow* camera = LevelManager::Instance()->CameraFollow.get()) camera->Shake();
    CreatSomeMetalMine();
    if (BloodCanvas* bar = bloodCanvas.get()) engine::Object::Destroy(bar->gameObject());
    Die();
}

glm::vec3 MeteoriteMine::GetRandomPos() const {
    // The circle's second coordinate becomes z: a draw of (0.5, -0.2) lands 10 units along x and
    // -4 along z, at the rock's own height.
    const glm::vec2 offset = engine::Random::insideUnitCircle() * 20.0f;
    return transform()->position() + glm::vec3(offset.x, 0, offset.y);
}

void MeteoriteMine::CreatSomeMetalMine() {
    if (metalArr.empty()) return;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(MetalMine::Path);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("MeteoriteMine: the ore template \"") + MetalMine::Path + "\" cannot be loaded");
        return;
    }
    // Without a running level the ore lies at the scene root, still to be taken.
    Level* level = LevelManager::Instance()->CurLevel.get();
    // A list of {5, 8} makes two pickups, worth 5 and 8. One that cannot be instantiated is
    // skipped and the rest still drop.
    for (int32_t count : metalArr) {
        engine::GameObject* go = engine::Instantiate(*asset->prefab, level ? level->transform() : nullptr);
        if (!go) continue;
        go->transform()->SetPosition(GetRandomPos());
        go->transform()->SetLocalScale({1, 1, 1});
        if (auto* ore = go->GetComponent<MetalMine>()) ore->metalCount = count;
    }
}

void MeteoriteMine::Die() {
    // The rock leaves ShipAttack at once, because Break only schedules its destruction and the
    // object outlives this call.
    if (ShipAttack* a = shipAttack.get()) a->RemoveObj(transform());
    bombEffect = MeteoriteTrap::Break(*this, animator.get());
}

void MeteoriteMine::DestroySelf(float delay) { engine::Object::Destroy(gameObject(), delay); }

}  // namespace game
