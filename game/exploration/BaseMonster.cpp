/*
 * Carries a monster from set-up to removal. Init fetches the behaviour tree and binds its "attack"
 * event to Attack, so it has to run before StartAction, which copies the record's numbers into the
 * tree's variables. Hurt lowers the record's blood and calls Die when none is left; Die takes the
 * monster out of play and starts the death animation. RemoveSelf, called from that animation,
 * announces the kill and destroys the object.
 */
#include "game/exploration/BaseMonster.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/exploration/CameraFollow.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/MonsterManager.h"
#include "game/exploration/DelayedRecycle.h"
#include "game/exploration/ShipAttack.h"
#include "game/ui/BloodCanvas.h"

namespace game {

// Animation events find the methods by these strings. The pointers are to virtual methods, so a
// call reaches the override of the monster's own kind.
ENGINE_REGISTER(BaseMonster) {
    r.Method("LaunchBullet", &BaseMonster::LaunchBullet);
    r.Method("LaunchBullet1", &BaseMonster::LaunchBullet1);
    r.Method("LaunchBullet2", &BaseMonster::LaunchBullet2);
    r.Method("LaunchBullet3", &BaseMonster::LaunchBullet3);
    r.Method("RemoveSelf", &BaseMonster::RemoveSelf);
}

void BaseMonster::VisitFields(engine::Visitor& v) {
    BaseShipAttackObj::VisitFields(v);
    v("isAddSpeed", isAddSpeed);
    v("curSpeed", curSpeed);
    v("curAttackTime", curAttackTime);
}

void BaseMonster::Init() {
    BaseShipAttackObj::Init();
    ani = GetComponent<engine::Animator>();
    behaviorTree = GetComponent<engine::bt::BehaviorTree>();
    engine::bt::BehaviorTree* tree = behaviorTree.get();
    if (!tree) {
        engine::Log::Error("BaseMonster: \"" + transform()->GetPath() + "\" has no BehaviorTree");
        return;
    }
    // A second Init (a level run again) binds the event once.
    if (mAttackEvent) tree->UnregisterEvent("attack", mAttackEvent);
    // The tree holds this callback, so it captures a Ref, and an attack raised after the monster
    // is gone does nothing.
    engine::Ref<BaseMonster> self(this);
    mAttackEvent = tree->RegisterEvent("attack", [self] {
        if (BaseMonster* m = self.get()) m->Attack();
    });
    tree->SetVariableValue("self", gameObject());
}

// The keys are plain strings shared with the tree, so their spelling, "SearchnAngle" included,
// must not be changed on this side alone. Without a tree or a record nothing is set.
void BaseMonster::StartAction() {
    engine::bt::BehaviorTree* tree = behaviorTree.get();
    MonsterProprety* p = proprety.get();
    if (!tree || !p) return;
    tree->SetVariableValue("SeekRotateSpeed", p->seeKRotateSpeed);
    tree->SetVariableValue("AttackSpeed", p->attackTime);
    tree->SetVariableValue("ViewDistance", p->lockRange);
    tree->SetVariableValue("AttackDistance", p->attackRange);
    tree->SetVariableValue("AttackRotateSpeed", p->attackRotateSpeed);
    tree->SetVariableValue("WanderSpeed", p->wanderSpeed);
    tree->SetVariableValue("SeekSpeed", p->seekSpeed);
    tree->SetVariableValue("SearchnAngle", p->searchnAngle);
}

void BaseMonster::Update() { BaseShipAttackObj::Update(); }

void BaseMonster::Hurt(int32_t blood) {
    MonsterProprety* p = proprety.get();
    // A dying monster takes no more hits.
    if (!p || p->blood <= 0) return;
    BaseShipAttackObj::Hurt(blood);
    // The value is not clamped: 30 blood and a hit of 50 leave -20, which counts as dead, and the
    // check at the top then keeps a later hit from calling Die again.
    p->blood -= blood;
    ShowBlood();
    if (p->blood > 0) return;
    OverAllDeBuff();
    if (BloodCanvas* bar = bloodCanvas.get()) engine::Object::Destroy(bar->gameObject());
    // Cleared right after the bar is destroyed, so that nothing reaches for it while the death
    // animation plays.
    bloodCanvas = nullptr;
    Die();
}

void BaseMonster::Die() {
    // The object lives on until the animation ends, so its colliders are switched off and it
    // leaves the ship's targets now; otherwise the ship could go on aiming at a dying monster.
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (ShipAttack* attack = shipAttack.get()) attack->RemoveObj(transform());
    if (engine::Animator* a = ani.get()) a->Play("die");
    isDie = true;
}

void BaseMonster::RemoveSelf() {
    // Once destruction is under way, a repeated animation event must not shake the camera or
    // report the kill a second time.
    if (IsDestroying()) return;
    LevelManager* levels = LevelManager::Instance();
    if (CameraFollow* camera = levels->CameraFollow.get()) camera->Shake();
    MonsterProprety* p = proprety.get();
    if (p) {
        if (engine::GameObject* effect = MonsterManager::Instance()->GetDieEffect(p->type)) {
            // The effect either recycles itself or is pushed to the pool under its own name after
            // a delay, which leaves time for it to be seen at the monster's position.
            if (auto* recycle = effect->GetComponent<RecycleDieEffect>())
                recycle->RecycleSelf();
            else
                PoolManager::Instance()->PushItem(effect->name(), effect, RecycleDieEffect::Delay);
            effect->transform()->SetPosition(transform()->position());
        }
    }
    // Listeners receive this monster, so the event goes out before the object is destroyed.
    EventManager::Instance()->TriggerEvent(LevelEventKey::MonsterKilled, this);
    // Tweens still running on the transform are stopped first, so that none goes on moving an
    // object that is being removed.
    engine::DOKill(transform());
    engine::Object::Destroy(gameObject());
}

void BaseMonster::OnDestroy() {
    if (engine::bt::BehaviorTree* tree = behaviorTree.get(); tree && mAttackEvent)
        tree->UnregisterEvent("attack", mAttackEvent);
    // Zero means no binding, the state that both this method and Init test before they unregister.
    mAttackEvent = 0;
}

// KindRecord calls this with a record that is not null, so it is used unchecked. Types the
// registry does not know get a fallback name in the message.
void BaseMonster::LogOtherKind(const MonsterProprety* record, const std::type_info& kind) const {
    const auto& registry = engine::ClassRegistry::Get();
    const engine::ClassRegistry::ClassEntry* own = registry.ClassOf(this);
    const engine::ClassRegistry::ClassEntry* of = registry.ClassOf(record);
    const std::string* wanted = registry.NameOf(kind);
    engine::Log::Warn(std::string(own ? own->name : "BaseMonster") + " \"" + transform()->GetPath() +
                      "\": the record \"" + (of ? of->name : "MonsterProprety") + "\" on \"" +
                      record->transform()->GetPath() + "\" is not a " + (wanted ? *wanted : kind.name()) +
                      "; only the shared numbers are taken");
}

BaseMonster* MonsterOf(const engine::bt::Task& task, const engine::bt::SharedGameObject& object, const char* field) {
    engine::GameObject* go = object.Value().get();
    BaseMonster* monster = go ? go->GetComponent<BaseMonster>() : nullptr;
    // An empty field and an object without a BaseMonster end the same way, in a log line and null,
    // so callers have to test the result.
    if (!monster) engine::Log::Error(task.Describe() + ": \"" + field + "\" names no monster");
    return monster;
}

}  // namespace game
