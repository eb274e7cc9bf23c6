/*
 * Aims a turret at the current alien, fires pooled bullets at it in a timed loop and plays the
 * muzzle and hit effects. StartAttack starts the loop, which looks up target, damage and interval
 * afresh for each shot and ends by itself when the target no longer qualifies; StopAttack ends it
 * early and turns the turret back to rest. Init has to come first, because it sets the Id by which
 * damage and rate are found.
 */
#include "game/exhibition/BatteryAttact.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/VesionControl.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/EneryAttack.h"
#include "game/exhibition/EneryBullet.h"

namespace game {

ENGINE_REGISTER_CLASS(BatteryAttact);

namespace {
// The particle system is expected on the first child, not on the effect's root; an object without
// one is left alone.
void PlayFirstChildParticles(engine::GameObject* go) {
    engine::Transform* t = go ? go->transform() : nullptr;
    if (!t || t->childCount() < 1) return;
    if (auto* ps = t->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>()) ps->Play();
}
}  // namespace

void BatteryAttact::Init(int32_t id) {
    // The first id wins: later calls return here and cannot turn this into another turret.
    if (IsInit) return;
    IsInit = true;
    shootPos = engine::Ref<engine::Transform>(transform()->Find("ShootPos"));
    engine::Transform* barrel = transform()->Find("Barrel");
    ani = engine::Ref<engine::Animator>(barrel ? barrel->gameObject()->GetComponent<engine::Animator>() : nullptr);
    Id = id;
    // Must follow the assignment of Id, which timeIntervl uses to look up the rate.
    tempTime = timeIntervl();
}

void BatteryAttact::Start() { InitPos(); }

void BatteryAttact::InitPos() {
    // An earlier rest turn is stopped first, so two tweens never drive the same rotation.
    if (mRest && mRest.IsActive()) mRest.Kill();
    mRest = engine::DORotate(transform(), {0, 90, 0}, 0.5f).SetOwner(this);
}

EneryAttack* BatteryAttact::mTargetEnery() const {
    return CollectionMgr::HasInstance() ? CollectionMgr::Instance()->alienEnery.get() : nullptr;
}

float BatteryAttact::timeIntervl() const {
    // While this switch is set, all turrets share one fixed interval. Otherwise the turret's rate
    // is used as the seconds between shots, so a larger value fires more slowly.
    if (VesionControl::Instance()->MaterialBagkey) return BatteryAttactMgr::kVersionInterval;
    return static_cast<float>(BatteryAttactMgr::Instance()->TurretRate(Id));
}

void BatteryAttact::StartAttack() {
    hintInex = 0;
    // Restarting replaces the running loop; two loops at once would double the rate of fire.
    if (mLoop.IsRunning()) StopCoroutine(mLoop);
    // Set before the routine starts, because the routine clears it when there is no target.
    // Setting it afterwards could overwrite that.
    mFiring = true;
    mLoop = StartCoroutine(StartAttarckEnery());
}

engine::Routine BatteryAttact::StartAttarckEnery() {
    if (!mTargetEnery()) {
        mFiring = false;
        co_return;
    }
    while (true) {
        // The target is fetched again after every wait, since it may have died or been replaced in
        // the meantime.
        EneryAttack* enery = mTargetEnery();
        if (!enery || enery->totalHp <= 0 || !enery->mIsCollection) break;
        engine::Log::Info("开始打击怪物~~~");
        AtackEnery(enery, static_cast<float>(BatteryAttactMgr::Instance()->TurretHurt(Id)));
        // An interval of 0 would fire every frame: at least one frame passes.
        const float wait = timeIntervl();
        if (wait > 0) co_yield engine::WaitForSeconds(wait);
        else co_yield nullptr;
    }
    // Ending here leaves the turret pointing where it last fired; StopAttack is what turns it
    // back.
    mFiring = false;
}

void BatteryAttact::StopAttack() {
    if (mLoop.IsRunning()) StopCoroutine(mLoop);
    mLoop = {};
    mFiring = false;
    InitPos();
}

glm::vec3 BatteryAttact::GetSymmetryPoint(const glm::vec3& point) const {
    // Mirrors a point through the turret: from (10, 0, 0), a target at (13, 0, 4) becomes (7, 0,
    // -4). Looking at the mirrored point turns the model's back to the target.
    return 2.0f * transform()->position() - point;
}

void BatteryAttact::AtackEnery(EneryAttack* enery, float beHurt) {
    if (!enery) return;
    // A rest turn still running would pull the turret away from its aim over the next frames.
    if (mRest && mRest.IsActive()) mRest.Kill();
    // The barrel points along the model's back: its front faces away.
    transform()->LookAt(GetSymmetryPoint(enery->transform()->position() + offectY));
    const glm::vec3 end = enery->transform()->position() + offectY;
    ShotBullet(transform()->position(), end, beHurt);
    ++hintInex;
    // Only the first three shots after StartAttack are heard; hintInex goes back to 0 there.
    if (hintInex <= 3) SoundManager::Instance()->Play("Battle_2");
}

engine::GameObject* BatteryAttact::CreatBullet() {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(EneryBullet::TemplatePath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("BatteryAttact: the template \"") + EneryBullet::TemplatePath + "\" is missing");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*asset->prefab, transform());
    InitBulletPos(go);
    return go;
}

