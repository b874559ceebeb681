/*
 * Counts touching fixtures per pair of colliders and turns the first and last touch into hook
 * calls. Deliver runs a step's events through Begin and End, then lets ReleaseHeld end the pairs
 * that Hold parked and no new contact revived; Drop ends a collider's pairs outside that flow.
 * Hooks may change the pairs while they run, so pairs_, held_ and the colliders' pairCount_ are
 * brought up to date before anyone is told, and the code then goes on with copies, serials and
 * Refs.
 */
#include "engine/physics/ContactDispatcher.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

void TellObject(GameObject& object, const Ref<Collider>& own, const Ref<Collider>& other,
                const std::function<void(Behaviour&)>& hook) {
    // Tested again before each behaviour, because the previous hook may have destroyed the object
    // or either collider.
    Ref<GameObject> keep(&object);
    // Index loop: hooks may attach behaviours to the object.
    for (std::size_t i = 0; keep && own && other && i < object.Behaviours().size(); ++i) {
        Behaviour& b = *object.Behaviours()[i];
        // While an object is being switched off its behaviours go dark one by one;
        // none of them hears of contacts any more.
        if (b.IsLive() && object.ActiveInHierarchy()) hook(b);
    }
}

}  // namespace

// Orders the two by address, so (a, b) and (b, a) find the same entry.
ContactDispatcher::Key ContactDispatcher::KeyOf(const Collider& a, const Collider& b) {
    return &a < &b ? Key{&a, &b} : Key{&b, &a};
}

void ContactDispatcher::TellSide(Collider& own, Collider& other, const std::function<void(Behaviour&)>& hook) {
    Ref<Collider> ownRef(&own), otherRef(&other);
    GameObject& object = own.Object();
    // Looked up before any hook runs; afterwards `own` may be gone, and bodyRef tells whether this
    // object still exists.
    GameObject* bodyObject =
        own.body_ && own.body_->rigidBody ? &own.body_->rigidBody->Object() : nullptr;
    Ref<GameObject> bodyRef(bodyObject);
    TellObject(object, ownRef, otherRef, hook);
    if (bodyObject && bodyObject != &object && bodyRef) TellObject(*bodyObject, ownRef, otherRef, hook);
}

void ContactDispatcher::Deliver(const std::vector<ContactEvent>& events, std::uint64_t completedSteps) {
    for (const ContactEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        // Fixtures made again or removed since the step: that contact is gone.
        if (!a || !b || !a->online_ || !b->online_) continue;
        // A collider rebuilt since the event was recorded has another generation, and the event
        // speaks of its old fixtures.
        if (a->generation_ != e.generationA || b->generation_ != e.generationB) continue;
        if (e.begin)
            Begin(e, *a, *b);
        else
            End(*a, *b);
    }
    // Has to follow the events: a held pair that touched again in this step is taken off hold by
    // Begin first.
    if (held_ > 0) ReleaseHeld(completedSteps);
}

void ContactDispatcher::Begin(const ContactEvent& e, Collider& a, Collider& b) {
    Key key = KeyOf(a, b);
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        Pair p;
        p.lo.Reset(const_cast<Collider*>(key.lo));
        p.hi.Reset(const_cast<Collider*>(key.hi));
        p.contacts = 1;
        p.sensor = e.sensor;
        p.serial = nextSerial_++;
        ++a.pairCount_;
        ++b.pairCount_;
        // Copied out because p is moved into the map, and hooks run by Announce may erase the
        // entry.
        std::uint64_t serial = p.serial;
        pairs_.emplace(key, std::move(p));
        Announce(key, serial, e, a, b);
        return;
    }
    Pair& p = it->second;
    if (!p.held) {
        ++p.contacts;
        return;
    }
    // First touch since Hold, which set the count to 0, so counting starts again at 1.
    p.held = false;
    --held_;
    p.contacts = 1;
    if (p.sensor == e.sensor) return;  // the same overlap, through new fixtures
    // A trigger became solid or the other way round: the old kind of touch ends and
    // the new one begins.
    Pair old = p;
    // The entry is made ready for the new kind of touch before SendLeft runs hooks; the copy `old`
    // still knows who was told of the previous one.
    p.sensor = e.sensor;
    p.toldLo = p.toldHi = false;
    p.serial = nextSerial_++;
    std::uint64_t serial = p.serial;
    Ref<Collider> ra(&a), rb(&b);
    if (old.sensor) SendLeft(old);
    if (ra && rb) Announce(key, serial, e, a, b);
}

