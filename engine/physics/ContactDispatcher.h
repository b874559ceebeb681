#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/ContactRecorder.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;

/// Turns fixture contacts into collider notifications. It keeps, per pair of
/// colliders, how many of their fixtures touch, so a collider made of several
/// fixtures (a capsule, terrain) reports one enter and one leave per pair.
///
/// Notifications go to every live behaviour of each collider's object, and also of
/// the RigidBody's object when the collider sits on a child of it: trigger pairs get
/// OnTriggerEntered / OnTriggerLeft, solid pairs OnCollided when they begin. Hooks
/// may disable, deactivate or destroy anything; what was removed in the meantime is
/// skipped, and a side is only told "left" if it was told "entered".
class ContactDispatcher {
public:
    /// Counts the events of the last step and tells the behaviours. `completedSteps`
    /// is the number of steps taken so far (see Hold).
    void Deliver(const std::vector<ContactEvent>& events, std::uint64_t completedSteps);
    /// The collider left the world: all its pairs end now, and both sides of each
    /// trigger pair are told OnTriggerLeft at once.
    void Drop(Collider& collider);
    /// The collider's fixtures are being made again (new shape, scale, trigger
    /// flag, body): its pairs are kept quietly until the step after this one; pairs
    /// that do not touch again then end as usual.
    void Hold(Collider& collider, std::uint64_t completedSteps);

    std::size_t PairCount() const { return pairs_.size(); }

private:
    struct Key {
        const Collider* lo = nullptr;
        const Collider* hi = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            auto a = reinterpret_cast<std::uintptr_t>(k.lo), b = reinterpret_cast<std::uintptr_t>(k.hi);
            return std::hash<std::uintptr_t>()(a * 0x9E3779B97F4A7C15ull ^ (b + (a << 6) + (a >> 2)));
        }
    };
    struct Pair {
        Ref<Collider> lo;
        Ref<Collider> hi;
        int contacts = 0;
        bool sensor = false;
        bool held = false;
        std::uint64_t heldAt = 0;
        bool toldLo = false;
        bool toldHi = false;
        std::uint64_t serial = 0;
    };

    static Key KeyOf(const Collider& a, const Collider& b);
    void Begin(const ContactEvent& e, Collider& a, Collider& b);
    void End(Collider& a, Collider& b);
    void Announce(Key key, std::uint64_t serial, const ContactEvent& e, Collider& a, Collider& b);
    void Erase(std::unordered_map<Key, Pair, KeyHash>::iterator it);
    void SendLeft(const Pair& pair);
    void ReleaseHeld(std::uint64_t completedSteps);
    /// Calls `hook` on every live behaviour of `own`'s object (and of its body's
    /// object), while `own` and `other` exist.
    static void TellSide(Collider& own, Collider& other, const std::function<void(Behaviour&)>& hook);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::size_t held_ = 0;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
