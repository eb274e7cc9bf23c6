/*
 * Flies the ship through a running level and takes its damage. Init binds the stick, rebound and
 * bullet events; OnValueChanged then moves and turns the ship per stick event, while Update ramps
 * the shared RiskGlobal::addSpeed that scales those steps and plays out a rebound. Hurt drains the
 * extra pool, then the hull, and ends in the ship's destruction. Most handlers do nothing until
 * the level has started and a property is set, and the boosts need Init to have run.
 */
#include "game/exploration/RiskShip.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/bt/SharedVariable.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/ShipAttack.h"
#include "game/exploration/ShipExplorer.h"
#include "game/exploration/ShipShieldGroup.h"
#include "game/exploration/ShipTrail.h"
#include "game/exploration/ShipWeaponGroup.h"
#include "game/ui/BloodCanvas.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(RiskShip);
ENGINE_REGISTER_CLASS(Deflexion);

namespace {

constexpr const char* kBloodPath = "Prefabs/Level/UiPre/Blood";
constexpr const char* kBombPath = "Prefabs/Level/Ship/ShipBombEffect";

// Null on a missing template, after logging it; callers skip the effect then, so play goes on
// without it.
engine::GameObject* Make(const char* path, engine::Transform* parent) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("RiskShip: the template \"") + path + "\" cannot be loaded");
        return nullptr;
    }
    return engine::Instantiate(*asset->prefab, parent);
}

}  // namespace

void Deflexion::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("mul", mul);
}

// Banks against the yaw change between the two angles: with slowValue 1, mul 10 and a yaw going
// from 10 to 12 degrees, the target is -20 degrees about z. The body eases towards it by a clamped
// share of the frame.
void Deflexion::UpdateAngle(const glm::vec3& lastEuler, const glm::vec3& nowEuler, float offectSpeed, float slowValue) {
    if (slowValue < 0) slowValue = 0;
    const glm::quat tilt = glm::angleAxis(glm::radians(-(slowValue * (nowEuler.y - lastEuler.y) * mul)), glm::vec3(0, 0, 1));
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * offectSpeed);
    transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), tilt, t));
    // Without stick force the target is already level, and this tween brings the body there in
    // half a second.
    if (slowValue == 0) engine::DOLocalRotate(transform(), {0, 0, 0}, 0.5f);
}

void RiskShip::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("breakSmoke", breakSmoke);
    v("flicker", flicker);
}

// The same property object goes to ShipAttack and stays here, so it must be settled before
// attack->Init. totalBlood is taken from it once and then serves as the full hull for later
// ratios, pool sizes and thresholds.
void RiskShip::Init(std::shared_ptr<ShipProperty> property) {
    if (engine::Transform* t = transform()->Find("ShieldGroup")) shieldGroup = t->gameObject()->GetComponent<ShipShieldGroup>();
    if (engine::Transform* t = transform()->Find("WeaponGroup")) WeaponGroup = t->gameObject()->GetComponent<ShipWeaponGroup>();
    if (engine::GameObject* smoke = breakSmoke.get()) smoke->SetActive(false);
    EventManager* em = EventManager::Instance();
    em->AddEvent(RiskEvent::EventJoystick, this, &RiskShip::OnValueChanged);
    em->AddEvent(RiskEvent::EventByRebound, this, &RiskShip::ByRebound);
    em->AddEvent(RiskEvent::EventByBulletAttack, this, &RiskShip::Hurt);
    // Lets Unbind remove the handlers once, and do nothing for a ship that was never set up.
    mBound = true;
    if (auto data = LevelManager::Instance()->GetLevelData(LevelManager::Instance()->CurLevelIdx))
        transform()->SetPosition(data->shipPos);
    transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    shipProperty = property ? std::move(property) : std::make_shared<ShipProperty>();
    if (ShipAttack* attack = GetComponent<ShipAttack>()) attack->Init(shipProperty);
    shipTrail = GetComponentInChildren<ShipTrail>(true);
    if (ShipTrail* trail = shipTrail.get()) trail->Init();
    // The monsters' trees seek the ship through this global.
    engine::bt::GlobalVariables::SetVariableValue("Ship", gameObject());
    explorer = GetComponentInChildren<ShipExplorer>(true);
    if (ShipExplorer* scan = explorer.get()) {
        scan->Init();
        scan->exploreSpeed = 1;
    }
    totalBlood = static_cast<float>(shipProperty->blood);
    // Tells listeners that the extra pool starts empty.
    em->TriggerEvent(RiskEvent::EventUpdateShipAddBlood, 0.0f);
    if (ShipShieldGroup* group = shieldGroup.get()) group->Init();
    if (ShipWeaponGroup* group = WeaponGroup.get()) group->Init(this);
    weaponPoint = transform()->Find("WeaponPoint");
}

