/*
 * Delivers a melee blow by querying a circle for colliders, picking one target per collider's
 * object and calling its operations through the type registry. Strike drives the process: TargetOn
 * ranks the object's behaviours by what KindOf makes of their types, then Damage is called,
 * followed by PushBack for enemies.
 */
#include "game/player/AttackHitTest.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {

// Calls here pass a null argument, so an operation that expects one is treated as absent.
const engine::OperationInfo* PlainOperation(const engine::TypeInfo& type, const char* name) {
    const engine::OperationInfo* op = type.FindOperation(name);
    return op && op->argumentType.empty() ? op : nullptr;
}

// Lower is hit first.
int Rank(AttackHitTest::Kind kind) {
    switch (kind) {
        case AttackHitTest::Kind::Enemy: return 0;
        case AttackHitTest::Kind::Destructible: return 1;
        case AttackHitTest::Kind::Item: return 2;
        case AttackHitTest::Kind::None: break;
    }
    return 3;
}

}  // namespace

AttackHitTest::Kind AttackHitTest::KindOf(const engine::TypeInfo* type) {
    if (!type || !PlainOperation(*type, "Damage")) return Kind::None;
    // Tested before the names, so a type called "Destructible" that also has PushBack counts as an
    // enemy.
    if (PlainOperation(*type, "PushBack")) return Kind::Enemy;
    if (type->name == "Destructible") return Kind::Destructible;
    if (type->name == "ItemNudge") return Kind::Item;
    return Kind::None;
}

engine::Behaviour* AttackHitTest::TargetOn(const engine::GameObject& object, Kind& kind) {
    engine::Behaviour* best = nullptr;
    kind = Kind::None;
    for (const auto& b : object.Behaviours()) {
        if (!b || b->DestroyPending()) continue;
        const Kind k = KindOf(b->Type());
        // The strict comparison keeps the first behaviour among equals, and None never beats the
        // starting None, so `best` stays null when nothing qualifies.
        if (Rank(k) < Rank(kind)) {
            best = b.get();
            kind = k;
        }
    }
    return best;
}

int AttackHitTest::Strike(engine::PhysicsWorld& physics, glm::vec2 centre, float radius) {
    // A hit may switch colliders off or remove behaviours; hold the rest weakly.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : physics.OverlapCircleAll(centre, radius, engine::kDefaultQueryMask)) found.emplace_back(c);

    int hits = 0;
    for (const auto& ref : found) {
        engine::Collider* collider = ref.Get();
        // An earlier hit in this loop may have destroyed this collider.
        if (!collider) continue;
        Kind kind = Kind::None;
        engine::Behaviour* target = TargetOn(collider->Object(), kind);
        if (!target) continue;
        // Damage may destroy the target, so this weak reference is checked before PushBack touches
        // it. The hit still counts.
        engine::Ref<engine::Behaviour> alive(target);
        PlainOperation(*target->Type(), "Damage")->Call(*target, nullptr);
        ++hits;
        if (kind == Kind::Enemy && alive) PlainOperation(*target->Type(), "PushBack")->Call(*target, nullptr);
    }
    return hits;
}

}  // namespace game
