// The frame steps call only the behaviours with work there, yet in the order and
// with the rules of a walk over every behaviour: changes made by a hook mid-step
// (switching others on or off, destroying, adding) land exactly as they always did.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fixtures/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

using Journal = std::vector<std::string>;

// Notes every hook; runs its action once, from the hook and in the frame chosen.
class Hooked : public Behaviour {
public:
    enum class When { Never, PhysicsStep, FirstFrame, Frame, LateFrame };

    Hooked(Journal* j, std::string name) : journal_(j), id_(std::move(name)) {}

    void ActIn(When when, std::uint64_t frame, std::function<void()> action) {
        when_ = when;
        frame_ = frame;
        action_ = std::move(action);
    }

    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnPhysicsStep() override { Hook("physics", When::PhysicsStep); }
    void OnFirstFrame() override { Hook("first", When::FirstFrame); }
    void OnFrame() override { Hook("frame", When::Frame); }
    void OnLateFrame() override { Hook("late", When::LateFrame); }

private:
    void Note(const std::string& what) { journal_->push_back(id_ + ":" + what); }
    void Hook(const std::string& what, When when) {
        Note(what);
        if (when != when_ || Svc().time->FrameCount() != frame_) return;
        when_ = When::Never;
        // The action may destroy this very behaviour: it runs from a copy.
        std::function<void()> action = std::move(action_);
        action();
    }

    Journal* journal_;
    std::string id_;
    When when_ = When::Never;
    std::uint64_t frame_ = 0;
    std::function<void()> action_;
};

// Four behaviours a, b, c, d on objects of their own, created in that order and
// started; one fixed step of physics per frame.
struct Row {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    HeadlessWorld world;
    std::vector<GameObject*> objects;
    std::vector<Hooked*> hooked;

    Row() {
        for (const char* name : {"a", "b", "c", "d"}) {
            GameObject& o = world.Scene().CreateObject(name);
            objects.push_back(&o);
            hooked.push_back(&o.AddBehaviour<Hooked>(&journal, name));
        }
        Step();
    }
    Journal Step() {
        journal.clear();
        world.Step(1, 0.02f);
        return journal;
    }
    std::uint64_t NextFrame() { return world.Time().FrameCount() + 1; }
};

}  // namespace

TEST(HookLists, ChangesMadeByAHookMidStepLandAsInAWalkOverEveryBehaviour) {
    using When = Hooked::When;
    struct Case {
        const char* what;
        When when;
        // Done before the frame (b, c, d are indices 1..3).
        std::function<void(Row&)> before;
        // b's action in that frame.
        std::function<void(Row&)> action;
        Journal frame;
        Journal next;
    };
    const Journal all = {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame",
                         "b:frame",   "c:frame",   "d:frame",   "a:late",    "b:late",
                         "c:late",    "d:late"};
    const std::vector<Case> cases = {
        {"b switches off c, after it in the step", When::Frame, nullptr,
         [](Row& r) { r.hooked[2]->SetEnabled(false); },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "c:disabled", "d:frame", "a:late",
          "b:late", "d:late"},
         {"a:physics", "b:physics", "d:physics", "a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"}},
        {"b switches on c, started and off since", When::Frame, [](Row& r) { r.hooked[2]->SetEnabled(false); },
         [](Row& r) { r.hooked[2]->SetEnabled(true); },
         {"a:physics", "b:physics", "d:physics", "a:frame", "b:frame", "c:enabled", "c:frame", "d:frame", "a:late",
          "b:late", "c:late", "d:late"},
         all},
        {"b switches on a, before it in the step", When::Frame, [](Row& r) { r.objects[0]->SetActive(false); },
         [](Row& r) { r.objects[0]->SetActive(true); },
         {"b:physics", "c:physics", "d:physics", "b:frame", "a:enabled", "c:frame", "d:frame", "a:late", "b:late",
          "c:late", "d:late"},
         all},
        {"b switches c off and on again", When::Frame, nullptr,
         [](Row& r) {
             r.hooked[2]->SetEnabled(false);
             r.hooked[2]->SetEnabled(true);
         },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "c:disabled", "c:enabled",
          "c:frame", "d:frame", "a:late", "b:late", "c:late", "d:late"},
         all},
        {"b destroys c's object at once", When::Frame, nullptr,
         [](Row& r) { r.world.Scene().DestroyImmediate(*r.objects[2]); },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "c:disabled", "c:destroyed",
          "d:frame", "a:late", "b:late", "d:late"},
         {"a:physics", "b:physics", "d:physics", "a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"}},
        {"b destroys its own object at once, in its own hook", When::Frame, nullptr,
         [](Row& r) { r.world.Scene().DestroyImmediate(*r.objects[1]); },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "b:disabled", "b:destroyed",
          "c:frame", "d:frame", "a:late", "c:late", "d:late"},
         {"a:physics", "c:physics", "d:physics", "a:frame", "c:frame", "d:frame", "a:late", "c:late", "d:late"}},
        {"b destroys c at the end of the frame", When::Frame, nullptr,
         [](Row& r) { r.world.Scene().Destroy(*r.objects[2]); },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "c:frame", "d:frame", "a:late",
          "b:late", "c:late", "d:late", "c:disabled", "c:destroyed"},
         {"a:physics", "b:physics", "d:physics", "a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"}},
        {"b adds a behaviour e", When::Frame, nullptr,
         [](Row& r) { r.world.Scene().CreateObject("e").AddBehaviour<Hooked>(&r.journal, "e"); },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "e:created", "e:enabled",
          "c:frame", "d:frame", "a:late", "b:late", "c:late", "d:late"},
         {"a:physics", "b:physics", "c:physics", "d:physics", "e:first", "a:frame", "b:frame", "c:frame", "d:frame",
          "e:frame", "a:late", "b:late", "c:late", "d:late", "e:late"}},
        {"b switches off c in the late step", When::LateFrame, nullptr,
         [](Row& r) { r.hooked[2]->SetEnabled(false); },
         {"a:physics", "b:physics", "c:physics", "d:physics", "a:frame", "b:frame", "c:frame", "d:frame", "a:late",
          "b:late", "c:disabled", "d:late"},
         {"a:physics", "b:physics", "d:physics", "a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"}},
        {"b switches on a in the physics step", When::PhysicsStep, [](Row& r) { r.hooked[0]->SetEnabled(false); },
         [](Row& r) { r.hooked[0]->SetEnabled(true); },
         {"b:physics", "a:enabled", "c:physics", "d:physics", "a:frame", "b:frame", "c:frame", "d:frame", "a:late",
          "b:late", "c:late", "d:late"},
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row r;
        if (c.before) c.before(r);
        r.hooked[1]->ActIn(c.when, r.NextFrame(), [&r, &c] { c.action(r); });
        EXPECT_EQ(r.Step(), c.frame);
        EXPECT_EQ(r.Step(), c.next);
    }
}