// Mirrors the three AddEvent calls of Init; a handler added there has to be removed here too, or
// the event manager would keep calling a destroyed ship.
void RiskShip::Unbind() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(RiskEvent::EventJoystick, this, &RiskShip::OnValueChanged);
    em->DelEvent(RiskEvent::EventByRebound, this, &RiskShip::ByRebound);
    em->DelEvent(RiskEvent::EventByBulletAttack, this, &RiskShip::Hurt);
}

void RiskShip::OnDestroy() {
    Unbind();
    // The bar is a child of RiskLayer, not of the ship, so it would not go with the ship by
    // itself.
    if (BloodCanvas* bar = bloodCanvas.get()) engine::Object::Destroy(bar->gameObject());
}

void RiskShip::Update() {
    if (!LevelManager::Instance()->IsLevelStart() || !shipProperty) return;
    const float dt = engine::Time::deltaTime();
    // The speed ramp: up while the stick is held straight, down otherwise.
    const float ramp = dt / shipProperty->addSpeedSection;
    // The limits are set on the frame after they are passed, so the factor can lie slightly
    // outside 0 to 1 for one frame.
    if (RiskGlobal::iSDraging && !isTurn) {
        if (RiskGlobal::addSpeed < 1)
            RiskGlobal::addSpeed += ramp;
        else
            RiskGlobal::addSpeed = 1;
    } else {
        if (RiskGlobal::addSpeed > 0)
            RiskGlobal::addSpeed -= ramp;
        else
            RiskGlobal::addSpeed = 0;
    }
    // A rebound pushes the ship, fading to nothing over its time.
    if (recodeReboundTime > 0) {
        recodeReboundTime -= dt;
        // Overrides the ramp above, so stick steps have zero length until the rebound ends and the
        // ship then speeds up from rest.
        RiskGlobal::addSpeed = 0;
        // The time left is measured against the full reboundTime. A hit at addSpeed 0.5 sets half
        // that time, so its fade starts near 0.5 and a slow bump pushes both shorter and weaker.
        const float fade = shipProperty->reboundTime > 0 ? recodeReboundTime / shipProperty->reboundTime : 0;
        transform()->SetPosition(transform()->position() +
                                 glm::vec3(direction.x, 0, direction.z) * dt * speed * fade * reboundSpeed);
    }
}

bool RiskShip::RaycastCheckMapBorder(float) const {
    const engine::Transform* from = weaponPoint.get();
    const glm::vec3 origin = from ? from->position() : transform()->position();
    // The ray follows curSpeed, so the caller has to store the new step there before asking.
    // Without a WeaponPoint child it starts at the ship's own position.
    return engine::Physics::Raycast(origin, curSpeed, 5.0f, LevelMacros::MapBorderLayer);
}

