/*
 * Runs a station worker's behaviour as states on the worker's own object, with one current at a
 * time. OnEnter reads the step's argument record and starts animation and header icon, Update
 * advances the work, and DoAfterLeaving takes back what the state showed. A finished walk, build
 * or collect step calls the worker's OnNextStep, while sleep and death end by themselves, with a
 * walk job and a switch to idle. Sleep and death keep their progress in the shared SpacemanInfo
 * record, which other code may change while the state runs.
 */
#include "game/station/roles/SpacemanStates.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Tool.h"
#include "game/station/BaseCollectThing.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/hangar/BattleState.h"
#include "game/station/roles/RoleCanvas.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/roles/RoleMacros.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(IdleState);
ENGINE_REGISTER_CLASS(WalkState);
ENGINE_REGISTER_CLASS(BuildState);
ENGINE_REGISTER_CLASS(CollectState);
ENGINE_REGISTER_CLASS(SleepState);
ENGINE_REGISTER_CLASS(DieState);
ENGINE_REGISTER_CLASS(BattleState);

namespace {
engine::GameObject* FindDeepObject(engine::Component* c, const std::string& name) {
    engine::Transform* t = c->transform()->FindDeep(name);
    return t ? t->gameObject() : nullptr;
}
// Accepts an empty reference, so a worker model without one of the tools or effects still works.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

// ---- shared ----

void SpacemanState::Awake() {
    // Overrides in the derived states have to call this first, since Man() stays null until it has
    // run.
    BaseFSMState::Awake();
    spaceMan = engine::Ref<SpaceMan>(GetComponent<SpaceMan>());
}

// Drops notifications about other objects, and those that reach this state after the worker has
// moved on to another one.
bool SpacemanState::Own(engine::GameObject* obj) const { return obj == gameObject() && IsCurrent(); }

// ---- idle ----

int32_t IdleState::IdleClipCount(int32_t spacemanId) {
    switch (spacemanId) {
        case 0:
        case 1:
        case 2:
        case 3: return 8;
        case 4: return 10;
        case 5: return 3;
        // With a count of 0, PlayNextIdle plays nothing for the worker.
        default: return 0;
    }
}

RoleCanvas* IdleState::Canvas() {
    if (!canvas) canvas = engine::Ref<RoleCanvas>(GetComponentInChildren<RoleCanvas>(true));
    return canvas.get();
}

void IdleState::OnEnter(const StateArgsList&) {
    SpaceMan* man = Man();
    // The count depends on the worker's id, so it is looked up once and kept for later entries.
    if (idleAniCount == 0 && man && man->Info) idleAniCount = IdleClipCount(man->Info->id);
    if (RoleCanvas* c = Canvas()) c->ShowHeadInfo(RoleHeadInfoEnum::Talk);
    PlayNextIdle();
}

void IdleState::PlayNextIdle() {
    SpaceMan* man = Man();
    // With one clip it plays again; with none there is nothing to draw.
    if (!man || idleAniCount <= 0) return;
    int32_t idx = 1;
    // The loop needs at least two clips: with one, the draw would equal lastIndex for ever. With
    // three clips and clip 2 just played, another 2 is thrown away and the result is 1 or 3.
    if (idleAniCount > 1) {
        do idx = engine::Random::Range(1, idleAniCount + 1);
        while (idx == lastIndex);
    }
    animIndex = lastIndex = idx;
    man->PlayIdleAni(idx);
}

// Keeps the idle chain going: the end of one clip starts the next, until the state is left and Own
// fails.
void IdleState::OnAnimationComplete(engine::GameObject* obj, std::string anim) {
    if (anim == "Idle" && Own(obj)) PlayNextIdle();
}

void IdleState::DoAfterLeaving(BaseFSMState*) {
    if (RoleCanvas* c = Canvas()) c->HideHeadInfo(RoleHeadInfoEnum::Talk);
}

// ---- walk ----

void WalkState::Awake() {
    SpacemanState::Awake();
    for (engine::Transform* t : Tool::FindChildList(transform(), "pengqi")) gasList.emplace_back(t);
    HideGas();
}

void WalkState::ShowGas() {
    for (const auto& g : gasList)
        if (engine::Transform* t = g.get()) t->gameObject()->SetActive(true);
}

void WalkState::HideGas() {
    for (const auto& g : gasList)
        if (engine::Transform* t = g.get()) t->gameObject()->SetActive(false);
}

// Prepares the walk but lets Update move the worker only once isWalking is set. With isJump that
// happens when the turn has ended; without it the worker moves while still turning.
void WalkState::OnEnter(const StateArgsList& objs) {
    auto args = FirstArgs<WalkArgs>(objs);
    if (!args) return;
    isWalking = false;
    walkArgs = args;
    // Runs before target and offset are read, so changes it makes to them in the record still
    // count.
    if (args->doBeforeWalk) args->doBeforeWalk();
    SpaceMan* man = Man();
    if (man) man->PlayAni(args->isJump ? SpacemanAniEnum::Jump : SpacemanAniEnum::Fly);
    ShowGas();
    // The offset is stored into the target, so Update can use a fixed target as it stands: (10, 0,
    // 0) with offset (0, 2, 0) becomes (10, 2, 0). A moving target is worked out afresh from its
    // own position.
    args->target += args->offset;
    glm::vec3 face = args->target;
    if (args->isTargetMoving)
        if (engine::Transform* m = args->movingTarget.get()) face = m->position() + args->offset;
    const glm::vec3 own = transform()->position();
    engine::Ref<WalkState> self(this);
    // Takes the worker's own height, so it turns about the vertical axis and does not tilt towards
    // a higher or lower target.
    auto turn = engine::DOLookAt(transform(), glm::vec3(face.x, own.y, face.z), RoleMacros::LookAtAniTime);
    turn.SetOwner(this);
    if (args->isJump) {
        std::shared_ptr<WalkArgs> started = args;
        // The turn may outlive this walk or the worker, so the callback holds a checked reference
        // and the record it was started for.
        turn.OnComplete([self, started] {
            // Only the walk this turn began.
            if (WalkState* s = self.get(); s && s->walkArgs == started && s->IsCurrent()) s->isWalking = true;
        });
    } else {
        isWalking = true;
    }
}

void WalkState::Update() {
    if (!isWalking || !walkArgs || !IsCurrent()) return;
    SpaceMan* man = Man();
    if (!man || !man->Info) return;
    WalkArgs& a = *walkArgs;
    engine::Transform* t = transform();
    if (a.isTargetMoving) {
        // If the moving target has gone, the last known position stays in force and the walk still
        // ends there.
        if (engine::Transform* m = a.movingTarget.get()) a.target = m->position() + a.offset;
        if (a.isLookingTargetAlways) {
            const glm::vec3 p = t->position();
            const glm::vec3 look(a.target.x, p.y, a.target.z);
            // A look direction of almost no length has no usable heading, so the turn is skipped
            // when the target is straight above or below.
            if (glm::dot(look - p, look - p) > 1e-8f) t->LookAt(look);
        }
    }
    // Measured before this frame's step, so arrival is judged on where the worker stood. With
    // checkDistance 1, a gap of 1.05 does not count even if the step brings it to 0.95; the next
    // frame ends the walk.
    const glm::vec3 gap = a.target - t->position();
    const glm::vec3 dir = RoleManager::GetMoveDir(t, a.target);
    t->Translate(dir * man->Info->moveSpeed * engine::Time::deltaTime(), true);
    if (glm::dot(gap, gap) < a.checkDistance * a.checkDistance) {
        isWalking = false;
        // The callback or the next step may start another walk and replace walkArgs. The local
        // copy keeps this record alive while its callback runs, and isWalking is cleared first so
        // that a new walk's flag is not overwritten.
        std::shared_ptr<WalkArgs> done = walkArgs;
        if (done->callBack) done->callBack();
        man->OnNextStep();
    }
}

void WalkState::DoAfterLeaving(BaseFSMState*) {
    isWalking = false;
    if (SpaceMan* man = Man())
        if (SpacemanHeader* h = man->GetSpacemanHeader()) h->HideHeaderIcon();
    HideGas();
}

// ---- build ----

void BuildState::Awake() {
    SpacemanState::Awake();
    hammer = engine::Ref<engine::GameObject>(FindDeepObject(this, "Hammer"));
    hoe = engine::Ref<engine::GameObject>(FindDeepObject(this, "Hoe"));
    besom = engine::Ref<engine::GameObject>(FindDeepObject(this, "Besom"));
    // Tools start hidden; OnEnter shows the one that suits the job.
    HideTools();
    knockEffectPos = engine::Ref<engine::Transform>(transform()->FindDeep("EffectPos"));
    if (engine::Transform* k = transform()->Find("KnockEffect")) knockEffect = engine::Ref<engine::GameObject>(k->gameObject());
    SetActive(knockEffect, false);
}

void BuildState::HideTools() {
    SetActive(hammer, false);
    SetActive(hoe, false);
    SetActive(besom, false);
}

// Arguments of the wrong kind, a vanished building or a missing worker end the entry before
// anything is stored or shown.
void BuildState::OnEnter(const StateArgsList& objs) {
    auto args = FirstArgs<BuildArgs>(objs);
    if (!args) return;
    BaseBuilding* building = args->building.get();
    SpaceMan* man = Man();
    if (!building || !man) return;
    buildArgs = args;
    const std::shared_ptr<ConstructInfo> ci = building->GetConstructInfo();
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStartWork, ci);
    // Work resumes from the saved share: a rate of 0.4 on a 50 second job starts the timer at 20,
    // and the icon counts down the other 30.
    timer = ci->progressRate * ci->progressTime;
    totalTime = ci->progressTime;
    isBuilding = true;
    if (SpacemanHeader* h = man->GetSpacemanHeader()) h->ShowHeaderIcon(HeaderState::CountDown, totalTime - timer);
    knockSoundCount = 0;
    knockSoundVolume = 1;
    // Anything but a crop building is hammered. Among crop buildings, ids above 3 are swept with
    // the besom and the rest are worked with the hoe.
    if (ci->type != BuildType::BuildCrop) {
        SetActive(hammer, true);
        man->PlayAni(SpacemanAniEnum::Work);
    } else if (ci->id > 3) {
        man->PlayAni(SpacemanAniEnum::Clean);
        SetActive(besom, true);
    } else {
        man->PlayAni(SpacemanAniEnum::Farming);
        SetActive(hoe, true);
    }
}