TEST(HookLists, FirstFramesFollowLivenessChangedDuringTheFirstFrameStep) {
    Journal j;
    HeadlessWorld w;
    std::vector<Hooked*> h;
    for (const char* name : {"a", "b", "c", "d"}) h.push_back(&w.Scene().CreateObject(name).AddBehaviour<Hooked>(&j, name));
    h[2]->SetEnabled(false);  // c is off before it ever starts
    // In the first frame, a switches b (waiting for its first frame) off and c on.
    h[0]->ActIn(Hooked::When::FirstFrame, w.Time().FrameCount() + 1, [&h] {
        h[1]->SetEnabled(false);
        h[2]->SetEnabled(true);
    });
    j.clear();
    w.Step(1, 0.02f);
    EXPECT_EQ(j, (Journal{"a:first", "b:disabled", "c:enabled", "d:first", "a:frame", "d:frame", "a:late",
                          "d:late"}));
    j.clear();
    w.Step(1, 0.02f);
    // c became live during the step: its first frame is the next one.
    EXPECT_EQ(j, (Journal{"a:physics", "d:physics", "c:first", "a:frame", "c:frame", "d:frame", "a:late", "c:late",
                          "d:late"}));
    // b, switched off before it ever started, starts the frame after it is back.
    h[1]->SetEnabled(true);
    j.clear();
    w.Step(1, 0.02f);
    EXPECT_EQ(j, (Journal{"a:physics", "c:physics", "d:physics", "b:first", "a:frame", "b:frame", "c:frame", "d:frame",
                          "a:late", "b:late", "c:late", "d:late"}));
}

namespace {
struct NoHooks : Behaviour {};
struct LateOnly : Behaviour {
    void OnLateFrame() override {}
};
struct InheritsLate : LateOnly {};
struct FrameAndPhysics : Behaviour {
    void OnFrame() override {}
    void OnPhysicsStep() override {}
};
class PrivateFrame : public Behaviour {
    void OnFrame() override {}
};
}  // namespace

TEST(HookLists, ATypeIsListedForTheFrameHooksItHasCodeFor) {
    EXPECT_EQ(FrameHooksOf<NoHooks>(), 0u);
    EXPECT_EQ(FrameHooksOf<LateOnly>(), unsigned(kHookLateFrame));
    EXPECT_EQ(FrameHooksOf<InheritsLate>(), unsigned(kHookLateFrame));
    EXPECT_EQ(FrameHooksOf<FrameAndPhysics>(), unsigned(kHookFrame | kHookPhysicsStep));
    // A hook that cannot be looked at from outside is taken to be there.
    EXPECT_EQ(FrameHooksOf<PrivateFrame>() & kHookFrame, unsigned(kHookFrame));
}