void RiskShip::OnValueChanged(glm::vec2 dir, float slowValue) {
    if (!LevelManager::Instance()->IsLevelStart() || !shipProperty || dir == glm::vec2(0)) return;
    // At speed 10, a frame of 0.02 s, slowValue 1 and addSpeed 0.5, a stick direction of length 1
    // moves the ship 0.1 units.
    const float step = shipProperty->speed * engine::Time::deltaTime() * slowValue * RiskGlobal::addSpeed;
    curSpeed = {dir.x * step, 0, dir.y * step};
    // A blocked step leaves position, rotation and isTurn as they were.
    if (RaycastCheckMapBorder(step)) return;
    transform()->SetPosition(transform()->position() + curSpeed);
    const glm::quat target = engine::Mathf::LookRotation({dir.x, 0, dir.y});
    // Read before the rotation changes, because both the turn test and the banking compare against
    // it.
    const glm::vec3 lastEuler = transform()->localEulerAngles();
    if (!RiskGlobal::isAttack) {
        const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * shipProperty->rotateSpeed);
        transform()->SetRotation(glm::slerp(transform()->rotation(), target, t));
        // A yaw change of 20 degrees or more in one call counts as a sharp turn, which makes
        // Update ramp the speed down although the stick is held.
        isTurn = std::fabs(transform()->localEulerAngles().y - lastEuler.y) >= 20;
    } else {
        // While attacking, the stick moves the ship without turning it, so the ramp must not be
        // held back by an earlier turn.
        isTurn = false;
    }
    StartCoroutine(BankLater(lastEuler, slowValue));
}

// Takes the old angles by value, since the caller's local is gone when the routine resumes. The
// current angles are read only after the yield. Deflexion is looked for on the first child alone,
// so the body must stay first in the hierarchy.
engine::Routine RiskShip::BankLater(glm::vec3 lastEuler, float slowValue) {
    co_yield nullptr;
    engine::Transform* body = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    Deflexion* bank = body ? body->gameObject()->GetComponent<Deflexion>() : nullptr;
    if (bank && shipProperty) bank->UpdateAngle(lastEuler, transform()->localEulerAngles(), shipProperty->offectSpeed, slowValue);
}

void RiskShip::OnCollisionEnter(const engine::Collision& collision) {
    // A running rebound ignores further contacts, so its direction and time are not restarted
    // midway.
    if (!LevelManager::Instance()->IsLevelStart() || !shipProperty || recodeReboundTime > 0) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || RiskGlobal::addSpeed <= 0) return;
    if ((other->CompareTag("Barrier") || other->CompareTag("Star")) && collision.contactCount() > 0) {
        SoundManager::Instance()->Play("ShipWall");
        const glm::vec3 normal = collision.GetContact(0).normal;
        // Walls and stars mirror the ship's right axis about the contact normal. The length check
        // below keeps a zero vector from being divided by its length.
        direction = glm::reflect(transform()->right(), normal);
        if (glm::length(direction) > 0) direction = glm::normalize(direction);
        // A tenth of the push a monster gives: at addSpeed 0.5 and reboundPower 20 this is 1,
        // against 10 in the monster branch, which pushes straight away from the monster.
        reboundSpeed = RiskGlobal::addSpeed * shipProperty->reboundPower / 10;
        recodeReboundTime = shipProperty->reboundTime * RiskGlobal::addSpeed;
    } else if (other->CompareTag("Monster")) {
        direction = transform()->position() - other->transform()->position();
        if (glm::length(direction) > 0) direction = glm::normalize(direction);
        reboundSpeed = RiskGlobal::addSpeed * shipProperty->reboundPower;
        recodeReboundTime = shipProperty->reboundTime * RiskGlobal::addSpeed;
    }
}

void RiskShip::ByRebound(float bumpSpeed, int32_t damage) {
    if (!LevelManager::Instance()->IsLevelStart()) return;
    reboundSpeed = bumpSpeed;
    if (damage > 0) {
        Hurt(damage);
        Flicker();
    }
}

