/*
 * Runs a pirate from his EnemyInfo record: Init places him and starts his state machine, whose
 * states can call on the searches, flight step and shot found here. Hits arrive through
 * BeAttacked, which lowers health and then either kills him or may turn him on the attacker.
 * Clicks on him are broadcast as "AssignEnemy", which spacemen listen for. The first pirate of a
 * run also checks for a guide step and slows the game clock until that sub-step ends, using static
 * state shared by all pirates.
 */
#include "game/hangar/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/PoolManager.h"
#include "game/core/Tool.h"
#include "game/core/res/ResManager.h"
#include "game/guide/BaseGuideStep.h"
#include "game/hangar/Electric.h"
#include "game/hangar/EnemyManager.h"
#include "game/hangar/EnemyStates.h"
#include "game/hangar/Turret.h"
#include "game/hangar/WarBullets.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/roles/RoleCanvas.h"

namespace game {

ENGINE_REGISTER(Enemy) { r.Method("OnMouseDown", &Enemy::OnMouseDown); }

void Enemy::VisitFields(engine::Visitor& v) {
    BaseRole::VisitFields(v);
    v("shootPos", shootPos);
    v("beShootPos", beShootPos);
}

void Enemy::Init(std::shared_ptr<EnemyInfo> enemyInfo) {
    // The record must not be null, as its position is read on the next line.
    Info = std::move(enemyInfo);
    transform()->SetPosition(Info->worldPos);
    engine::Ref<Enemy> self(this);
    // The template may arrive after this pirate is gone, hence the Ref. Until it arrives, Atk can
    // only fire bullets already waiting in the pool.
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(BulletPath, [self](std::shared_ptr<engine::PrefabAsset> a) {
        if (self) self->bulletTemplate = std::move(a);
    });
    if (auto* c = GetComponentInChildren<BaseCanvas>(true)) {
        canvas = engine::Ref<BaseCanvas>(c);
        c->Init();
        c->UpdateBlood(Info->blood, Info->totalBlood);
        c->gameObject()->SetActive(false);
    }
    if (FSMSystem* fsm = FsmSystem()) fsm->Transition<EnemyFindAtkBuildState>();
    // The static flag lets only the first pirate pass. The reset hook clears it, together with the
    // clock flag, so that a new run checks again.
    if (sIsCheckFightGuide) return;
    sIsCheckFightGuide = true;
    engine::Statics::OnReset([] {
        sIsCheckFightGuide = false;
        sClockSlowed = false;
    });
    engine::Log::Info("enemy Init idx == 0");
    MonoUtility::WaitFrame(this, [self] {
        if (self) self->CheckFightGuide();
    }, kGuideCheckFrames);
}

void Enemy::CheckFightGuide() {
    engine::Log::Info("WaitFrame enemy");
    BaseGuideStep* step = GetComponent<BaseGuideStep>();
    if (!step || !step->CheckTrigger()) return;
    engine::Log::Info("enemy CheckTrigger");
    engine::Time::SetTimeScale(0.1f);
    // The flag and both ids are stored before the start events go out, because a handler could end
    // the sub-step straight away and OnGuideSubStepOver must recognise it.
    sClockSlowed = true;
    sSlowMainId = step->mainId;
    sSlowStepIndex = step->stepIndex;
    // The listener is registered under EnemyManager, not this pirate, because the clock must come
    // back even if he dies while it is slow.
    EventManager* events = EventManager::Instance();
    // The clock comes back with the sub-step's end; the check runs once a run.
    events->AddEvent("EventGuideSubStepOver", EnemyManager::Instance(),
                     [](GuideMainStep mainId, int32_t stepIndex) { Enemy::OnGuideSubStepOver(mainId, stepIndex); });
    // The main step is announced only when it begins at sub-step 0. A guide resumed at sub-step 2,
    // for example, raises just the sub-step start.
    if (step->stepIndex == 0) events->TriggerEvent("EventGuideMainStepStart", step->mainId, step->stepIndex);
    events->TriggerEvent("EventGuideSubStepStart", step->mainId, step->stepIndex);
}

void Enemy::OnGuideSubStepOver(GuideMainStep mainId, int32_t stepIndex) {
    if (sClockSlowed && mainId == sSlowMainId && stepIndex == sSlowStepIndex) RestoreClock();
}

void Enemy::RestoreClock() {
    // Without this check a stray call would reset a time scale that was not set here.
    if (!sClockSlowed) return;
    sClockSlowed = false;
    engine::Time::SetTimeScale(1);
}

// Only a change of animation is queued, so states may ask for the same one every frame without
// restarting it. curAniEnum is the last one requested, which may not be playing yet.
void Enemy::PlayAni(EnemyAniEnum aniEnum) {
    if (aniEnum == curAniEnum) return;
    aniQueue.push_back(aniEnum);
    curAniEnum = aniEnum;
}

// Update plays one entry per frame, so two requests made in the same frame are started in order
// over two frames.
void Enemy::PlayAniQueue() {
    if (aniQueue.empty()) return;
    const EnemyAniEnum ani = aniQueue.front();
    aniQueue.pop_front();
    engine::Animator* a = GetAnimator();
    if (!a) return;
    // An earlier attack may have left another speed behind.
    a->SetSpeed(1);
    switch (ani) {
        case EnemyAniEnum::Stand: a->CrossFade("stand", 0.1f); break;
        case EnemyAniEnum::Fly: a->CrossFade("fly", 0.1f); break;
        case EnemyAniEnum::Die: a->CrossFade("die", 0.1f); break;
        case EnemyAniEnum::Atk: {
            a->CrossFade("atk", 0.1f);
            const float interval = Info ? Info->atkInterval : 0;
            // The clip is stretched or squeezed to fill one attack interval: a 2 s clip with an
            // interval of 4 s plays at speed 0.5. An interval of 0 keeps normal speed and avoids
            // dividing by zero.
            a->SetSpeed(interval > 0 ? Tool::GetAniClipLength(a, "atk") / interval : 1);
            break;
        }
    }
}

namespace {
// The nearest of the buildings whose war unit has health left.
template <class Unit>
engine::Transform* NearestAlive(engine::Transform* from, const std::vector<BaseBuilding*>& buildings) {
    // The predicate marks buildings to skip: those without this kind of war unit and those with no
    // health left. If nothing remains, the result is null.
    BaseBuilding* b = NearestTo(from->position(), buildings, [](BaseBuilding* c) {
        auto* unit = c->GetComponent<Unit>();
        return !unit || unit->Blood() <= 0;
    });
    return b ? b->transform() : nullptr;
}
}  // namespace

engine::Transform* Enemy::FindNearestAliveAtkBuild() {
    return NearestAlive<Turret>(transform(), BuildManager::Instance()->GetTurretList());
}

engine::Transform* Enemy::FindNearestElectricBuild() {
    return NearestAlive<Electric>(transform(), BuildManager::Instance()->GetElectricBuildList());
}

// Moves one frame's share of the way, so it has to be called every frame while flying. Without a
// record the speed is 0 and he stays put.
void Enemy::FlyStep(const glm::vec3& target) {
    const glm::vec3 d = RoleManager::GetMoveDir(transform(), target);
    transform()->Translate(d * (Info ? Info->moveSpeed : 0) * engine::Time::deltaTime(), true);
}

void Enemy::Atk(engine::Transform* target) {
    RoleManager::Instance()->PlayShootSound();
    std::shared_ptr<engine::PrefabAsset> tpl = bulletTemplate;
    engine::GameObject* go = PoolManager::Instance()->GetItem(Bullet::EnemyPool, [tpl]() -> engine::GameObject* {
        if (!tpl || !tpl->prefab) {
            engine::Log::Error(std::string("Enemy: no bullet template \"") + BulletPath + "\"");
            return nullptr;
        }
        return engine::Instantiate(*tpl->prefab);
    });
    if (!go) return;
    if (auto* bullet = go->GetComponent<Bullet>()) bullet->Launch(transform(), target);
}

bool Enemy::BeAttacked(engine::Transform* attacker) {
    // Bullets still in flight can hit a dead pirate. Refusing them here keeps the defeat from
    // being counted twice.
    if (!Info || Info->blood <= 0) return false;
    IWarUnit* u = WarUnitOf(attacker);
    const float atk = u ? u->AtkNum() : 0;
    // With 30 health and an attack of 12.5, 17.5 remains, while the floating number shows -12
    // because halves round to even.
    Info->blood = std::clamp(Info->blood - atk, 0.0f, Info->totalBlood);
    if (BaseCanvas* c = canvas.get()) c->UpdateBlood(Info->blood, Info->totalBlood);
    RoleManager::Instance()->ShowBloodText(static_cast<float>(-RoundHalfEven(atk)), beShootPos.get());
    FSMSystem* fsm = FsmSystem();
    if (Info->blood <= 0) {
        RoleData::Instance()->defeatEnemyNum += 1;
        EnemyManager::Instance()->RemoveEnemyFromList(this);
        if (fsm) fsm->Transition<EnemyDieState>();
        return true;
    }
    // An attacker that is no war unit did no damage above and provokes no answer.
    if (!fsm || !u) return true;
    auto args = std::make_shared<EnemyAtkArgs>(attacker, u->UnitEnum());
    BaseFSMState* now = fsm->NowState();
    auto* atkState = dynamic_cast<EnemyAtkState*>(now);
    // A pirate who is neither attacking nor retreating turns on whoever hit him. One already
    // attacking changes target only from an accumulator to a spaceman, so fire from a turret does
    // not distract him.
    if (!atkState && !dynamic_cast<EnemyRetreatState*>(now)) {
        fsm->Transition<EnemyAtkState>({args});
    } else if (atkState && atkState->atkArgs && atkState->atkArgs->targetType == WarUnitEnum::ElectricBuild &&
               args->targetType == WarUnitEnum::Spaceman) {
        atkState->ChangeAtkArgs(args);
    }
    return true;
}

void Enemy::OnMouseDown() {
    if (Info && Info->blood > 0) EventManager::Instance()->TriggerEvent("AssignEnemy", this);
}

void Enemy::Update() {
    // The record follows the object, so an Init with the same record puts the pirate back where he
    // was.
    if (Info) Info->worldPos = transform()->position();
    // Clicks on the interface are ignored, so pressing a button does not also pick the pirate
    // behind it. Each pirate casts the ray himself and reacts only if it hits his own object.
    if (engine::Input::GetMouseButtonDown(0) && !GameMgr::Instance()->IsMouseOverUIObject())
        if (engine::Camera* cam = engine::Camera::main())
            if (engine::Physics::PickSceneObject(cam->ScreenPointToRay(engine::Input::mousePosition())) == gameObject())
                OnMouseDown();
    PlayAniQueue();
}

}  // namespace game