void BuildState::Update() {
    if (!isBuilding || !buildArgs || !IsCurrent()) return;
    SpaceMan* man = Man();
    // A worker without blood makes no progress; the timer stands still and goes on from the same
    // value if the blood returns while this state is current.
    if (!man || !man->Info || man->Info->blood <= 0) return;
    BaseBuilding* building = buildArgs->building.get();
    if (!building) {
        // The building went with its scene: the work ends where it is.
        isBuilding = false;
        buildArgs.reset();
        return;
    }
    timer += engine::Time::deltaTime();
    // A job without duration reports 1 at once, which avoids a division by zero, and ends in the
    // same frame.
    building->OnUpdateConstruct(totalTime > 0 ? timer / totalTime : 1.0f);
    if (timer >= totalTime) {
        // Cleared before OnNextStep, which may enter this state again for another building and
        // fill these fields anew.
        buildArgs.reset();
        isBuilding = false;
        if (SpacemanHeader* h = man->GetSpacemanHeader()) h->HideHeaderIcon();
        man->OnNextStep();
    }
}

void BuildState::DoAfterLeaving(BaseFSMState*) {
    if (SpaceMan* man = Man())
        if (SpacemanHeader* h = man->GetSpacemanHeader()) h->HideHeaderIcon();
    HideTools();
}