void RiskShip::Hurt(int32_t damage) {
    // A ship without hull points takes no more damage, so the destruction below happens once.
    if (!LevelManager::Instance()->IsLevelStart() || !shipProperty || shipProperty->blood < 1) return;
    SoundManager::Instance()->Play("ShipInjured");
    float reach = static_cast<float>(damage);
    if (tempAddBlood > 0) {
        if (tempAddBlood >= reach) {
            tempAddBlood -= reach;
            reach = 0;
        } else {
            // Only the whole part of the pool absorbs damage: a pool of 30.5 against 50 leaves 20
            // for the hull and empties the pool.
            reach -= std::trunc(tempAddBlood);
            tempAddBlood = 0;
        }
        // Sent as a share of the full hull, the same unit AddHp sends.
        EventManager::Instance()->TriggerEvent(RiskEvent::EventUpdateShipAddBlood, tempAddBlood / totalBlood);
    }
    if (reach > 0) shipProperty->blood -= static_cast<int32_t>(reach);
    // Smoke starts at half the hull, for example at 50 of 100, and is not switched off again here.
    if (totalBlood * 0.5f >= static_cast<float>(shipProperty->blood))
        if (engine::GameObject* smoke = breakSmoke.get()) smoke->SetActive(true);
    ShowBlood();
    EventManager::Instance()->TriggerEvent(RiskEvent::EventUpdateShipBlood);
    if (shipProperty->blood <= 0) {
        gameObject()->SetActive(false);
        // The effect has no parent, so it still shows after the ship was deactivated.
        ShowShipBombEffect();
        EventManager::Instance()->TriggerEvent(LevelEventKey::ShipDestroy);
        SoundManager::Instance()->Play("ShipBlast");
    }
}

void RiskShip::Flicker() {
    if (engine::Animator* a = flicker.get()) a->Play("ShipHurt");
}

// Creates the bar at the first hit that finds a RiskLayer and reuses it afterwards. It reads
// shipProperty unchecked, so callers must make sure it is set, as Hurt does.
void RiskShip::ShowBlood() {
    RiskLayer* layer = UIManager::Instance()->GetLayer<RiskLayer>();
    if (!bloodCanvas && layer) {
        if (engine::GameObject* bar = Make(kBloodPath, layer->transform())) {
            bloodCanvas = bar->GetComponent<BloodCanvas>();
            if (BloodCanvas* c = bloodCanvas.get()) c->Init(transform());
        }
    }
    BloodCanvas* bar = bloodCanvas.get();
    const float blood = static_cast<float>(shipProperty->blood);
    // From a tenth of the full hull downwards, such as 10 of 100, the alert comes on as well, even
    // if no bar could be made. RiskLayer::OnShow turns it off at the next showing.
    if (blood / totalBlood <= 0.1f) {
        if (bar) bar->UpdateBlood(blood, totalBlood, -1);
        if (engine::Transform* alert = layer ? layer->transform()->Find("AlertBoxs") : nullptr) alert->gameObject()->SetActive(true);
    } else if (bar) {
        bar->UpdateBlood(blood, totalBlood, 2);
    }
}

void RiskShip::ShowShipBombEffect() {
    if (engine::GameObject* bomb = Make(kBombPath, nullptr)) bomb->transform()->SetPosition(transform()->position());
}

// Multiplies the current speed, so calls compound: 0.5 on a speed of 10 gives 15, and a second
// call 22.5.
void RiskShip::AddMove(float rate) {
    shipProperty->speed = (1 + rate) * shipProperty->speed;
    if (ShipTrail* trail = shipTrail.get()) trail->ShowAddSpeedTrail();
}

void RiskShip::AddAttack(float rate) {
    // Cut to a whole number: 0.25 on an attack of 10 gives 12.5, stored as 12.
    shipProperty->attack = static_cast<int32_t>(std::trunc((1 + rate) * static_cast<float>(shipProperty->attack)));
    IsAddAttack = true;
}

void RiskShip::AddHp(float rate) {
    // Replaces what is left of the pool instead of adding to it. A rate of 0.2 on a full hull of
    // 100 gives 20 points, which Hurt spends before the hull.
    tempAddBlood = totalBlood * rate;
    EventManager::Instance()->TriggerEvent(RiskEvent::EventUpdateShipAddBlood, rate);
}

float RiskShip::GetBloodRate() const {
    // Gives 0 before Init, when there is no property or full hull to divide by.
    return shipProperty && totalBlood > 0 ? static_cast<float>(shipProperty->blood) / totalBlood : 0;
}

}  // namespace game
