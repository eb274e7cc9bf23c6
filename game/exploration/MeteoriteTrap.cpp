/*
 * Tumbles a meteorite and, on the ship's first contact, cuts the ship's speed and breaks the rock.
 * Break is static and works on any Behaviour, which lets MeteoriteMine end the same way; it has no
 * guard of its own against a second call, so callers must make sure it runs once per rock.
 */
#include "game/exploration/MeteoriteTrap.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Tool.h"
#include "game/exploration/RiskShipManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MeteoriteTrap);

void MeteoriteTrap::VisitFields(engine::Visitor& v) {
    BaseTrap::VisitFields(v);
    v("reduceSpeed", reduceSpeed);
    v("randomRot", randomRot);
}

glm::vec3 MeteoriteTrap::RandomRot() {
    // One draw sets the ceiling for all three axes: with r = 0.3, each axis gets between 0 and
    // 0.3.
    const float r = engine::Random::Range(0.2f, 0.4f);
    const float x = engine::Random::Range(0.0f, r);
    const float y = engine::Random::Range(0.0f, r);
    return {x, y, engine::Random::Range(0.0f, r)};
}

engine::GameObject* MeteoriteTrap::Break(engine::Behaviour& meteorite, engine::Animator* animator) {
    if (animator) {
        animator->SetSpeed(2);
        animator->Play("die");
    }
    SoundManager::Instance()->Play("StoneBroke");
    // The object remains until the clip ends, so its collider goes off now to keep the dying rock
    // from being hit.
    if (auto* collider = meteorite.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    // The factory answers null if the template cannot be loaded, hence the tests of effect below;
    // the meteorite is destroyed on time even without a burst.
    engine::GameObject* effect = PoolManager::Instance()->GetItem(BombEffectSign, []() -> engine::GameObject* {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(BombEffectPath);
        if (!asset || !asset->prefab) {
            engine::Log::Error(std::string("MeteoriteTrap: the burst template \"") + BombEffectPath +
                               "\" cannot be loaded");
            return nullptr;
        }
        return engine::Instantiate(*asset->prefab);
    });
    if (effect) effect->transform()->SetPosition(meteorite.transform()->position());
    // One length delays both the burst's return to the pool and the meteorite's destruction, so
    // the two leave together.
    const float length = Tool::GetAniClipLength(animator, "die");
    if (effect) PoolManager::Instance()->PushItem(BombEffectSign, effect, length);
    engine::Object::Destroy(meteorite.gameObject(), length);
    return effect;
}

void MeteoriteTrap::Init() {
    animator = GetComponent<engine::Animator>();
    randomRot = RandomRot();
    transform()->SetLocalScale(glm::vec3(engine::Random::Range(0.5f, 2.0f)));
}

void MeteoriteTrap::Update() { transform()->Rotate(randomRot); }

void MeteoriteTrap::OnCollisionEnter(const engine::Collision& collision) {
    if (mBroken || !collision.collider || !collision.collider->gameObject()->CompareTag("Ship")) return;
    // The factor passed is the share of speed kept: a reduceSpeed of 0.3 gives 0.7.
    RiskShipManager::Instance()->UpdateShipSpeed(1 - reduceSpeed);
    Die();
}

void MeteoriteTrap::Die() {
    if (mBroken) return;
    mBroken = true;
    // The burst belongs to the pool, so after its return this Ref may point at an object another
    // meteorite is using.
    bombEffect = Break(*this, animator.get());
}

void MeteoriteTrap::DestroySelf(float delay) { engine::Object::Destroy(gameObject(), delay); }

}  // namespace game