void BatteryAttact::InitBulletPos(engine::GameObject* bullet) {
    if (engine::Transform* muzzle = shootPos.get()) bullet->transform()->SetPosition(muzzle->position());
    // The turret's front faces away from the target, so a half turn relative to it points the
    // bullet along the barrel.
    bullet->transform()->SetLocalEulerAngles({0, 180, 0});
}

void BatteryAttact::ShotBullet(const glm::vec3& /*start*/, const glm::vec3& end, float beHurt) {
    engine::GameObject* bullet = PoolManager::Instance()->GetItem(EneryBullet::PoolKey, [this] { return CreatBullet(); });
    if (!bullet) return;
    bullet->SetActive(true);
    // In flight it keeps its own heading, whatever the gun turns to next.
    if (bullet->transform()->parent()) bullet->transform()->SetParent(nullptr, true);
    // The flight starts at the muzzle, or at the turret itself when there is no ShootPos.
    engine::Transform* muzzle = shootPos.get() ? shootPos.get() : transform();
    // One muzzle effect is created on the first shot and replayed for later ones.
    if (!effectShot) effectShot = engine::Ref<engine::GameObject>(Effect(EffectType::Shot));
    if (engine::GameObject* fx = effectShot.get()) {
        fx->transform()->SetLocalPosition(muzzle->localPosition());
        fx->transform()->SetLocalRotation(muzzle->localRotation());
        fx->transform()->LookAt(GetSymmetryPoint(end));
        PlayFirstChildParticles(fx);
    }
    auto* eb = bullet->GetComponent<EneryBullet>();
    if (!eb) eb = bullet->AddComponent<EneryBullet>();
    EneryBulletData data;
    data.pos = muzzle->position();
    data.lookPos = data.mTargetPos = end;
    data.speed = 100;
    data.harm = beHurt;
    // The bullet is detached from the turret and may outlive it. The callback therefore holds a
    // Ref, which yields null once the turret is destroyed, rather than a bare `this`.
    engine::Ref<BatteryAttact> self(this);
    data.mshootCallBack = [self] {
        if (BatteryAttact* gun = self.get()) gun->MshootCallBack();
    };
    eb->Launch(std::move(data));
}

void BatteryAttact::MshootCallBack() {
    if (!effectHint) effectHint = engine::Ref<engine::GameObject>(Effect(EffectType::hit));
    EneryAttack* enery = mTargetEnery();
    engine::GameObject* fx = effectHint.get();
    // A target that is gone or already dead gets no hit effect. Otherwise the effect appears where
    // the target is now, not at the point aimed at when firing.
    if (!fx || !enery || enery->totalHp <= 0) return;
    fx->transform()->SetPosition(enery->transform()->position() + offectY);
    fx->transform()->SetLocalEulerAngles({90, 0, 0});
    PlayFirstChildParticles(fx);
}

engine::GameObject* BatteryAttact::Effect(EffectType type) {
    const char* path = type == EffectType::Shot ? ShotTemplatePath : type == EffectType::hit ? HitTemplatePath : "";
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) return nullptr;
    // Each call creates a new instance, so callers keep the result. As a child of the turret it
    // shares the coordinate space of ShootPos, whose local position is copied onto the muzzle
    // effect.
    return engine::Instantiate(*asset->prefab, transform());
}

}  // namespace game