// The clips decide when effects appear and go, through the event names they send. Once the job is
// finished buildArgs is empty, so a late PlayEffect does nothing.
void BuildState::OnAnimationEvent(engine::GameObject* obj, std::string anim) {
    if (!Own(obj)) return;
    if (anim == "PlayEffect") {
        if (buildArgs)
            if (BaseBuilding* b = buildArgs->building.get()) {
                b->OnPlayPartFlash();
                PlayKnockEffect();
            }
    } else if (anim == "PutEffect") {
        SetActive(knockEffect, false);
    } else if (anim == "PlayBesomEffect") {
        PlayDustEffect(besom.get(), glm::vec3(1.34f, 0, 0.26f));
    } else if (anim == "PlayHoeEffect") {
        PlayDustEffect(hoe.get(), glm::vec3(0, 20, 9));
    } else if (anim == "PutBesomEffect" || anim == "PutHoeEffect") {
        SetActive(dustEffect, false);
    }
}

void BuildState::PlayKnockEffect() {
    if (engine::GameObject* k = knockEffect.get()) {
        if (engine::Transform* at = knockEffectPos.get()) k->transform()->SetPosition(at->position());
        k->SetActive(true);
    }
    // The first three knocks of a job sound at volumes 1, 0.67 and 0.34; later ones show the
    // effect without sound.
    if (knockSoundCount < 3) {
        SoundManager::Instance()->Play("Knock", false, nullptr, knockSoundVolume);
        ++knockSoundCount;
        knockSoundVolume -= 0.33f;
    }
}

