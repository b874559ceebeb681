// The frame order and lifecycle the game's behaviours rely on.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fixtures/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using testing_support::kFrame;

namespace {

using Journal = std::vector<std::string>;

// Writes each hook call into a shared journal as "id:hook@frame", so one list shows the order of
// calls across behaviours as well as the frame they fell in.
class Recorder : public Behaviour {
public:
    explicit Recorder(Journal* j, std::string name = "r") : journal(j), id(std::move(name)) {}
    // Not owned. The world's teardown still calls OnDisabled and OnDestroyed, which write through
    // this pointer, so the journal must be declared before the world and so be destroyed after it.
    Journal* journal;
    std::string id;
    // This flag and the next are read in OnFirstFrame, so a test may set them after AddBehaviour,
    // as long as it does so before the first Step.
    bool startSequenceOnFirstFrame = false;
    bool scheduleOnFirstFrame = false;

    void Note(const std::string& what) {
        // The frame count is 0 until the first Step, so hooks run during set-up are stamped "@0",
        // as in "r:created@0".
        journal->push_back(id + ":" + what + "@" + std::to_string(GetScene().Svc().time->FrameCount()));
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnFirstFrame() override {
        Note("first");
        if (startSequenceOnFirstFrame) StartSequence(ZeroWait(), "zero");
        if (scheduleOnFirstFrame) Schedule(0.0, [this] { Note("scheduled"); });
    }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnLateFrame() override { Note("late"); }

    // The first note is written before the frame hook of the frame that starts the sequence. Even
    // a wait of zero suspends, so the second note lands one frame later.
    Sequence ZeroWait() {
        Note("seq-begin");
        co_await WaitSeconds{0};
        Note("seq-resume");
    }
};

// Picks the entries of one frame, in order, and strips the stamp: for frame 2, "r:frame@2" becomes
// "r:frame" and "r:late@3" is dropped.
Journal Frame(const Journal& all, int frame) {
    Journal out;
    // The "@" belongs to the suffix so that whole numbers are compared: "r:frame@11" ends in "1"
    // but not in "@1".
    std::string suffix = "@" + std::to_string(frame);
    // The size test in the loop comes first because the sizes are unsigned: an entry shorter than
    // the suffix would make the subtraction wrap round.
    for (const auto& e : all)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.substr(0, e.size() - suffix.size()));
    return out;
}

}  // namespace

TEST(FrameOrder, HooksSequencesAndScheduledCallsInDocumentedOrder) {
    Journal j;  // outlives the world, whose teardown still reports hooks
    HeadlessWorld w;
    auto& obj = w.Scene().CreateObject("a");
    // The creation and enabling hooks run inside this call, which is why the journal is a
    // constructor argument while the two flags can follow.
    auto& r = obj.AddBehaviour<Recorder>(&j);
    r.startSequenceOnFirstFrame = true;
    r.scheduleOnFirstFrame = true;

    // Created and enabled at once (before any frame).
    EXPECT_EQ(Frame(j, 0), (Journal{"r:created", "r:enabled"}));

    // 0.02 s frames: one physics step each. Physics hooks begin only after the
    // first frame, so frame 1 has none.
    w.Step(1, 0.02f);
    EXPECT_EQ(Frame(j, 1), (Journal{"r:first", "r:seq-begin", "r:frame", "r:late"}));
    w.Step(1, 0.02f);
    // The zero wait and the zero-delay call resume a frame later, after the frame
    // hooks, in start order, before the late hooks.
    EXPECT_EQ(Frame(j, 2), (Journal{"r:physics", "r:frame", "r:seq-resume", "r:scheduled", "r:late"}));
}

