/*
 * Keeps colliders registered, their bodies in the collision world up to date, and turns overlaps
 * into enter, stay and exit hooks on components. Sync brings moved or changed colliders up to
 * date; Step, run as a system in the physics phase, syncs first, parks switched-off bodies,
 * gathers the pairs that touch and compares them with the pairs kept from the step before. Exits,
 * enters and stays then go out through DeliverBoth and Deliver. Any hook may destroy colliders or
 * end pairs, so whatever is used after a hook has run is held by Ref or looked up again.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// The same key whichever side comes first, as the smaller id goes in the upper half: ids 7 and 3,
// in either order, give 3 above and 7 below. Instance ids are used because registry indices shift
// when holes are closed.
uint64_t PairKey(const Collider* a, const Collider* b) {
    auto ia = static_cast<uint32_t>(a->GetInstanceID()), ib = static_cast<uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<uint64_t>(ia) << 32) | ib;
}

}  // namespace

// Get comes here while sInstance is null, and sInstance is set only after the constructor has
// returned. Nothing the constructor runs at once may call Get, or it would re-enter the
// initialisation of this static.
PhysicsScene& PhysicsScene::Make() {
    // Never freed: colliders still unregister while the world is torn down at exit.
    static PhysicsScene* scene = new PhysicsScene();
    sInstance = scene;
    return *scene;
}

PhysicsScene::PhysicsScene() : mBodies(std::make_unique<CollisionWorld>()) {
    World::Get().AddSystem(SystemPhase::Physics, [] { PhysicsScene::Get().Step(); });
}

void PhysicsScene::Add(Collider* c) {
    // An index of 0 or more means the collider is already listed, so a second Add changes nothing.
    if (c->mRegistryIndex >= 0) return;
    c->mRegistryIndex = static_cast<int32_t>(mColliders.size());
    mColliders.push_back(c);
    // The new version makes the next Sync walk the colliders, which brings the new one's body up
    // to date.
    ++mVersion;
}

void PhysicsScene::Remove(Collider* c) {
    if (c->mRegistryIndex < 0) return;
    auto i = static_cast<size_t>(c->mRegistryIndex);
    // The slot is cleared only if it really holds this collider, so a stale index cannot knock out
    // another one.
    if (i < mColliders.size() && mColliders[i] == c) {
        // Leave a hole and close the holes now and then: the order of addition
        // stays (queries report in it) and removal stays cheap.
        mColliders[i] = nullptr;
        // Closing up waits for more than 64 holes that also make up more than half the list: with
        // 65 holes, 129 entries are closed up (130 > 129) but 130 are not. The survivors keep
        // their relative order, yet their indices change, so an index must not be kept across a
        // Remove.
        if (++mHoles > 64 && mHoles * 2 > mColliders.size()) {
            size_t k = 0;
            for (Collider* x : mColliders) {
                if (!x) continue;
                x->mRegistryIndex = static_cast<int32_t>(k);
                mColliders[k++] = x;
            }
            mColliders.resize(k);
            mHoles = 0;
        }
    }
    // Marks the collider as unlisted, which makes a second Remove return at the top and lets Add
    // take it again.
    c->mRegistryIndex = -1;
    // mParked and mWaiting hold raw pointers, so the collider has to leave both here; otherwise a
    // later sync would read it after its destruction.
    if (c->mBody && c->mBody->parked) {
        std::erase(mParked, c);
        mBodies->Unpark(*c->mBody);
    }
    if (c->mWaiting) {
        std::erase(mWaiting, c);
        c->mWaiting = false;
    }
    if (c->mBody) mBodies->Remove(*c->mBody);
    ++mVersion;
}

// The flag keeps a collider from being listed twice. SyncChanged clears it before trying the
// collider again, so one that still fails can be listed anew.
void PhysicsScene::Wait(Collider* c) {
    if (c->mWaiting) return;
    c->mWaiting = true;
    mWaiting.push_back(c);
}

void PhysicsScene::UnparkLive() {
    // Both versions are noted before the walk, so a change made during it shows up as new at the
    // next sync.
    mParkedSeen = mLivenessVersion;
    mParkedSeenState = Object::StateVersion();
    size_t k = 0;
    for (Collider* c : mParked) {
        ColliderBody* body = c->mBody.get();
        if (body && body->parked && !c->IsLive()) {
            // Colliders that are still off move to the front of the same list. k never passes the
            // reading position, so no entry is overwritten before it is read.
            mParked[k++] = c;
            continue;
        }
        if (!body || !body->parked) continue;
        mBodies->Unpark(*body);
        // The body is placed only if Sync returns true and has not put it in the world already.
        if (c->Sync() && !body->inWorld) mBodies->Place(*body);
    }
    mParked.resize(k);
}

// The slow half of Sync, in three passes: parked colliders that may be live again, then colliders
// whose transform or shape changed, then those waiting for a shape.
void PhysicsScene::SyncChanged() {
    if (!mParked.empty() && (mParkedSeen != mLivenessVersion || mParkedSeenState != Object::StateVersion()))
        UnparkLive();
    // Read before the walk and stored after it, so a transform that changes while colliders sync
    // still triggers the next walk.
    uint64_t moved = Transform::AnyChangeCount();
    if (moved != mSyncedTransforms || mVersion != mSyncedVersion) {
        for (Collider* c : mColliders) {
            if (!c) continue;
            // Most colliders stand still: their check without the call.
            const Transform* t = c->transform();
            if (t && t == c->mCachedTransform && c->mBody && c->mCachedShapeVersion == c->mShapeVersion &&
                c->mCachedTransformVersion == t->version())
                continue;
            c->Sync();
        }
        mSyncedTransforms = moved;
        mSyncedVersion = mVersion;
    }
    if (mWaiting.empty()) return;
    std::vector<Collider*> waiting;
    // The list is swapped out first, because a collider that still has no shape may call Wait from
    // its Sync, and growing mWaiting during the loop would break the iteration.
    waiting.swap(mWaiting);
    for (Collider* c : waiting) {
        c->mWaiting = false;
        c->mCachedShapeVersion = 0;
        c->Sync();
    }
}

// The normal is not of unit length; Deliver scales it. With a's centre at (0, 3, 0) and the
// nearest point of b at (0, 1, 0), it is (0, 2, 0) here and reaches hooks as (0, 1, 0).
void PhysicsScene::Apart(Collider* a, Collider* b, glm::vec3& point, glm::vec3& normal) {
    glm::vec3 centre = a->Shape().center;
    point = b->ClosestPoint(centre);
    normal = centre - point;
}

// Takes back the counts Step added when the pair began, so it must run exactly once for each pair
// that leaves mPairs. A side already destroyed has no count left to lower.
void PhysicsScene::Forget(Pair& p) {
    if (Collider* a = p.a.get()) --a->mContactCount;
    if (Collider* b = p.b.get()) --b->mContactCount;
}

// The count spares colliders without contacts the walk over all pairs. The collider must still
// resolve through its Ref handles at this point, or its pairs would not be found.
void PhysicsScene::ColliderGone(Collider* c) {
    if (c->mContactCount <= 0) return;
    std::vector<Pair> ended;
    for (auto it = mPairs.begin(); it != mPairs.end();) {
        if (it->second.a.get() == c || it->second.b.get() == c) {
            Forget(it->second);
            // Copied out and erased before any hook runs: a hook may end further pairs, which
            // would invalidate the iterator of this loop.
            ended.push_back(it->second);
            it = mPairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ended) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        // An exit delivered earlier in this loop may have destroyed either side.
        if (!a || !b) continue;
        glm::vec3 point, n;
        Apart(a, b, point, n);
        DeliverBoth(p.a, p.b, p.trigger, Phase::Exit, point, n);
    }
}

namespace {

// The hooks of the handler's own, as bits: its table's entries that are not
// the interface's empty ones. Without GCC's bound member function pointers
// every hook counts as its own.
template <class Handler, class... Hooks>
uint8_t OwnHooks(Handler* h, Hooks... hooks) {
    // The bit moves up once per hook in argument order, so enter, stay and exit are worth 1, 2 and
    // 4; a handler with its own enter and exit hooks gets 5.
    uint8_t bits = 0, bit = 1;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    // An instance of the bare interface, whose table entries serve as the empty hooks to compare
    // with. The interface must therefore stay free of pure virtual methods.
    static Handler plain;
    ((bits |= reinterpret_cast<void*>(h->*hooks) != reinterpret_cast<void*>(plain.*hooks) ? bit : 0, bit <<= 1), ...);
#pragma GCC diagnostic pop
#else
    (void)h;
    ((bits |= bit, bit <<= 1, (void)hooks), ...);
#endif
    return bits;
}

// Walks the components once, in their order; one that implements both interfaces goes into both
// lists. The combined bits let Hears answer without going through the entries.
[[gnu::noinline]] std::shared_ptr<ContactHandlers> FindHandlers(GameObject* go) {
    auto found = std::make_shared<ContactHandlers>();
    found->object = Ref<GameObject>(go);
    found->version = go->ComponentsVersion();
    for (auto& c : go->Components()) {
        if (auto* h = dynamic_cast<ITriggerHandler*>(c.get())) {
            const uint8_t hooks = OwnHooks(h, &ITriggerHandler::OnTriggerEnter, &ITriggerHandler::OnTriggerStay,
                                           &ITriggerHandler::OnTriggerExit);
            found->triggers.push_back({Ref<Component>(c.get()), h, hooks});
            found->triggerHooks |= hooks;
        }
        if (auto* h = dynamic_cast<ICollisionHandler*>(c.get())) {
            const uint8_t hooks = OwnHooks(h, &ICollisionHandler::OnCollisionEnter, &ICollisionHandler::OnCollisionStay,
                                           &ICollisionHandler::OnCollisionExit);
            found->collisions.push_back({Ref<Component>(c.get()), h, hooks});
            found->collisionHooks |= hooks;
        }
    }
    return found;
}

}  // namespace

// The object is compared as well as its version, since slot 1 can be asked for a different object
// when the collider's rigidbody changes. The result refers to the slot itself, which a later call
// may refill, so a caller that runs hooks must copy the pointer.
inline const std::shared_ptr<const ContactHandlers>& PhysicsScene::HandlersOf(Collider* self, int slot,
                                                                              GameObject* go) {
    std::shared_ptr<const ContactHandlers>& kept = self->mHandlers[slot];
    if (!kept || kept->object.get() != go || kept->version != go->ComponentsVersion()) kept = FindHandlers(go);
    return kept;
}

// A kept null is a valid answer too: it means no rigidbody was found. The hierarchy and rigidbody
// counters are global, so a change anywhere in the scene sends the next call to the full lookup.
inline Rigidbody* PhysicsScene::RigidbodyOf(const Collider* c, const GameObject* go) {
    Rigidbody* rb = c->mRigidbody;
    if (go->activeInHierarchy() && c->mRigidbodyHierarchy == Transform::HierarchyVersion() &&
        c->mRigidbodyChanges == Rigidbody::Changes() && (!rb || !rb->IsDestroying()))
        return rb;
    return c->attachedRigidbody();
}

bool PhysicsScene::Hears(Collider* self, bool trigger, Phase phase) {
    GameObject* own = self->gameObject();
    if (!own) return false;
    const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(phase));
    const ContactHandlers& h = *HandlersOf(self, 0, own);
    // The phase picks one bit: Stay is 1 << 1 = 2, so an object whose combined hooks are 5 (enter
    // and exit) does not hear it.
    if (((trigger ? h.triggerHooks : h.collisionHooks) & bit) != 0) return true;
    Rigidbody* rb = RigidbodyOf(self, own);
    GameObject* second = rb ? rb->gameObject() : nullptr;
    // With the rigidbody on the collider's own object, slot 0 has already given the answer.
    if (!second || second == own) return false;
    const ContactHandlers& r = *HandlersOf(self, 1, second);
    return ((trigger ? r.triggerHooks : r.collisionHooks) & bit) != 0;
}

// The handles are taken by reference and tested again between the two deliveries. The caller must
// own them for the whole call, not pass those inside mPairs, because a hook may erase that entry.
void PhysicsScene::DeliverBoth(const Ref<Collider>& a, const Ref<Collider>& b, bool trigger, Phase phase,
                               const glm::vec3& point, const glm::vec3& normal) {
    if (!a || !b) return;
    Deliver(a, b, trigger, phase, point, normal);
    if (a && b) Deliver(b, a, trigger, phase, point, -normal);
}

void PhysicsScene::Deliver(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, bool trigger, Phase phase,
                           const glm::vec3& point, const glm::vec3& normalTowardsSelf) {
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    // Most contacts reach objects without a hook of their kind and phase:
    // those cost a look at the kept handlers only.
    if (!self || !other || !Hears(self, trigger, phase)) return;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    Rigidbody* rb = self->attachedRigidbody();
    // Set only when the rigidbody sits on another object; otherwise the same hooks would run
    // twice.
    if (rb && rb->gameObject() != self->gameObject()) targets[1] = rb->gameObject();
    const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(phase));

    // The collision is made in a slot kept for this depth of delivery (a
    // hook may end other contacts, which are delivered inside it), so that
    // its contact list is not allocated for every delivery.
    static std::vector<std::unique_ptr<Collision>> made;
    // The outermost delivery gets slot 0 and one started by a hook gets slot 1. The destructor
    // gives the depth back on every way out, exceptions included.
    struct Depth {
        size_t at;
        Depth() : at(sDeliveryDepth++) {}
        ~Depth() { --sDeliveryDepth; }
    } depth;
    // Growing this list moves the pointers, not the collisions they own, so a collision that an
    // outer hook holds by reference stays where it is during nested deliveries.
    if (!trigger && made.size() <= depth.at) made.resize(depth.at + 1);
    Collision* collision = trigger ? nullptr : made[depth.at].get();
    if (!trigger) {
        if (!collision) {
            made[depth.at] = std::make_unique<Collision>();
            collision = made[depth.at].get();
        }
        collision->collider = other;
        collision->rigidbody = other->attachedRigidbody();
        // A side without a rigidbody counts as standing still. With self moving at (2, 0, 0) and
        // the other side at rest, the relative velocity is (-2, 0, 0).
        glm::vec3 vo = collision->rigidbody ? collision->rigidbody->velocity : glm::vec3(0.0f);
        glm::vec3 vs = rb ? rb->velocity : glm::vec3(0.0f);
        collision->relativeVelocity = vo - vs;
        collision->impulse = glm::vec3(0.0f);
        ContactPoint cp;
        cp.point = point;
        float len = glm::length(normalTowardsSelf);
        // Too short a normal, as when a's centre coincides with the contact point, is replaced by
        // straight up instead of being divided by nearly zero.
        cp.normal = len > 1e-6f ? normalTowardsSelf / len : glm::vec3(0, 1, 0);
        cp.thisCollider = self;
        cp.otherCollider = other;
        collision->contacts.assign(1, cp);
    }
    // Held by Ref because hooks on the first object may destroy the second one before its turn.
    Ref<GameObject> second(targets[1]);
    for (int slot = 0; slot < 2; ++slot) {
        GameObject* go = slot == 0 ? targets[0] : second.get();
        if (!go) continue;
        // A hook on the first object may have destroyed this collider: then
        // the second object's handlers are found without keeping them.
        Collider* me = selfRef.get();
        // A copy of the pointer, not a reference to the slot: a hook may add or remove components
        // or destroy the collider, and the list being walked has to outlive that.
        const std::shared_ptr<const ContactHandlers> handlers = me ? HandlersOf(me, slot, go) : FindHandlers(go);
        // A standard exception from one hook is logged here, so the remaining hooks and pairs
        // still get their turn.
        auto call = [&](Component* c, const char* hook, auto&& run) {
            try {
                run();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in ") + c->GetTypeName() + " on " + go->name() + " " + hook + ": " +
                           e.what());
            }
        };
        if (trigger) {
            const char* hook = phase == Phase::Enter ? "OnTriggerEnter" : phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit";
            for (const auto& [ref, h, hooks] : handlers->triggers) {
                // Hears looked at the hooks of all components together, so each entry is still
                // checked for its own.
                if (!(hooks & bit)) continue;
                Component* c = ref.get();
                // Tested before each hook, since the one before may have destroyed this component
                // or the other collider.
                if (!c || c->IsDestroying() || !otherRef) continue;
                call(c, hook, [&, h = h] {
                    if (phase == Phase::Enter) h->OnTriggerEnter(other);
                    else if (phase == Phase::Stay) h->OnTriggerStay(other);
                    else h->OnTriggerExit(other);
                });
            }
        } else {
            const char* hook = phase == Phase::Enter ? "OnCollisionEnter" : phase == Phase::Stay ? "OnCollisionStay" : "OnCollisionExit";
            for (const auto& [ref, h, hooks] : handlers->collisions) {
                if (!(hooks & bit)) continue;
                Component* c = ref.get();
                if (!c || c->IsDestroying() || !otherRef) continue;
                call(c, hook, [&, h = h] {
                    if (phase == Phase::Enter) h->OnCollisionEnter(*collision);
                    else if (phase == Phase::Stay) h->OnCollisionStay(*collision);
                    else h->OnCollisionExit(*collision);
                });
            }
        }
    }
}

// All changes to mPairs and the contact counts are made before the first hook runs. A hook that
// destroys a collider thus finds complete pairs to end through ColliderGone.
void PhysicsScene::Step() {
    if (mStepping) return;  // a hook that asks for a step while one runs
    mStepping = true;
    Sync();
    static std::vector<ColliderBody*> parking;
    parking.clear();
    for (Collider* c : mColliders) {
        if (!c) continue;
        const bool live = c->IsLive();
        if (!live && c->mBody && c->mBody->inWorld) {
            parking.push_back(c->mBody.get());
            // Listed here so that a later sync can bring the body back; the parking itself is done
            // for all of them together after the loop.
            mParked.push_back(c);
        }
        // Liveness and rigidbody are worked out once per collider, as a collider may turn up in
        // many candidate pairs below.
        c->mStepLive = live && c->mBody && c->mBody->shape.kind != WorldShape::Kind::None;
        c->mStepRigidbody = c->mStepLive ? c->attachedRigidbody() : nullptr;
        if (c->mStepLive) {
            mBodies->SetMoving(*c->mBody, c->mStepRigidbody != nullptr);
            mBodies->SetLayer(*c->mBody, c->gameObject()->layer());
        }
    }

    struct Touch {
        uint64_t rank;  // the two sides' places in the order of addition
        uint64_t key;
        Collider *a, *b;
        bool trigger;
        bool kept;  // a pair of the last step goes on
        glm::vec3 point, normal;  // normal towards a
    };
    // Kept from step to step (a step never runs inside another), so that a
    // step in a fight allocates nothing.
    static std::vector<Touch> touches;
    static std::vector<std::pair<ColliderBody*, ColliderBody*>> candidates;
    touches.clear();
    candidates.clear();
    mBodies->Park(parking);
    mBodies->Pairs(candidates);
    for (auto [bx, by] : candidates) {
        Collider* x = bx->owner;
        Collider* y = by->owner;
        if (!x->mStepLive || !y->mStepLive) continue;
        if (!x->mStepRigidbody && !y->mStepRigidbody) continue;
        if (x->mStepRigidbody == y->mStepRigidbody) continue;  // parts of one body
        if (!Physics::LayersMeet(x->gameObject()->layer(), y->gameObject()->layer())) continue;
        // The side added first is a, and its hooks run first.
        if (x->mRegistryIndex > y->mRegistryIndex) {
            std::swap(x, y);
            // The bodies are swapped along with the colliders, so that the normal from Contact
            // still points towards a.
            std::swap(bx, by);
        }
        // A trigger's hooks take no point of contact.
        const bool trigger = x->isTrigger() || y->isTrigger();
        glm::vec3 point(0.0f), normal(0.0f);
        if (trigger ? !mBodies->Touch(*bx, *by) : !mBodies->Contact(*bx, *by, point, normal)) continue;
        // Sorts by a's place and then by b's: (2, 5) comes before (2, 9), and both before (3, 4).
        const uint64_t rank = (static_cast<uint64_t>(static_cast<uint32_t>(x->mRegistryIndex)) << 32) |
                              static_cast<uint32_t>(y->mRegistryIndex);
        touches.push_back({rank, PairKey(x, y), x, y, trigger, false, point, normal});
    }

    // Report in the order the colliders were added, not in the broadphase's.
    std::sort(touches.begin(), touches.end(), [](const Touch& l, const Touch& r) { return l.rank < r.rank; });

    // The pairs of the last step that go on are marked with this step; the
    // others end.
    ++mStepCount;
    for (Touch& t : touches) {
        auto it = mPairs.find(t.key);
        // A pair whose trigger setting changed is left unmarked: it ends as its old kind and
        // enters as the new one within this step.
        if (it == mPairs.end() || it->second.trigger != t.trigger) continue;
        it->second.step = mStepCount;
        t.kept = true;
    }

    struct Exit {
        Ref<Collider> a, b;
        bool trigger;
        glm::vec3 point, normal;
    };
    static std::vector<Exit> exits;
    // Enters and stays: indices into touches.
    static std::vector<size_t> enters, stays;
    exits.clear();
    enters.clear();
    stays.clear();
    for (auto it = mPairs.begin(); it != mPairs.end();) {
        if (it->second.step == mStepCount) {
            ++it;
            continue;
        }
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        // Has to come before the handles are moved out below, as it reaches the colliders through
        // them.
        Forget(it->second);
        if (a && b) {
            glm::vec3 point(0.0f), n(0.0f);
            if (!it->second.trigger) Apart(a, b, point, n);
            exits.push_back({std::move(it->second.a), std::move(it->second.b), it->second.trigger, point, n});
        }
        it = mPairs.erase(it);
    }
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch& t = touches[i];
        if (t.kept) {
            stays.push_back(i);
            continue;
        }
        // The ended pairs are erased by now. If the old entry of a pair that changed kind were
        // still there, emplace would find its key and insert nothing.
        mPairs.emplace(t.key, Pair{Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger, mStepCount});
        ++t.a->mContactCount;
        ++t.b->mContactCount;
        enters.push_back(i);
    }

    // Exits go out first, in the order of the map, then enters and stays in order of rank.
    for (const Exit& e : exits) DeliverBoth(e.a, e.b, e.trigger, Phase::Exit, e.point, e.normal);
    for (auto [list, phase] : {std::pair{&enters, Phase::Enter}, std::pair{&stays, Phase::Stay}}) {
        for (size_t i : *list) {
            // Only the key, kind and geometry are used from here on: the raw a and b of the touch
            // may point to colliders that a hook has destroyed.
            const Touch& t = touches[i];
            // A hook earlier in this step may have ended the pair (destroyed a side).
            auto it = mPairs.find(t.key);
            if (it == mPairs.end()) continue;
            // A side gone, or neither side hears it (a trigger's stays,
            // mostly): nothing to do.
            Collider* x = it->second.a.get();
            Collider* y = it->second.b.get();
            if (!x || !y || (!Hears(x, t.trigger, phase) && !Hears(y, t.trigger, phase))) continue;
            // The pair's handles, kept while its hooks run: a hook may end it.
            const Ref<Collider> a = it->second.a, b = it->second.b;
            DeliverBoth(a, b, t.trigger, phase, t.point, t.normal);
        }
    }
    // Releases the handles now instead of holding them until the next step.
    exits.clear();
    mStepping = false;
}

}  // namespace engine