// One dust object is loaded on first need and then reused, hung under whichever tool is in use. If
// loading fails the error is logged and the next event tries again.
void BuildState::PlayDustEffect(engine::GameObject* tool, const glm::vec3& localPos) {
    if (!tool) return;
    if (!dustEffect) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(RaisePath);
        if (!prefab || !prefab->prefab) {
            engine::Log::Error(std::string("BuildState: the dust effect \"") + RaisePath + "\" cannot be loaded");
            return;
        }
        dustEffect = engine::Ref<engine::GameObject>(engine::Instantiate(*prefab->prefab));
    }
    engine::GameObject* d = dustEffect.get();
    if (!d) return;
    // The parent comes first because localPos is meant in the tool's space.
    d->transform()->SetParent(tool->transform(), false);
    d->transform()->SetLocalPosition(localPos);
    d->SetActive(true);
}

// ---- collect ----

void CollectState::Awake() {
    SpacemanState::Awake();
    collectThingsParent = engine::Ref<engine::Transform>(transform()->FindDeep("CollectThings"));
}

void CollectState::OnEnter(const StateArgsList& objs) {
    auto args = FirstArgs<CollectArgs>(objs);
    if (!args) return;
    BaseCollectThing* thing = args->target.get();
    SpaceMan* man = Man();
    if (!thing || !man) return;
    collectArgs = args;
    man->PlayAni(SpacemanAniEnum::Collect);
    timer = 0;
    totalTime = thing->totalTime;
    // A thing with no collecting time gets no countdown icon and is finished by the first Update.
    if (totalTime > 0)
        if (SpacemanHeader* h = man->GetSpacemanHeader()) h->ShowHeaderIcon(HeaderState::CountDown, totalTime);
    thing->OnCollectStart();
    isCollecting = true;
}

void CollectState::Update() {
    if (!isCollecting || !collectArgs || !IsCurrent()) return;
    SpaceMan* man = Man();
    BaseCollectThing* thing = collectArgs->target.get();
    if (!man) return;
    if (!thing) {
        isCollecting = false;
        return;
    }
    timer += engine::Time::deltaTime();
    if (timer < totalTime) return;
    // Cleared first, so the collecting ends once, whatever the calls below lead to.
    isCollecting = false;
    thing->OnCollectOver();
    collectGo = engine::Ref<engine::GameObject>(thing->GetCollectThing());
    if (engine::GameObject* go = collectGo.get()) {
        // The thing hangs under the carrying point, or under the worker itself if the model has
        // none. Its local pose is reset so that it sits exactly at that parent's origin.
        go->transform()->SetParent(collectThingsParent.get() ? collectThingsParent.get() : transform(), false);
        go->transform()->SetLocalPosition(glm::vec3(0));
        go->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        go->transform()->SetLocalScale(glm::vec3(1));
    }
    if (totalTime > 0)
        if (SpacemanHeader* h = man->GetSpacemanHeader()) h->HideHeaderIcon();
    man->OnNextStep();
}

void CollectState::OnCollectTaskOver() {
    BaseCollectThing* thing = collectArgs ? collectArgs->target.get() : nullptr;
    if (engine::GameObject* go = collectGo.get())
        PoolManager::Instance()->PushItem(
            BaseCollectThing::PoolName(thing ? thing->thingEnum : CollectThingEnum::Metal), go);
    // Once pushed, the object belongs to the pool. Emptying the reference keeps a second call from
    // pushing it again.
    collectGo = {};
    if (thing) thing->OnSendOver();
}

// ---- sleep ----

void SleepState::OnEnter(const StateArgsList& objs) {
    auto args = FirstArgs<SleepArgs>(objs);
    if (!args) return;
    SpaceMan* man = Man();
    if (!man || !man->Info) return;
    spacemanInfo = man->Info;
    // A rest already under way keeps its times: with 40 of 120 seconds left, a newSleepTime of 100
    // is ignored. Otherwise both values start at the new length.
    if (args->newSleepTime > 0 && spacemanInfo->remainSleepTime <= 0) {
        spacemanInfo->remainSleepTime = args->newSleepTime;
        spacemanInfo->totalSleepTime = args->newSleepTime;
    }
    man->PlayAni(SpacemanAniEnum::Sleep);
    BaseBuilding* room = BuildManager::HasInstance()
                             ? BuildManager::Instance()->GetBuilding(spacemanInfo->buildType, spacemanInfo->buildId)
                             : nullptr;
    HeaderDlg* dlg = UIManager::Instance()->GetLayer<HeaderDlg>();
    // The icon is optional; without the room or the header layer the worker still sleeps and
    // recovers.
    if (room && dlg) {
        engine::Ref<SleepState> self(this);
        sleepHeader = engine::Ref<engine::GameObject>(
            dlg->ShowRoleStateHeader(HeaderState::Sleep, room->GetStandPos(), spacemanInfo->remainSleepTime,
                                     Action(this, [self] {
                                         if (SleepState* s = self.get()) s->OnSleepHeaderClick();
                                     })));
    }
}