TEST(FrameOrder, ObjectsCreatedDuringAFrameStartNextFrame) {
    Journal j;  // outlives the world, whose teardown still reports hooks
    HeadlessWorld w;
    // Adds one recorded child from inside a frame hook, the moment when a new object could wrongly
    // be swept into the step already running.
    struct Spawner : Behaviour {
        Journal* journal;
        bool done = false;
        void OnFrame() override {
            if (done) return;
            // Without this guard another child would be made in frame 2 and its creation entries
            // would spoil the exact list expected there.
            done = true;
            auto& child = GetScene().CreateObject("late");
            child.AddBehaviour<Recorder>(journal, "new");
        }
    };
    auto& s = w.Scene().CreateObject("spawner").AddBehaviour<Spawner>();
    // The pointer has no initial value. Setting it here is early enough because only OnFrame reads
    // it, and no frame has run yet.
    s.journal = &j;
    w.Step();
    // Created in frame 1: no frame or late hook in frame 1 ...
    for (const auto& e : Frame(j, 1)) EXPECT_TRUE(e == "new:created" || e == "new:enabled") << e;
    w.Step();
    // ... its first frame comes in frame 2, before its frame hook.
    EXPECT_EQ(Frame(j, 2), (Journal{"new:first", "new:frame", "new:late"}));
}

// Checks the number of fixed steps against scaled time: 60 frames of 1/60 s make 1 s, which at
// 0.02 s a step is 50 steps.
TEST(FrameOrder, PhysicsStepsFollowScaledTime) {
    HeadlessWorld w;
    struct Counter : Behaviour {
        int steps = 0;
        float seenDelta = 0;
        void OnPhysicsStep() override {
            ++steps;
            // Inside a physics step the delta reads as the fixed step, not as the length of the
            // frame around it.
            seenDelta = Svc().time->DeltaTime();
        }
    };
    auto& c = w.Scene().CreateObject("c").AddBehaviour<Counter>();
    w.Step(1);  // first frame: not started yet
    // Starts the count afresh, so the totals below cover only the frames stepped from here on.
    c.steps = 0;
    w.Step(60);  // one second at 60 fps
    EXPECT_EQ(c.steps, 50);
    EXPECT_FLOAT_EQ(c.seenDelta, Time::fixedStep);

    w.Time().SetTimeScale(0.0f);
    w.Step(60);
    EXPECT_EQ(c.steps, 50) << "time scale 0 freezes physics";
    w.Time().SetTimeScale(0.5f);
    w.Step(60);
    // Half speed turns 60 frames into 0.5 s of scaled time, which adds 25 steps to the 50 already
    // counted.
    EXPECT_EQ(c.steps, 75);
}

// While paused the scale reads 0, and writes to it are kept aside for the resume. The writes here
// are 0.05, 1 and 0.25, and the last of them takes effect.
TEST(FrameOrder, APauseHoldsTimeWhateverTheScaleIsSetToMeanwhile) {
    HeadlessWorld w;
    Time& t = w.Time();
    t.SetTimeScale(0.05f);
    t.SetPaused(true);
    EXPECT_EQ(t.TimeScale(), 0.0f);
    t.SetTimeScale(1.0f);
    EXPECT_EQ(t.TimeScale(), 0.0f) << "a write during the pause does not end it";
    EXPECT_EQ(t.ScaleAfterPause(), 1.0f);
    // Compared for exact equality below: a paused frame must add nothing at all to game time, not
    // merely very little.
    const double before = t.GameTime();
    w.Step(30);
    EXPECT_EQ(t.GameTime(), before);
    t.SetTimeScale(0.25f);
    t.SetPaused(false);
    EXPECT_FALSE(t.Paused());
    EXPECT_EQ(t.TimeScale(), 0.25f) << "the last speed set comes back";
    w.Step(1);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.25f * kFrame);
}

namespace {
// Each sequence adds its tag when its wait is over, so the list gives the order of completion, and
// a missing tag means the sequence is still waiting or was stopped.
class Waiter : public Behaviour {
public:
    std::vector<std::string> done;
    // The tag is taken by value because the coroutine keeps its parameters across the wait. A
    // reference to the caller's temporary string would dangle by the time it is pushed.
    Sequence Scaled(double s, std::string tag) {
        co_await WaitSeconds{s};
        done.push_back(tag);
    }
    Sequence Real(double s, std::string tag) {
        co_await WaitRealSeconds{s};
        done.push_back(tag);
    }
    // The condition reads the flag through the pointer whenever it is checked, so the caller's
    // bool must stay alive until the sequence has ended.
    Sequence Until(bool* flag, std::string tag) {
        co_await WaitUntil{[flag] { return *flag; }};
        done.push_back(tag);
    }
    Sequence Frames(int n, std::string tag) {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
        done.push_back(tag);
    }
};
}  // namespace

