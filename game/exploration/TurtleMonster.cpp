/*
 * Adds a contact rebound and its own sounds to the base monster. OnCollisionEnter sorts the
 * contact into ship or shield and calls PushBack, which only stores a direction and a timer;
 * Update then does the moving, frame by frame, until the timer runs out.
 */
#include "game/exploration/TurtleMonster.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/MonsterKindSupport.h"

namespace game {

ENGINE_REGISTER_CLASS(TurtleMonster);

void TurtleMonster::Init() {
    BaseMonster::Init();
    // The cast gives null when the property is of another kind.
    turtleProperty = dynamic_cast<TurtleProprety*>(proprety.get());
    flicker = monster_kind::ChildAnimator(transform(), "wugui");
}

void TurtleMonster::Update() {
    BaseMonster::Update();
    if (recodeReboundTime <= 0) return;
    const float dt = engine::Time::deltaTime();
    isAddSpeed = false;
    recodeReboundTime -= dt;
    // The remaining time also scales the speed: about 200 units per second at the start, 100 when
    // 0.5 s is left. Height is dropped, so the push stays level.
    transform()->Translate(glm::vec3(direction.x, 0, direction.z) * dt * 200.0f * recodeReboundTime * reboundSpeed,
                           true);
}

void TurtleMonster::Attack() { monster_kind::Sound("TortoiseAttack"); }

void TurtleMonster::Hurt(int32_t blood) {
    BaseMonster::Hurt(blood);
    monster_kind::Sound("TortoiseHit");
}

void TurtleMonster::Die() {
    BaseMonster::Die();
    monster_kind::Sound("TortoiseDeath");
}

void TurtleMonster::PushBack(const glm::vec3& from) {
    direction = monster_kind::AwayFrom(transform(), from);
    reboundSpeed = 1;
    // A new contact during a rebound starts it again at full length and speed, in the new
    // direction.
    recodeReboundTime = 1;
    if (engine::Animator* a = ani.get()) a->Play("atk");
}

void TurtleMonster::OnCollisionEnter(const engine::Collision& collision) {
    MonsterProprety* p = proprety.get();
    if (!p) return;
    if (monster_kind::Touches(collision, "Ship")) {
        PushBack(collision.transform()->position());
        monster_kind::Bump(1.0f, p->atk);
    } else if (monster_kind::Touches(collision, "Shield")) {
        PushBack(collision.transform()->position());
        // The shield takes the blow: the ship bounces unhurt.
        monster_kind::Bump(1.0f, 0);
        // The damage goes to the shield here, in place of the ship.
        if (BaseShield* shield = monster_kind::ShieldOf(collision)) shield->Hurt(p->atk, glm::vec3(0.0f));
    }
}

}  // namespace game