void SleepState::OnSleepHeaderClick() {
    // The dialog opens only for a worker out of stamina whose rest has already begun to run down.
    if (!spacemanInfo || spacemanInfo->stamina > 0 || spacemanInfo->remainSleepTime >= spacemanInfo->totalSleepTime)
        return;
    SpeedUpDlgParams p;
    p.remainTime = spacemanInfo->remainSleepTime;
    p.totalTime = spacemanInfo->totalSleepTime;
    p.titleName = "体力恢复";
    std::shared_ptr<SpacemanInfo> info = spacemanInfo;
    // Holds the record rather than this state, so it works even if the worker is gone. Zero still
    // passes the check in Update, which then wakes the worker on its next run; a negative value
    // would be taken as already over.
    p.speedUpCallBack = Action([info] { info->remainSleepTime = 0; });
    UIManager::Instance()->ShowLayer<SpeedUpDlg>(p);
}

void SleepState::Update() {
    // A negative remainder marks a finished rest, which keeps later frames from refilling stamina
    // and starting the walk again.
    if (!spacemanInfo || !IsCurrent() || spacemanInfo->remainSleepTime < 0) return;
    spacemanInfo->remainSleepTime -= engine::Time::deltaTime();
    if (spacemanInfo->remainSleepTime > 0) return;
    spacemanInfo->stamina = spacemanInfo->totalStamina;
    auto walk = std::make_shared<SpacemanTask>();
    walk->taskEnum = TaskEnum::Walk;
    walk->walkTarget = kWakeWalkTarget;
    // The walk job takes the worker out of this state, and leaving it returns the sleep icon.
    if (SpaceMan* man = Man()) man->ExecuteTask(walk);
}

void SleepState::DoAfterLeaving(BaseFSMState*) {
    if (engine::GameObject* icon = sleepHeader.get())
        if (HeaderDlg* dlg = UIManager::Instance()->GetLayer<HeaderDlg>()) dlg->PushRoleStateHeader(HeaderState::Sleep, icon);
    sleepHeader = {};
}

// ---- die ----

void DieState::Awake() {
    SpacemanState::Awake();
    // The flag keeps the subscription single, and OnDestroy uses it to remove exactly what was
    // added.
    if (subscribedRevive) return;
    subscribedRevive = true;
    EventManager::Instance()->AddEvent(RoleEventKey::ImmediatelyRevive, this, &DieState::OnImmediatelyRevive);
}

void DieState::OnDestroy() {
    SpacemanState::OnDestroy();
    if (!subscribedRevive) return;
    subscribedRevive = false;
    EventManager::Instance()->DelEvent(RoleEventKey::ImmediatelyRevive, this, &DieState::OnImmediatelyRevive);
}

void DieState::OnEnter(const StateArgsList&) {
    timer = 0;
    SpaceMan* man = Man();
    if (!man || !man->Info) return;
    man->PlayAni(SpacemanAniEnum::Die);
    const int64_t now = TimeManager::Instance()->CurNetTime().Ticks();
    // Counted from the saved time of death, so time spent outside this state also counts: a worker
    // dead for 40 seconds with an easterTime of 100 has 60 left. If the moment has passed, the
    // value is not positive and the first Update revives the worker.
    const int64_t revive = man->Info->dieTime + static_cast<int64_t>(man->Info->easterTime) * TimeSpan::TicksPerSecond;
    countDownTime = static_cast<double>(revive - now) / static_cast<double>(TimeSpan::TicksPerSecond);
}

void DieState::Update() {
    if (!IsCurrent()) return;
    timer += engine::Time::deltaTime();
    if (timer >= 1) {
        // Subtracting instead of zeroing keeps the part beyond the second, so 1.02 leaves 0.02 and
        // the countdown does not drift.
        timer -= 1;
        countDownTime -= 1;
    }
    if (countDownTime > 0) return;
    SpaceMan* man = Man();
    if (!man || !man->Info) return;
    // Blood is restored before the switch, so the worker is alive again by the time idle begins.
    man->Info->blood = static_cast<float>(man->Info->totalBlood);
    if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<IdleState>();
}

// The event reaches the DieState of every subscribed worker, so the id picks out the one meant.
// Update does the actual revival.
void DieState::OnImmediatelyRevive(int32_t spacemanId) {
    SpaceMan* man = Man();
    if (man && man->Info && man->Info->id == spacemanId) countDownTime = 0;
}

}  // namespace game