// Runs the four kinds of wait side by side, first at time scale 0 and then at 1, to show which
// clock each of them follows.
TEST(Sequences, WaitKindsAndTimeScaleZero) {
    HeadlessWorld w;
    auto& b = w.Scene().CreateObject("w").AddBehaviour<Waiter>();
    bool flag = false;
    b.StartSequence(b.Scaled(0.5, "scaled"));
    b.StartSequence(b.Real(0.5, "real"));
    b.StartSequence(b.Until(&flag, "until"));
    b.StartSequence(b.Frames(3, "frames"));

    w.Time().SetTimeScale(0.0f);
    // Three frames are just enough for the sequence that counts frames, which needs no time to
    // pass. At 0.05 s real time is still short of 0.5 s.
    w.Step(3);
    EXPECT_EQ(b.done, (std::vector<std::string>{"frames"}));
    w.Step(28);  // 31 frames ≈ 0.517 s real
    EXPECT_EQ(b.done, (std::vector<std::string>{"frames", "real"})) << "scaled waits freeze at time scale 0";
    // Changed between frames, so the next Step is the first that can see it. Time scale 0 does not
    // hold this wait back.
    flag = true;
    w.Step();
    EXPECT_EQ(b.done.back(), "until");
    w.Time().SetTimeScale(1.0f);
    // The 32 frames so far added no scaled time, so the scaled wait begins counting only here.
    // After 29 frames it stands at about 0.483 s, short of 0.5 s.
    w.Step(29);
    EXPECT_EQ(b.done.size(), 3u);
    w.Step(1);  // 30 frames of 1/60 = 0.5 s scaled
    EXPECT_EQ(b.done.back(), "scaled");
}

// Two sequences share the name "X" on one behaviour and a third has it on another, so a stop that
// ends only the first match, or reaches across behaviours, fails.
TEST(Sequences, StopByNameStopsEverySequenceOfThatNameOnThatBehaviourOnly) {
    HeadlessWorld w;
    auto& a = w.Scene().CreateObject("a").AddBehaviour<Waiter>();
    auto& other = w.Scene().CreateObject("b").AddBehaviour<Waiter>();
    a.StartSequence(a.Frames(1, "x1"), "X");
    a.StartSequence(a.Frames(1, "x2"), "X");
    a.StartSequence(a.Frames(1, "y"), "Y");
    other.StartSequence(other.Frames(1, "other-x"), "X");
    // Called before any Step, while the sequences are still held at their first wait, so neither
    // "x1" nor "x2" can have been added.
    a.StopSequences("X");
    w.Step(2);
    EXPECT_EQ(a.done, (std::vector<std::string>{"y"}));
    EXPECT_EQ(other.done, (std::vector<std::string>{"other-x"}));
}

TEST(Sequences, DeactivationStopsSequencesAndReactivationDoesNotRecreate) {
    Journal j;  // outlives the world, whose teardown still reports hooks
    HeadlessWorld w;
    auto& obj = w.Scene().CreateObject("a");
    obj.AddBehaviour<Recorder>(&j);
    auto& waiter = obj.AddBehaviour<Waiter>();
    // The wait takes two frames and the test steps three, so the tag would show up if the sequence
    // had survived the deactivation.
    waiter.StartSequence(waiter.Frames(2, "never"));
    obj.SetActive(false);
    w.Step(3);
    EXPECT_TRUE(waiter.done.empty());
    EXPECT_EQ(w.Scene().Sequences().PendingCount(), 0u);
    // Three frames have run, so the enabling hook is stamped "@3". That list also shows that no
    // creation hook runs a second time.
    obj.SetActive(true);
    EXPECT_EQ(Frame(j, 3), (Journal{"r:enabled"}));
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:created@0"), 1);
}

