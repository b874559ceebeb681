// World values read through a transform must always be the ones its current local
// values and parent chain give, bit for bit, however the chain changed since the
// last read (the playthrough scripts replay exact inputs, so a stale or rounded
// position would show up as a different run).
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "tests/fixtures/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// The world values worked out from scratch, the way the transform defines them.
glm::mat4 FreshMatrix(const Transform& t) {
    // Scale applies first, then rotation, then translation: without rotation, x = 1 under scale 2
    // and position 3 lands at 5. The products are also grouped in this order because float
    // multiplication rounds differently when regrouped, and the results are compared exactly.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    // Recurses up to the root, whose local matrix is used as it is.
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}
glm::vec3 FreshPosition(const Transform& t) {
    // Sends the local position through the parent's matrix, with w = 1 so that the parent's
    // translation counts. Reading the last column of the object's own matrix is the same
    // mathematics but need not round to the same bits.
    return t.Parent() ? glm::vec3(FreshMatrix(*t.Parent()) * glm::vec4(t.LocalPosition(), 1.0f)) : t.LocalPosition();
}
glm::quat FreshRotation(const Transform& t) {
    // The parent's rotation stands on the left, so the local one acts first. Quaternion products
    // do not commute, so the order matters.
    return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
glm::vec3 FreshScale(const Transform& t) {
    // A plain product per axis that ignores rotation: (2, -0.5, 1) above (-1.5, 0.75, 1) gives
    // (-3, -0.375, 1). Signs survive, so mirroring can be read from it.
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}

// Compares with exact equality and no tolerance. The expected values come from the locals and
// parent links as they are now, so a world value kept from before a change fails here.
void ExpectFresh(const Transform& t, const std::string& step) {
    const std::string where = step + ", object " + t.Object().Name();
    EXPECT_EQ(t.LocalToWorld(), FreshMatrix(t)) << where;
    EXPECT_EQ(t.Position(), FreshPosition(t)) << where;
    EXPECT_EQ(t.Rotation(), FreshRotation(t)) << where;
    EXPECT_EQ(t.LossyScale(), FreshScale(t)) << where;
    // The angle of the turned x axis as seen in the xy plane. A half turn about y points that axis
    // backwards, so an object at the root reads about 180 degrees in size without any turn about
    // z.
    EXPECT_EQ(t.EulerZ(), glm::degrees(std::atan2((FreshRotation(t) * glm::vec3(1, 0, 0)).y,
                                                   (FreshRotation(t) * glm::vec3(1, 0, 0)).x)))
        << where;
}

// Two trees: a -> b -> c -> d and e -> f.
struct Forest {
    // Must stay the first member: the references below are bound in declaration order to objects
    // in its scene, and each child needs its parent's transform to exist already.
    HeadlessWorld w;
    GameObject& a = w.Scene().CreateObject("a");
    GameObject& b = w.Scene().CreateObject("b", &a.GetTransform());
    GameObject& c = w.Scene().CreateObject("c", &b.GetTransform());
    GameObject& d = w.Scene().CreateObject("d", &c.GetTransform());
    GameObject& e = w.Scene().CreateObject("e");
    GameObject& f = w.Scene().CreateObject("f", &e.GetTransform());

    Forest() {
        // Values that do not round to the same floats in any order.
        a.GetTransform().SetLocalPosition({3.1f, -7.3f, 0.2f});
        a.GetTransform().SetLocalEulerZ(17.0f);
        b.GetTransform().SetLocalPosition({0.7f, 1.9f, 0.0f});
        // Uneven and mirrored in x, so c and d below it get a matrix that is more than a rotation
        // and a shift.
        b.GetTransform().SetLocalScale({-1.5f, 0.75f, 1.0f});
        c.GetTransform().SetLocalPosition({-2.3f, 0.45f, 0.1f});
        c.GetTransform().SetLocalEulerZ(-33.0f);
        d.GetTransform().SetLocalPosition({0.3f, 0.3f, 0.0f});
        e.GetTransform().SetLocalPosition({-11.0f, 4.2f, 0.0f});
        e.GetTransform().RotateLocal(1, 180.0f);
        f.GetTransform().SetLocalPosition({1.25f, -0.6f, 0.0f});
    }
    // Lists the objects by member, not by walking the tree, so none drops out of the check when a
    // step detaches or moves it.
    std::vector<GameObject*> All() { return {&a, &b, &c, &d, &e, &f}; }
    void ExpectAllFresh(const std::string& step) {
        for (GameObject* o : All()) ExpectFresh(o->GetTransform(), step);
    }
};

TEST(TransformWorldValues, StayExactThroughEveryKindOfChange) {
    struct Step {
        std::string name;
        std::function<void(Forest&)> change;
    };
    // The steps build on each other in one forest, so their order matters. The chain above d goes
    // from a-b-c to e-f-b-c, then e-b-c, then c alone, then a-c, and at last d is a root itself.
    // The final step turns c, which d has just left, so d must not follow it.
    const std::vector<Step> steps = {
        {"root moved", [](Forest& s) { s.a.GetTransform().SetLocalPosition({5.3f, 2.2f, 0.0f}); }},
        {"root turned", [](Forest& s) { s.a.GetTransform().SetLocalEulerZ(-71.0f); }},
        {"root scaled", [](Forest& s) { s.a.GetTransform().SetLocalScale({2.0f, -0.5f, 1.0f}); }},
        {"middle moved", [](Forest& s) { s.b.GetTransform().SetLocalPosition({-0.9f, 4.4f, 0.0f}); }},
        {"middle turned about y", [](Forest& s) { s.b.GetTransform().RotateLocal(1, 180.0f); }},
        {"grandparent world position set", [](Forest& s) { s.c.GetTransform().SetPosition({8.8f, -1.1f, 0.0f}); }},
        {"leaf world rotation set", [](Forest& s) { s.d.GetTransform().SetEulerZ(123.0f); }},
        {"middle reparented keeping the world",
         [](Forest& s) { s.b.GetTransform().SetParent(&s.f.GetTransform(), true); }},
        {"middle reparented keeping the locals",
         [](Forest& s) { s.b.GetTransform().SetParent(&s.e.GetTransform(), false); }},
        {"leaf's parent detached keeping the world", [](Forest& s) { s.c.GetTransform().SetParent(nullptr, true); }},
        {"detached subtree moved", [](Forest& s) { s.c.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f}); }},
        {"subtree back under the first tree",
         [](Forest& s) { s.c.GetTransform().SetParent(&s.a.GetTransform(), false); }},
        {"leaf detached keeping the locals", [](Forest& s) { s.d.GetTransform().SetParent(nullptr, false); }},
        {"old ancestor moved after the leaf left", [](Forest& s) { s.c.GetTransform().SetLocalEulerZ(5.0f); }},
    };
    Forest s;
    // Reading everything before the first change means each step meets world values that have
    // already been worked out once.
    s.ExpectAllFresh("start");
    for (const Step& step : steps) {
        step.change(s);
        s.ExpectAllFresh(step.name);
        // A second read comes from what the first left behind.
        s.ExpectAllFresh(step.name + " (read again)");
    }
}

