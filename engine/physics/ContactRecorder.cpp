/*
 * Copies what is needed from a Box2D contact into an event while the callback runs. BeginContact
 * and EndContact both go through Record, and events_ keeps them in the order they came.
 */
#include "engine/physics/ContactRecorder.h"

#include "engine/physics/Collider.h"

namespace engine {

void ContactRecorder::BeginContact(b2Contact* contact) {
    if (recording_) Record(*contact, true);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    if (recording_) Record(*contact, false);
}

void ContactRecorder::Record(b2Contact& contact, bool begin) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    // Fixtures without a collider have nobody to tell, and two fixtures of one collider do not
    // count as a contact.
    if (!a || !b || a == b) return;
    ContactEvent e;
    e.a.Reset(a);
    e.b.Reset(b);
    e.generationA = a->generation_;
    e.generationB = b->generation_;
    e.begin = begin;
    e.sensor = fa->IsSensor() || fb->IsSensor();
    // Sensor contacts and ends carry no geometry; those fields keep their zeros.
    if (begin && !e.sensor) {
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        int n = contact.GetManifold()->pointCount;
        // The touch point is the mean of the manifold's points: (0, 0) and (2, 0) give (1, 0).
        b2Vec2 p(0.0f, 0.0f);
        for (int i = 0; i < n; ++i) p += wm.points[i];
        if (n > 0) p *= 1.0f / static_cast<float>(n);
        // Taken during the callback, since the bodies may move differently once the step is over.
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
        e.point = {p.x, p.y};
        e.normal = {wm.normal.x, wm.normal.y};
        e.velocityA = {va.x, va.y};
        e.velocityB = {vb.x, vb.y};
    }
    events_.push_back(std::move(e));
}

}  // namespace engine