TEST(Sequences, SequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    HeadlessWorld w;
    struct SelfStopper : Behaviour {
        // Tells the outcomes apart: 0 means the sequence was cut off at the deactivation, 1 that
        // it ran on to the next wait, 2 that it was wrongly resumed.
        int after = 0;
        Sequence Run() {
            co_await NextFrame{};
            Object().SetActive(false);  // stops this very sequence
            ++after;                    // runs on to the next wait, then ends
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = w.Scene().CreateObject("s").AddBehaviour<SelfStopper>();
    s.StartSequence(s.Run());
    w.Step(4);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(w.Scene().Sequences().PendingCount(), 0u);
}

TEST(Sequences, ExceptionIsLoggedAndEndsOnlyThatSequence) {
    HeadlessWorld w;
    struct Thrower : Behaviour {
        Sequence Run() {
            // The wait moves the throw into a later Step, so the test covers an exception raised
            // while the scene resumes sequences. It must not escape from Step.
            co_await NextFrame{};
            throw std::runtime_error("boom");
        }
    };
    auto& t = w.Scene().CreateObject("t").AddBehaviour<Thrower>();
    t.StartSequence(t.Run(), "Boom");
    w.Step(2);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "timed sequence \"Boom\" failed: boom"));
}

// Destroying a parent takes its child along, but both stay until the frame ends. The references
// then turn false, for the behaviour as well as for the objects.
TEST(Destruction, DeferredToEndOfFrameWithHooksInOrder) {
    Journal j;  // outlives the world, whose teardown still reports hooks
    HeadlessWorld w;
    auto& parent = w.Scene().CreateObject("parent");
    auto& child = w.Scene().CreateObject("child", &parent.GetTransform());
    parent.AddBehaviour<Recorder>(&j, "p");
    auto& cr = child.AddBehaviour<Recorder>(&j, "c");
    Ref<GameObject> parentRef(&parent), childRef(&child);
    Ref<Recorder> childBehaviour(&cr);
    // Lets the recorders have their first frame, so that the destruction in frame 2 hits
    // behaviours that are already running.
    w.Step();

    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool seenAfterDestroy = false;
        void OnFrame() override {
            if (!victim) return;
            GetScene().Destroy(*victim);
            // Read straight after the call, within the same hook, to catch a Destroy that removes
            // the object at once.
            seenAfterDestroy = static_cast<bool>(victim);
            // Clearing the reference makes the early return above apply from the next frame on, so
            // the victim is destroyed just once.
            victim.Reset();
        }
    };
    auto& k = w.Scene().CreateObject("killer").AddBehaviour<Killer>();
    k.victim = parentRef;
    w.Step();  // the killer's first frame, then its frame hook destroys
    EXPECT_TRUE(k.seenAfterDestroy) << "still readable within the frame";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childBehaviour);
    auto f = Frame(j, 2);
    // An assertion that ends the test, because stepping back four entries from the end of a
    // shorter list would be undefined behaviour.
    ASSERT_GE(f.size(), 4u);
    // The last four entries come after all the frame's other hooks. The parent gets both of its
    // closing hooks before the child gets its own.
    EXPECT_EQ(Journal(f.end() - 4, f.end()), (Journal{"p:disabled", "p:destroyed", "c:disabled", "c:destroyed"}));
}