TEST(TransformWorldValues, ChildReadsItsParentsNewPlaceAtOnce) {
    HeadlessWorld w;
    auto& parent = w.Scene().CreateObject("p");
    auto& child = w.Scene().CreateObject("c", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // This read comes before the parent moves, so the next check would catch a position kept from
    // here.
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 0, 0));
    parent.GetTransform().SetPosition({10, 5, 0});
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(11, 5, 0));
    parent.GetTransform().SetLocalScale({-1, 1, 1});
    // The parent's x scale of -1 mirrors the child's offset: 10 + (-1 * 1) = 9.
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(9, 5, 0));
    child.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 0, 0)) << "detached with its locals: back at its offset";
}

TEST(TransformWorldValues, SurvivorOfADestroyedParentReadsItsOwnValues) {
    HeadlessWorld w;
    auto& parent = w.Scene().CreateObject("p");
    auto& child = w.Scene().CreateObject("c", &parent.GetTransform());
    parent.GetTransform().SetLocalPosition({4, 4, 0});
    child.GetTransform().SetLocalPosition({1, 2, 0});
    // 4 + 1 and 4 + 2. It also makes the child work out values that depend on the parent about to
    // go.
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(5, 6, 0));
    // Moved out first, keeping its locals, then the old parent goes.
    child.GetTransform().SetParent(nullptr, false);
    // The child is already a root here, so its later reads have no path through the destroyed
    // parent.
    w.Scene().DestroyImmediate(parent);
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 2, 0));
    ExpectFresh(child.GetTransform(), "after the old parent went");
}