void ContactDispatcher::Announce(Key key, std::uint64_t serial, const ContactEvent& e, Collider& a, Collider& b) {
    // Finds the entry afresh for each side. The serial tells this touch from a later one of the
    // same two colliders, which would have the same key.
    auto current = [this, key, serial]() -> Pair* {
        auto it = pairs_.find(key);
        return it != pairs_.end() && it->second.serial == serial ? &it->second : nullptr;
    };
    auto tell = [&](Collider& own, Collider& other, bool ownIsA) {
        Pair* p = current();
        if (!p) return;  // a hook on the other side already ended the pair
        (&own == p->lo.RawUnchecked() ? p->toldLo : p->toldHi) = true;
        if (e.sensor) {
            TellSide(own, other, [&other](Behaviour& h) { h.OnTriggerEntered(other); });
            return;
        }
        Contact c;
        c.collider = &other;
        c.own = &own;
        c.point = e.point;
        // The event's normal runs from a to b, and each side gets it pointing from the other
        // collider towards itself. With normal (0, -1), a receives (0, 1) and b receives (0, -1).
        c.normal = ownIsA ? -e.normal : e.normal;
        // Velocity of the other as seen from own: if a falls at (0, -5) onto a resting b, a gets
        // (0, 5) and b gets (0, -5).
        c.relativeVelocity = ownIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        TellSide(own, other, [&c](Behaviour& h) { h.OnCollided(c); });
    };
    Ref<Collider> ra(&a), rb(&b);
    tell(a, b, true);
    if (ra && rb) tell(b, a, false);
}

void ContactDispatcher::End(Collider& a, Collider& b) {
    auto it = pairs_.find(KeyOf(a, b));
    if (it == pairs_.end() || it->second.held) return;
    // With three fixtures touching, the first two ends only lower the count to 1; the third ends
    // the pair.
    if (--it->second.contacts > 0) return;
    // Copied and erased first, so hooks find the pair already gone.
    Pair p = it->second;
    Erase(it);
    if (p.sensor) SendLeft(p);
}

void ContactDispatcher::Erase(std::unordered_map<Key, Pair, KeyHash>::iterator it) {
    Pair& p = it->second;
    if (p.held) --held_;
    // The keys are the colliders' addresses; a pair never outlives its colliders.
    --const_cast<Collider*>(it->first.lo)->pairCount_;
    // Both counts are lowered before the erase, as the key is read through the iterator.
    --const_cast<Collider*>(it->first.hi)->pairCount_;
    pairs_.erase(it);
}

// Expects a copy, not an entry of pairs_, since the first side's hooks may erase entries before
// the second side is looked at.
void ContactDispatcher::SendLeft(const Pair& p) {
    Collider* lo = p.lo.Get();
    Collider* hi = p.hi.Get();
    if (!lo || !hi) return;
    Ref<Collider> rlo(lo), rhi(hi);
    if (p.toldLo) TellSide(*lo, *hi, [hi](Behaviour& h) { h.OnTriggerLeft(*hi); });
    if (p.toldHi && rlo && rhi) TellSide(*hi, *lo, [lo](Behaviour& h) { h.OnTriggerLeft(*lo); });
}

void ContactDispatcher::Drop(Collider& collider) {
    // Spares a walk over all pairs for a collider that has none.
    if (collider.pairCount_ <= 0) return;
    // Gathered first and told after the loop, because a hook that adds or removes pairs would
    // upset the iteration.
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.lo == &collider || it->first.hi == &collider) {
            ended.push_back(it->second);
            auto next = std::next(it);
            Erase(it);
            it = next;
        } else {
            ++it;
        }
    }
    for (const Pair& p : ended)
        if (p.sensor) SendLeft(p);
}

void ContactDispatcher::Hold(Collider& collider, std::uint64_t completedSteps) {
    if (collider.pairCount_ <= 0) return;
    for (auto& [key, p] : pairs_) {
        if (key.lo != &collider && key.hi != &collider) continue;
        p.contacts = 0;
        // held_ counts pairs, not calls: holding a pair twice only renews heldAt.
        if (!p.held) ++held_;
        p.held = true;
        // A pair held at step count 7 survives a Deliver with 7 and ends in the one with 8, unless
        // Begin revived it.
        p.heldAt = completedSteps;
    }
}

void ContactDispatcher::ReleaseHeld(std::uint64_t completedSteps) {
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // Held before the step that just ran, and still not touching again.
        if (it->second.held && it->second.heldAt < completedSteps) {
            ended.push_back(it->second);
            auto next = std::next(it);
            Erase(it);
            it = next;
        } else {
            ++it;
        }
    }
    for (const Pair& p : ended)
        if (p.sensor) SendLeft(p);
}

}  // namespace engine