TEST(Destruction, AfterDelayInScaledSeconds) {
    HeadlessWorld w;
    auto& obj = w.Scene().CreateObject("fx");
    Ref<GameObject> ref(&obj);
    w.Scene().Destroy(obj, 0.5);
    // 29 frames of 1/60 s make about 0.483 s, so the object must still be there; the 30th reaches
    // 0.5 s.
    w.Step(29);
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST(Scene, LookUpsByTagTypeAndHierarchy) {
    HeadlessWorld w;
    struct A : Behaviour {};
    struct B : Behaviour {};
    auto& root = w.Scene().CreateObject("root");
    auto& mid = w.Scene().CreateObject("mid", &root.GetTransform());
    auto& leaf = w.Scene().CreateObject("leaf", &mid.GetTransform());
    root.AddBehaviour<A>();
    leaf.AddBehaviour<B>();
    leaf.SetTag("Player");
    EXPECT_EQ(w.Scene().FindWithTag("Player"), &leaf);
    // The search has to climb two levels, since the object in between carries no such behaviour.
    EXPECT_EQ(leaf.GetInParent<A>(), root.Get<A>());
    EXPECT_EQ(root.GetInChildren<B>(), leaf.Get<B>());
    EXPECT_EQ(w.Scene().FindByPath("root/mid/leaf"), &leaf);
    // Switches off the middle object, not the leaf, so the look-ups below must take account of
    // inactive ancestors too.
    mid.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_EQ(w.Scene().FindWithTag("Player"), nullptr) << "inactive objects are not found by tag";
    EXPECT_EQ(w.Scene().FindBehaviour<B>(), nullptr);
    // The argument true includes inactive objects, which shows that the behaviour still exists and
    // was only passed over before.
    EXPECT_NE(w.Scene().FindBehaviour<B>(true), nullptr);
}

// Asks the same question after every change, so an answer remembered from an earlier look-up shows
// up as soon as it is out of date.
TEST(Scene, ATagLookUpAnswersForTheSceneAsItIsNow) {
    HeadlessWorld w;
    Scene& scene = w.Scene();
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    second.SetTag("Player");
    GameObject* third = nullptr;
    // The expected object is given as a function because it is worked out after the change: the
    // third object does not exist while the table is built.
    struct Step {
        const char* what;
        std::function<void()> change;
        // The object the look-up finds after the change.
        std::function<GameObject*()> found;
    };
    // The rows build on one another and must stay in this order. With several objects tagged, the
    // one created earliest wins. No frame is stepped, so the second object is only marked for
    // destruction, yet it must already be passed over.
    const std::vector<Step> steps = {
        {"the one tagged", [] {}, [&] { return &second; }},
        {"asked again with nothing changed", [] {}, [&] { return &second; }},
        {"an earlier object takes the tag", [&] { first.SetTag("Player"); }, [&] { return &first; }},
        {"the earlier one is switched off", [&] { first.SetActive(false); }, [&] { return &second; }},
        {"the later one is marked for destruction", [&] { scene.Destroy(second); }, [] { return nullptr; }},
        {"a new one is made with the tag",
         [&] {
             third = &scene.CreateObject("third");
             third->SetTag("Player");
         },
         [&] { return third; }},
        {"the first comes back", [&] { first.SetActive(true); }, [&] { return &first; }},
        {"the first loses the tag", [&] { first.SetTag("Untagged"); }, [&] { return third; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(scene.FindWithTag("Player"), step.found());
    }
}

// The child sits 1 along x from a parent at x 10, so its world x is 11. Negative scale or a half
// turn flips the offset, giving 10 - 1 = 9.
TEST(Scene, WorldTransformsFollowParents) {
    HeadlessWorld w;
    auto& parent = w.Scene().CreateObject("p");
    auto& child = w.Scene().CreateObject("c", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetPosition({10, 5, 0});
    EXPECT_NEAR(child.GetTransform().Position().x, 11.0f, 1e-5);
    // Mirroring the parent (scale x -1) mirrors the child's offset.
    parent.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(child.GetTransform().Position().x, 9.0f, 1e-5);
    // A 180 degree turn about y mirrors the same way.
    parent.GetTransform().SetLocalScale({1, 1, 1});
    parent.GetTransform().RotateLocal(1, 180.0f);
    EXPECT_NEAR(child.GetTransform().Position().x, 9.0f, 1e-5);
    // Reparenting keeps the world position.
    child.GetTransform().SetParent(nullptr);
    // With no parent left, the world position is the child's own, so its local offset must have
    // been rewritten from 1 to 9.
    EXPECT_NEAR(child.GetTransform().Position().x, 9.0f, 1e-5);
}

TEST(Scene, PersistentObjectsSurviveUnload) {
    HeadlessWorld w;
    auto& keep = w.Scene().CreateObject("keep");
    auto& child = w.Scene().CreateObject("kept-child", &keep.GetTransform());
    auto& drop = w.Scene().CreateObject("drop");
    Ref<GameObject> k(&keep), c(&child), d(&drop);
    // Marking a child reaches its root and so keeps the whole tree, which is why both references
    // are expected to hold.
    w.Scene().MarkPersistent(child);  // marks the root
    // No Step follows before the checks, so the unload itself must remove the objects that are not
    // kept.
    w.Scene().UnloadNonPersistent();
    EXPECT_TRUE(k);
    EXPECT_TRUE(c);
    EXPECT_FALSE(d);
}

TEST(Scene, BehaviourDestroyedAloneLeavesItsObject) {
    HeadlessWorld w;
    struct A : Behaviour {};
    auto& o = w.Scene().CreateObject("o");
    auto& a = o.AddBehaviour<A>();
    Ref<A> ref(&a);
    // Marks only the behaviour. Look-ups miss it at once, but the reference turns false only after
    // the next Step.
    w.Scene().Destroy(a);
    EXPECT_EQ(o.Get<A>(), nullptr) << "a behaviour marked for destruction is no longer found";
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.LifeToken()->alive);
}

namespace {

// Removes its own object (or only itself) the moment it is created, the way a
// second keeper of a surviving object bows out when a scene brings one again.
class SelfRemover : public Recorder {
public:
    // The choice is a constructor argument because the creation hook can run inside AddBehaviour,
    // before a caller could set a field.
    SelfRemover(Journal* j, std::string name, bool wholeObject) : Recorder(j, std::move(name)), wholeObject_(wholeObject) {}
    void OnCreated() override {
        // The base call comes first so that the creation is journaled before the removal; the test
        // relies on finding such an entry.
        Recorder::OnCreated();
        if (wholeObject_)
            GetScene().Destroy(Object());
        else
            GetScene().Destroy(*this);
    }

private:
    bool wholeObject_;
};

}  // namespace

// Entries whose id begins with "doomed" must never show a frame hook, whichever way the behaviour
// was removed. Creation, enabling and closing hooks are allowed.
TEST(Destruction, ABehaviourDestroyedBeforeItsFirstFrameNeverGetsOneNorAnyFrameHook) {
    struct Case {
        const char* what;
        std::function<void(HeadlessWorld&, Journal&)> build;
    };
    const std::vector<Case> cases = {
        {"its creation hook removes its object, with a sibling and a child",
         [](HeadlessWorld& w, Journal& j) {
             GameObject& o = w.Scene().CreateConstructing("keeper");
             o.AddBehaviour<SelfRemover>(&j, "doomed", true);
             o.AddBehaviour<Recorder>(&j, "doomed-sibling");
             GameObject& c = w.Scene().CreateConstructing("child", &o.GetTransform());
             c.AddBehaviour<Recorder>(&j, "doomed-child");
             // Comes after the sibling and the child are attached, so the removal has a complete
             // tree to deal with.
             w.Scene().FinishConstruction(o);
         }},
        {"its creation hook removes only itself",
         [](HeadlessWorld& w, Journal& j) {
             w.Scene().CreateObject("alone").AddBehaviour<SelfRemover>(&j, "doomed", false);
         }},
        {"its parent is destroyed before the frame",
         [](HeadlessWorld& w, Journal& j) {
             GameObject& parent = w.Scene().CreateObject("parent");
             w.Scene().CreateObject("child", &parent.GetTransform()).AddBehaviour<Recorder>(&j, "doomed-child");
             w.Scene().Destroy(parent);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        HeadlessWorld w;
        // Shares the journal with the doomed behaviours and shows that frames really ran and that
        // the removal did not disturb an unrelated object.
        w.Scene().CreateObject("witness").AddBehaviour<Recorder>(&j, "witness");
        // Built between frames, as a scene load builds its objects.
        c.build(w, j);
        // Frames of 0.02 s give one physics step each, so over three frames every hook looked for
        // below has had its chance to run.
        w.Step(3, 0.02f);
        // Without any doomed entry the loop below would check nothing and still pass.
        EXPECT_TRUE(std::any_of(j.begin(), j.end(), [](const std::string& e) { return e.rfind("doomed", 0) == 0; }));
        for (const std::string& e : j) {
            if (e.rfind("doomed", 0) != 0) continue;
            for (const char* hook : {":first", ":frame", ":late", ":physics"})
                EXPECT_EQ(e.find(hook), std::string::npos) << e;
        }
        EXPECT_NE(std::find(j.begin(), j.end(), "witness:first@1"), j.end()) << "the others start as usual";
    }
}
