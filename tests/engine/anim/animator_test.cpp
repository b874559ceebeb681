/*
 * Drives an Animator on one hero object and checks the state it is in, the sprite it shows and the
 * clip events it sends. Tests set parameters or call Play, step frames and read the results;
 * EventProbe notes each event with its frame, and Driver lets a test act before the animation step
 * of the same frame. The graph and the atlas clips belong together, and the expected frame counts
 * follow from clips at 10 frames a second against 60 world frames. The last two tests only parse
 * graphs and need no world.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Animator;
using engine::AnimatorGraph;
using engine::GameObject;
using engine::SpriteRenderer;
using namespace render_test;

// Receives clip events and notes the frame each arrived in.
struct EventProbe : engine::Behaviour {
    // Name and frame number of each event in order of arrival, so tests can check order as well as
    // timing.
    std::vector<std::pair<std::string, std::uint64_t>> calls;
    std::function<void(const std::string&)> onCall;
    void Note(const std::string& name) {
        calls.emplace_back(name, Svc().time->FrameCount());
        if (onCall) onCall(name);
    }
    void AnimationTrigger() { Note("AnimationTrigger"); }
    void AttackTrigger() { Note("AttackTrigger"); }
    void Footstep() { Note("Footstep"); }
    // Ties each method to a name. The "call" entries in the graph use these names, so the two have
    // to match letter for letter.
    static void Describe(engine::TypeBuilder& t) {
        t.Operation("AnimationTrigger", &EventProbe::AnimationTrigger);
        t.Operation("AttackTrigger", &EventProbe::AttackTrigger);
        t.Operation("Footstep", &EventProbe::Footstep);
    }
    std::vector<std::uint64_t> FramesOf(const std::string& name) const {
        std::vector<std::uint64_t> out;
        for (const auto& [n, f] : calls)
            if (n == name) out.push_back(f);
        return out;
    }
};

// Runs a callback in its OnFrame (step 4, before the animation step).
struct Driver : engine::Behaviour {
    std::function<void(std::uint64_t)> onFrame;
    void OnFrame() override {
        if (onFrame) onFrame(Svc().time->FrameCount());
    }
};

// ReadsDefaultsAndIndices counts on the order here: VelocityY is the fourth parameter, index 3,
// and the first transition leads from Any to Attack. Both attacks wait for the same trigger and
// are told apart by ComboCounter being 0 or 1. Fall and Rise have no direct way to each other; the
// path between them goes through Idle.
const char* kGraph = R"({
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "Attack", "type": "trigger"},
    {"name": "ComboCounter", "type": "int"},
    {"name": "VelocityY", "type": "float"}
  ],
  "states": [
    {"name": "Idle", "clip": "hero/idle"},
    {"name": "Run", "clip": "hero/run", "events": [{"frame": 1, "call": "Footstep"}]},
    {"name": "Attack", "clip": "hero/attack", "clipName": "Attack1",
     "events": [{"frame": 0, "call": "AnimationTrigger"}, {"frame": 2, "call": "AttackTrigger"}]},
    {"name": "Attack2", "clip": "hero/attack2", "events": [{"event": "strike", "call": "AttackTrigger"}]},
    {"name": "Fall", "clip": "hero/idle", "speed": 2},
    {"name": "Rise", "clip": "hero/idle"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Any", "to": "Attack", "conditions": [{"param": "Attack", "mode": "if"}, {"param": "ComboCounter", "mode": "equals", "threshold": 0}]},
    {"from": "Any", "to": "Attack2", "conditions": [{"param": "Attack", "mode": "if"}, {"param": "ComboCounter", "mode": "equals", "threshold": 1}]},
    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Attack2", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "Run", "conditions": [{"param": "Run", "mode": "if"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"param": "Run", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Fall", "conditions": [{"param": "VelocityY", "mode": "less", "threshold": -0.1}]},
    {"from": "Idle", "to": "Rise", "conditions": [{"param": "VelocityY", "mode": "greater", "threshold": 0.1}]},
    {"from": "Fall", "to": "Idle", "conditions": [{"param": "VelocityY", "mode": "greater", "threshold": -0.1}]},
    {"from": "Rise", "to": "Idle", "conditions": [{"param": "VelocityY", "mode": "less", "threshold": 0.1}]}
  ]
})";

class AnimatorTest : public RenderWorld {
protected:
    void SetUp() override {
        World().Types().Register<EventProbe>("EventProbe");
        // At 10 fps a clip lasts a tenth of a second per frame: idle and run 0.2 s, attack 0.4 s,
        // attack2 0.3 s. Only attack2 brings events of its own; those of the other clips come from
        // the states in the graph.
        const nlohmann::json clips = {
            {"idle", {{"frames", {"f0", "f1"}}, {"fps", 10}, {"loop", true}}},
            {"run", {{"frames", {"f2", "f3"}}, {"fps", 10}, {"loop", true}}},
            {"attack", {{"frames", {"f0", "f1", "f2", "f3"}}, {"fps", 10}, {"loop", false}}},
            {"attack2",
             {{"frames", {"f3", "f2", "f1"}},
              {"fps", 10},
              {"loop", false},
              {"events", {{{"frame", 1}, {"name", "strike"}}, {{"frame", 2}, {"name", "AnimationTrigger"}}}}}}};
        Art().WriteAtlas("hero", {{"f0", kRed, kRed}, {"f1", kGreen, kGreen}, {"f2", kBlue, kBlue},
                                  {"f3", kWhite, kWhite}},
                         clips);
        hero_ = &Scene().CreateObject("Hero");
        sprite_ = &hero_->AddBehaviour<SpriteRenderer>();
        probe_ = &hero_->AddBehaviour<EventProbe>();
        driver_ = &hero_->AddBehaviour<Driver>();
        animator_ = &hero_->AddBehaviour<Animator>();
        animator_->SetGraph(Parse(kGraph));
    }

    static std::shared_ptr<const AnimatorGraph> Parse(const char* json) {
        std::string error;
        auto g = AnimatorGraph::Parse(nlohmann::json::parse(json), "test", error);
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value. A graph that does not parse is reported with its reason and handed on as null.
        EXPECT_NE(g, nullptr) << error;
        return g;
    }

    // Tests compare the sprites by address, so this relies on the same name giving the same sprite
    // object each time.
    const engine::Sprite* Frame(const char* name) { return Assets().GetSprite(std::string("hero/") + name); }
    std::uint64_t FrameNo() { return World().GetTime().FrameCount(); }

    // Plain pointers to parts of the scene, not to be used once the hero is destroyed. The test
    // that destroys it looks only at its own counter and at AnimatorCount afterwards.
    GameObject* hero_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    EventProbe* probe_ = nullptr;
    Driver* driver_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, DefaultStatePlaysItsClipOnTheSpriteRenderer) {
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
    // The first step shows the clip at time 0 and adds nothing to it. That is why the 7 steps
    // below come to 7/60 = 0.117 s.
    Step();
    EXPECT_EQ(sprite_->GetSprite(), Frame("f0"));
    Step(7);  // 0.117 s at 10 fps: second frame
    EXPECT_EQ(sprite_->GetSprite(), Frame("f1"));
    Step(6);  // 0.217 s: looped to the first frame
    EXPECT_EQ(sprite_->GetSprite(), Frame("f0"));
    Draw();
    EXPECT_EQ(Pixel(640, 360), kRed);
}

TEST_F(AnimatorTest, BoolParametersSwitchStatesBothWays) {
    Step();
    animator_->SetBool("Run", true);
    EXPECT_TRUE(animator_->GetBool("Run"));
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Run");
    EXPECT_EQ(sprite_->GetSprite(), Frame("f2"));
    animator_->SetBool("Run", false);
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntAndFloatConditions) {
    Step();
    struct Case {
        float velocityY;
        const char* state;
    };
    // The order matters, since each step is expected to take one transition. Fall stays at -0.5,
    // as that is not above -0.1, and goes to Idle at 0; only from there can 2 lead to Rise. At
    // 0.05 Rise ends, being below 0.1.
    for (const Case c : {Case{-1.0f, "Fall"}, Case{-0.5f, "Fall"}, Case{0.0f, "Idle"}, Case{2.0f, "Rise"},
                         Case{0.05f, "Idle"}}) {
        animator_->SetFloat("VelocityY", c.velocityY);
        EXPECT_FLOAT_EQ(animator_->GetFloat("VelocityY"), c.velocityY);
        Step();
        EXPECT_EQ(animator_->CurrentStateName(), c.state) << c.velocityY;
    }
    animator_->SetInteger("ComboCounter", 1);
    EXPECT_EQ(animator_->GetInteger("ComboCounter"), 1);
    animator_->SetTrigger("Attack");
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Attack2");
}

TEST_F(AnimatorTest, TriggersAreSpentByTheTransitionThatUsesThem) {
    Step();
    animator_->SetTrigger("Attack");
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator_->GetBool("Attack"));
    // A trigger no transition can use yet waits for one.
    animator_->SetInteger("ComboCounter", 5);
    animator_->SetTrigger("Attack");
    // 40 frames are 0.67 s, enough for the 0.4 s attack to end. With the counter at 5 neither
    // attack can start, so the trigger is still set afterwards.
    Step(40);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator_->GetBool("Attack"));
    animator_->ResetTrigger("Attack");
    // With the counter back at 0 a trigger still set would start Attack in the next step, so
    // staying in Idle proves the reset.
    animator_->SetInteger("ComboCounter", 0);
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToFinish) {
    Step();
    animator_->SetTrigger("Attack");
    Step();
    ASSERT_EQ(animator_->CurrentStateName(), "Attack");
    // Counted from the step that entered Attack at time 0. The last picture shows from 0.3 s on,
    // and the exit time of 1 stands for the whole clip.
    Step(22);  // 0.367 s of the 0.4 s clip
    EXPECT_EQ(animator_->CurrentStateName(), "Attack");
    EXPECT_EQ(sprite_->GetSprite(), Frame("f3"));
    Step(3);  // 0.417 s
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, CurrentClipsGiveNamesAndLengths) {
    auto clips = animator_->CurrentClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "idle");
    EXPECT_FLOAT_EQ(clips[0].length, 0.2f);
    Step();
    animator_->SetTrigger("Attack");
    // Read before the controller reacts: still the idle clip.
    EXPECT_EQ(animator_->CurrentClips().at(0).name, "idle");
    Step();
    clips = animator_->CurrentClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "Attack1");  // the state's reported name
    EXPECT_FLOAT_EQ(clips[0].length, 0.4f);
    EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);
}

TEST_F(AnimatorTest, FrameZeroEventFiresInTheFrameTheClipStarts) {
    std::uint64_t triggeredIn = 0;
    // Runs before the animation step of frame 5, so the trigger is used in that same frame. The
    // state's event on clip frame 0 must then carry the number 5 as well, with no frame of delay.
    driver_->onFrame = [&](std::uint64_t frame) {
        if (frame == 5) {
            animator_->SetTrigger("Attack");
            triggeredIn = frame;
        }
    };
    Step(40);
    EXPECT_EQ(probe_->FramesOf("AnimationTrigger"), (std::vector<std::uint64_t>{triggeredIn}));
    // Frame 2 at 10 fps: 0.2 s after the start, twelve or thirteen frames later.
    auto strike = probe_->FramesOf("AttackTrigger");
    ASSERT_EQ(strike.size(), 1u);
    EXPECT_GE(strike[0], triggeredIn + 12);
    EXPECT_LE(strike[0], triggeredIn + 13);
    // The state's own frame-0 event, not the clip's frame 0 in general: idle has none.
    EXPECT_EQ(probe_->FramesOf("Footstep").size(), 0u);
}

TEST_F(AnimatorTest, LoopingClipEventsFireOncePerPass) {
    animator_->SetBool("Run", true);
    // The event sits on clip frame 1, so it falls at 0.1, 0.3, 0.5, 0.7 and 0.9 s. The end at 1.0
    // s is well away from any of them, so rounding cannot change the count.
    Step(61);  // enters Run in frame 1, then one second: five passes of 0.2 s
    EXPECT_EQ(probe_->FramesOf("Footstep").size(), 5u);
}

TEST_F(AnimatorTest, SeveralPassesInOneFrameFireEachPass) {
    animator_->SetBool("Run", true);
    animator_->speed = 4.0f;
    Step();
    World().Step(0.1f);  // 0.4 s of clip: two passes, events at 0.1 and 0.3
    EXPECT_EQ(probe_->FramesOf("Footstep").size(), 2u);
    // Goes on from 0.4 to 0.8 s of clip time, with events at 0.5 and 0.7.
    World().Step(0.1f);
    EXPECT_EQ(probe_->FramesOf("Footstep").size(), 4u);
}

TEST_F(AnimatorTest, AtlasClipEventsAreMappedOrCallTheirOwnName) {
    animator_->SetInteger("ComboCounter", 1);
    animator_->SetTrigger("Attack");
    Step(30);
    // "strike" at frame 1 is mapped to AttackTrigger; "AnimationTrigger" at frame 2
    // is unmapped and calls the operation of its name.
    EXPECT_EQ(probe_->FramesOf("AttackTrigger").size(), 1u);
    EXPECT_EQ(probe_->FramesOf("AnimationTrigger").size(), 1u);
    ASSERT_EQ(probe_->calls.size(), 2u);
    EXPECT_EQ(probe_->calls[0].first, "AttackTrigger");
}

TEST_F(AnimatorTest, EveryBehaviourOfTheObjectWithTheOperationReceivesIt) {
    EventProbe& second = hero_->AddBehaviour<EventProbe>();
    GameObject& child = Scene().CreateObject("Child", &hero_->GetTransform());
    EventProbe& onChild = child.AddBehaviour<EventProbe>();
    animator_->SetTrigger("Attack");
    Step();
    EXPECT_EQ(probe_->FramesOf("AnimationTrigger").size(), 1u);
    EXPECT_EQ(second.FramesOf("AnimationTrigger").size(), 1u);
    // Events stay on the animator's own object: a probe on a child hears nothing, even though it
    // has the operation.
    EXPECT_TRUE(onChild.calls.empty());
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    animator_->SetGraph(Parse(R"({"states": [{"name": "A", "clip": "hero/idle",
        "events": [{"frame": 0, "call": "NoSuchOperation"}]}]})"));
    // The 0.2 s clip begins at 0, 0.2 and 0.4 s within these frames, so the event comes up three
    // times but may be logged only once.
    Step(30);
    EXPECT_EQ(World().GetLog().CountOf(engine::LogLevel::Warning,
                                       "Animator on \"Hero\": clip event \"NoSuchOperation\" has no receiver"),
              1u);
}

TEST_F(AnimatorTest, EventThatDestroysTheObjectStopsCleanly) {
    int calls = 0;
    // The first event, on frame 0 of Attack, destroys the object that is being animated. The count
    // has to stay at 1: the later AttackTrigger event must not reach the probe.
    probe_->onCall = [&](const std::string&) {
        ++calls;
        Scene().Destroy(*hero_);
    };
    animator_->SetTrigger("Attack");
    Step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(World().Svc().animation->AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, EventThatSwitchesStateStartsTheNewClipAtOnce) {
    probe_->onCall = [&](const std::string& name) {
        // Changes the state from inside an event, while the animator is still in its step. That
        // step must end with the first picture of Run, and the rest of Attack's events must be
        // dropped. Only one step is taken, because the Run parameter is false and would lead back
        // to Idle.
        if (name == "AnimationTrigger") animator_->Play("Run");
    };
    animator_->SetTrigger("Attack");
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Run");
    EXPECT_EQ(sprite_->GetSprite(), Frame("f2"));
    EXPECT_EQ(probe_->FramesOf("AttackTrigger").size(), 0u);
}

TEST_F(AnimatorTest, PlaySwitchesNowAndUnknownStatesWarn) {
    Step();
    animator_->Play("Attack");
    EXPECT_EQ(animator_->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(animator_->StateTime(), 0.0f);
    // Play has changed the state by itself, but the event on frame 0 comes only with this step,
    // which is why its number is that of the frame just run.
    Step();
    EXPECT_EQ(probe_->FramesOf("AnimationTrigger"), (std::vector<std::uint64_t>{FrameNo()}));
    animator_->Play("Nowhere");
    EXPECT_EQ(animator_->CurrentStateName(), "Attack");
    EXPECT_TRUE(World().GetLog().Contains(engine::LogLevel::Warning, "Animator on \"Hero\": no state \"Nowhere\""));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    animator_->SetBool("Jumpp", true);
    animator_->SetBool("Jumpp", true);
    animator_->SetFloat("Run", 1.0f);
    // Reading an unknown parameter gives false. These reads come before the log is counted, so
    // they must not add a second warning either.
    EXPECT_FALSE(animator_->GetBool("Jumpp"));
    EXPECT_FALSE(animator_->GetBool("Run"));
    EXPECT_FALSE(animator_->HasParameter("Jumpp"));
    EXPECT_TRUE(animator_->HasParameter("Run"));
    auto& log = World().GetLog();
    EXPECT_EQ(log.CountOf(engine::LogLevel::Warning, "Animator on \"Hero\": parameter \"Jumpp\" does not exist"), 1u);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Warning, "Animator on \"Hero\": parameter \"Run\" is not a float"), 1u);
}

TEST_F(AnimatorTest, FrozenTimeFreezesAnimation) {
    Step();
    // Unlike the advert card, animation follows scaled time, so 60 frames at scale 0 add nothing.
    World().GetTime().SetTimeScale(0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(animator_->StateTime(), 0.0f);
    EXPECT_EQ(sprite_->GetSprite(), Frame("f0"));
}

TEST_F(AnimatorTest, StateAndControllerSpeedsScaleTime) {
    Step();
    animator_->speed = 0.5f;
    animator_->SetFloat("VelocityY", -1.0f);  // Fall plays at speed 2
    Step();
    ASSERT_EQ(animator_->CurrentStateName(), "Fall");
    // The two speeds multiply: 0.5 * 2 = 1, so 6 frames give 0.1 s of clip time, half of the 0.2 s
    // clip.
    Step(6);
    EXPECT_NEAR(animator_->StateTime(), 6.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(animator_->NormalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, DisablingResetsToTheDefaultStateAndParameters) {
    animator_->SetBool("Run", true);
    Step(2);
    ASSERT_EQ(animator_->CurrentStateName(), "Run");
    EXPECT_EQ(World().Svc().animation->AnimatorCount(), 1u);
    // An inactive object takes its animator out of the system's count at once. On the way back the
    // parameters are at their defaults too; a Run still true would lead out of Idle in the next
    // step.
    hero_->SetActive(false);
    EXPECT_EQ(World().Svc().animation->AnimatorCount(), 0u);
    hero_->SetActive(true);
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator_->GetBool("Run"));
    Step();
    EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, MissingClipWarnsAndTheStateStillWorks) {
    animator_->SetGraph(Parse(R"({"states": [{"name": "A", "clip": "hero/ghost"}]})"));
    Step(3);
    // The state is entered although its clip does not exist; it has no clips to report, and the
    // log names the atlas and the clip.
    EXPECT_EQ(animator_->CurrentStateName(), "A");
    EXPECT_TRUE(animator_->CurrentClips().empty());
    EXPECT_TRUE(World().GetLog().Contains(engine::LogLevel::Warning,
                                          "Animator on \"Hero\", state \"A\": atlas \"hero\" has no clip \"ghost\""));
}

TEST(AnimatorGraphParse, RejectsBadGraphsWithTheReason) {
    struct Case {
        const char* json;
        // A part of the expected message, looked for anywhere in the error, so the wording around
        // it is free to change.
        const char* reason;
    };
    // The cases spell out the rules for a graph: state names are unique and may not be "Any",
    // which transitions use for every state. A transition needs a condition or an exit time. The
    // mode has to suit the type: "equals" works for an int but not for a float, and a trigger
    // cannot be tested with "ifNot".
    const Case cases[] = {
        {R"([])", "must be a JSON object"},
        {R"({})", "needs \"states\""},
        {R"({"states": []})", "non-empty"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
        {R"({"states": [{"name": "Any"}]})", "reserved"},
        {R"({"states": [{"name": "A", "speed": -1}]})", "\"speed\""},
        {R"({"states": [{"name": "A", "events": [{"frame": -1, "call": "X"}]}]})", "\"frame\""},
        {R"({"states": [{"name": "A", "events": [{"frame": 1}]}]})", "\"call\""},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A"}]})", "\"type\""},
        {R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})", "integer"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "unknown state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "q"}]}]})",
         "unknown parameter \"q\""},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "f", "mode": "equals"}]}]})",
         "does not suit"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "t", "mode": "ifNot"}]}]})",
         "does not suit"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "b", "mode": "sometimes"}]}]})",
         "unknown mode"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "\"defaultState\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // The texts are valid JSON, so what is refused here is the graph and not the syntax. Parse
        // returns null and puts the reason in error.
        EXPECT_EQ(AnimatorGraph::Parse(nlohmann::json::parse(c.json), "g", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(AnimatorGraphParse, ReadsDefaultsAndIndices) {
    std::string error;
    auto g = AnimatorGraph::Parse(nlohmann::json::parse(kGraph), "hero", error);
    ASSERT_NE(g, nullptr) << error;
    EXPECT_EQ(g->states[static_cast<std::size_t>(g->defaultState)].name, "Idle");
    EXPECT_EQ(g->FindParam("VelocityY"), 3);
    // A transition from Any has no single source state, so its index is -1; it must not be used to
    // look up a state.
    EXPECT_EQ(g->transitions[0].fromIndex, -1);
    EXPECT_EQ(g->transitions[0].toIndex, g->FindState("Attack"));
    EXPECT_FLOAT_EQ(g->states[static_cast<std::size_t>(g->FindState("Fall"))].speed, 2.0f);
}

}  // namespace