TEST(TransformWorldValues, CutLinksLeaveNoOldValuesBelow) {
    HeadlessWorld w;
    auto& p = w.Scene().CreateObject("p");
    auto& q = w.Scene().CreateObject("q", &p.GetTransform());
    auto& r = w.Scene().CreateObject("r", &q.GetTransform());
    p.GetTransform().SetLocalPosition({6.5f, -2.25f, 0.0f});
    p.GetTransform().SetLocalEulerZ(40.0f);
    q.GetTransform().SetLocalPosition({1.5f, 0.5f, 0.0f});
    r.GetTransform().SetLocalPosition({0.25f, 3.0f, 0.0f});
    // Taken before the cut to show that r's version changes although only its parent's links are
    // touched.
    const std::uint64_t before = r.GetTransform().Version();
    ExpectFresh(r.GetTransform(), "before the cut");
    // The way a dying tree is taken apart: links dropped without reparenting, so r
    // still points at q, which no longer leads to p.
    q.GetTransform().ForgetLinks();
    EXPECT_NE(r.GetTransform().Version(), before);
    ExpectFresh(q.GetTransform(), "after the cut");
    ExpectFresh(r.GetTransform(), "after the cut");
    // Only q's and r's offsets add up, 1.5 + 0.25 and 0.5 + 3.0. The shift and the 40 degree turn
    // of p no longer count. These sums are exact in floats.
    EXPECT_EQ(r.GetTransform().Position(), glm::vec3(1.75f, 3.5f, 0.0f));
    // Leave consistent links behind for the scene's own teardown.
    r.GetTransform().SetParent(nullptr, false);
    p.GetTransform().ForgetLinks();
}

TEST(TransformWorldValues, VersionMovesOnWithEveryChangeOnTheWayToTheRoot) {
    Forest s;
    const Transform& leaf = s.d.GetTransform();
    std::uint64_t last = leaf.Version();
    // Order matters: the third change puts c, and d with it, under f and e, which is why turning e
    // then counts. The last one makes c a root, leaving a outside the leaf's chain.
    const std::vector<std::function<void()>> changes = {
        [&] { s.a.GetTransform().SetLocalPosition({1, 1, 0}); },
        [&] { s.b.GetTransform().SetLocalScale({2, 2, 1}); },
        [&] { s.c.GetTransform().SetParent(&s.f.GetTransform(), false); },
        [&] { s.e.GetTransform().SetLocalEulerZ(30.0f); },
        [&] { s.c.GetTransform().SetParent(nullptr, true); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        (void)leaf.Position();
        changes[i]();
        // Asks only for a different number, not a larger one.
        EXPECT_NE(leaf.Version(), last) << "change " << i;
        last = leaf.Version();
    }
    // Moving an unrelated tree leaves the leaf's version alone.
    s.a.GetTransform().SetLocalPosition({9, 9, 0});
    EXPECT_EQ(leaf.Version(), last);
}

}  // namespace
