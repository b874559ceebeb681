/*
 * Plays the sprite clips of a state graph on a SpriteRenderer. Bind turns the graph into
 * per-object data: one float per parameter and one runtime record per state, with its frames,
 * length and timed events. Each Advance then moves the state's time, fires the events passed,
 * takes at most one transition and shows the frame. Fired events run arbitrary operations that may
 * switch state, change the skin or destroy this object, so entries_ counts state entries and a Ref
 * to itself tells the running code when to stop. A state_ of -1 means that no state has been
 * entered yet.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

const char* TypeName(AnimParamType t) {
    switch (t) {
        case AnimParamType::Bool: return "bool";
        case AnimParamType::Float: return "float";
        case AnimParamType::Int: return "int";
        case AnimParamType::Trigger: return "trigger";
    }
    return "?";
}

// A pass of a looping clip replays at most this many times in one frame.
constexpr int kMaxPassesPerFrame = 16;

}  // namespace

void Animator::Describe(TypeBuilder& t) {
    t.Field("graph", &Animator::graph);
    t.Field("speed", &Animator::speed);
}

void Animator::OnCreated() { Bind(); }

void Animator::OnEnabled() {
    if (AnimationSystem* system = Svc().animation) {
        system->Register(*this);
        // Remembered so that OnDisabled leaves the same system it joined, without asking the
        // services again.
        registeredWith_ = system;
    }
}

void Animator::OnDisabled() {
    if (registeredWith_) registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
    // Like a freshly enabled controller: default state and default parameters.
    if (bound_) {
        for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = bound_->params[i].value;
        // The next Advance enters the default state and fires its events at time zero again.
        state_ = -1;
    }
}

void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> g) {
    graph.graph = std::move(g);
    graph.name = graph.graph ? graph.graph->name : std::string();
    graph.inlineData = nullptr;
    Bind();
}

// Called at the start of the setters, Play and Advance, so a graph assigned straight to the field
// is picked up there. An unchanged graph returns at once and keeps the parameters and the current
// state; a different one resets both. The result is false when there is no graph.
bool Animator::Bind() {
    if (graph.graph == bound_) return bound_ != nullptr;
    bound_ = graph.graph;
    values_.clear();
    runtime_.clear();
    state_ = -1;
    stateTime_ = 0.0f;
    if (!bound_) return false;
    for (const AnimParam& p : bound_->params) values_.push_back(p.value);
    runtime_.resize(bound_->states.size());
    for (std::size_t i = 0; i < runtime_.size(); ++i) BindState(static_cast<int>(i));
    return true;
}

// Fills one state's runtime record from its clip, starting from a blank record so that nothing of
// an earlier skin remains. A state without a clip name keeps the blank record silently, while a
// clip that can't be found also logs a warning.
void Animator::BindState(int index) {
    const AnimState& s = bound_->states[static_cast<std::size_t>(index)];
    StateRuntime& rt = runtime_[static_cast<std::size_t>(index)];
    rt = StateRuntime{};
    if (s.clip.empty()) return;
    const Clip* clip = nullptr;
    std::string error;
    // The skin is searched by the part after the first slash, so "hero/run" looks for "run". If
    // the skin has no such clip, the library is asked for the full name.
    if (skin_) {
        auto slash = s.clip.find('/');
        std::string_view clipName = slash == std::string::npos ? std::string_view(s.clip)
                                                               : std::string_view(s.clip).substr(slash + 1);
        clip = skin_->FindClip(clipName);
    }
    if (!clip) {
        if (AssetLibrary* assets = Svc().assets)
            clip = assets->GetClip(s.clip, &error);
        else
            error = "no asset library to load clip \"" + s.clip + "\"";
    }
    if (!clip) {
        if (Log* log = Svc().log)
            log->Warning("Animator on \"" + Object().Name() + "\", state \"" + s.name + "\": " + error);
        return;
    }
    rt.clip = clip;
    // A copy, so swapping in skin sprites below leaves the shared clip as it was. Frames the skin
    // has no sprite for keep the clip's own.
    rt.frames = clip->frames;
    // A skin may bring only sprites: frames are swapped by name.
    if (skin_ && clip->atlas != skin_)
        for (const Sprite*& frame : rt.frames)
            if (const Sprite* skinned = skin_->FindSprite(frame->name)) frame = skinned;
    // The state's own loop setting, when given, wins over the clip's.
    rt.loop = s.loop.value_or(clip->loop);
    rt.length = clip->Length();
    const float fps = clip->fps;
    std::vector<bool> mapped(clip->events.size(), false);
    for (const AnimEventBinding& b : s.events) {
        // A binding by frame number needs no named event in the clip: frame 6 at 12 fps fires at
        // 0.5 s. A binding by name applies to every clip event with that name.
        if (b.frame >= 0) {
            rt.events.push_back({static_cast<float>(b.frame) / fps, b.call});
            continue;
        }
        for (std::size_t e = 0; e < clip->events.size(); ++e)
            if (clip->events[e].name == b.event) {
                rt.events.push_back({static_cast<float>(clip->events[e].frame) / fps, b.call});
                mapped[e] = true;
            }
    }
    // The clip's own named events that the graph does not map call the operation of
    // that name.
    for (std::size_t e = 0; e < clip->events.size(); ++e)
        if (!mapped[e]) rt.events.push_back({static_cast<float>(clip->events[e].frame) / fps, clip->events[e].name});
    // FireEvents walks this list in order, so it has to be sorted by time. Being stable, the sort
    // keeps graph bindings ahead of unmapped clip events that share their time.
    std::stable_sort(rt.events.begin(), rt.events.end(),
                     [](const BoundEvent& a, const BoundEvent& b) { return a.time < b.time; });
}

// Rebinds the clips but keeps the current state, its time and the parameters, so a skin change in
// mid-clip carries on at the same moment. Null goes back to the library's clips.
void Animator::SetSkin(const Atlas* atlas) {
    skin_ = atlas;
    if (!bound_) return;
    for (std::size_t i = 0; i < runtime_.size(); ++i) BindState(static_cast<int>(i));
    ShowFrame();
}

// Finds a parameter for the setters and demands the exact type. Each distinct problem is logged
// once per animator, so a wrong name set every frame does not flood the log.
int Animator::ParamIndex(std::string_view name, AnimParamType type) const {
    if (!bound_) return -1;
    int i = bound_->FindParam(name);
    std::string problem;
    if (i < 0)
        problem = "parameter \"" + std::string(name) + "\" does not exist";
    else if (bound_->params[static_cast<std::size_t>(i)].type != type)
        problem = "parameter \"" + std::string(name) + "\" is not a " + TypeName(type);
    if (problem.empty()) return i;
    if (std::find(warned_.begin(), warned_.end(), problem) == warned_.end()) {
        warned_.push_back(problem);
        if (Log* log = Svc().log) log->Warning("Animator on \"" + Object().Name() + "\": " + problem);
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    Bind();
    if (int i = ParamIndex(name, AnimParamType::Bool); i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    Bind();
    if (int i = ParamIndex(name, AnimParamType::Float); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    Bind();
    if (int i = ParamIndex(name, AnimParamType::Int); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
    Bind();
    if (int i = ParamIndex(name, AnimParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    Bind();
    if (int i = ParamIndex(name, AnimParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
}
// The getters neither bind nor check the type, and they never warn: an unknown name reads as false
// or zero.
bool Animator::GetBool(std::string_view name) const {
    int i = bound_ ? bound_->FindParam(name) : -1;
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    int i = bound_ ? bound_->FindParam(name) : -1;
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = bound_ ? bound_->FindParam(name) : -1;
    // Parameters are stored as floats, so this rounds to the nearest integer: a float parameter of
    // 2.6 reads as 3.
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<std::size_t>(i)])) : 0;
}
bool Animator::HasParameter(std::string_view name) const { return bound_ && bound_->FindParam(name) >= 0; }

std::vector<AnimatorClipInfo> Animator::CurrentClips() const {
    if (!bound_ || bound_->states.empty()) return {};
    // Before the first Advance the default state is reported, as that is the one about to be
    // entered.
    const int s = state_ >= 0 ? state_ : bound_->defaultState;
    const StateRuntime& rt = runtime_[static_cast<std::size_t>(s)];
    if (!rt.clip) return {};
    const AnimState& st = bound_->states[static_cast<std::size_t>(s)];
    return {AnimatorClipInfo{st.clipName.empty() ? rt.clip->name : st.clipName, rt.length, 1.0f}};
}

std::string Animator::CurrentStateName() const {
    if (!bound_ || bound_->states.empty()) return {};
    return bound_->states[static_cast<std::size_t>(state_ >= 0 ? state_ : bound_->defaultState)].name;
}

// The check of bound_ matters for an empty name, which would otherwise match the empty state name
// of an unbound animator.
bool Animator::IsInState(std::string_view state) const { return bound_ && CurrentStateName() == state; }

// Not wrapped for loops: 1.25 s into a 0.5 s clip gives 2.5, so an exit time of 2 means two full
// passes. A state with no length counts as finished.
float Animator::NormalizedTime() const {
    if (!bound_ || state_ < 0) return 0.0f;
    const float length = runtime_[static_cast<std::size_t>(state_)].length;
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

// Restarts the state even if it is already current. The first frame shows at once, but events at
// time zero wait for the next Advance.
void Animator::Play(std::string_view state) {
    if (!Bind()) return;
    int i = bound_->FindState(state);
    if (i < 0) {
        if (Log* log = Svc().log)
            log->Warning("Animator on \"" + Object().Name() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(i);
    ShowFrame();
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0.0f;
    // Tells Advance that the events at time zero are still to be fired.
    fresh_ = true;
    ++entries_;
}

// Every condition must hold, and the exit time too if there is one; a transition with neither is
// taken at the first chance. Each paramIndex must be a valid index into values_.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.paramIndex)];
        bool ok = false;
        switch (c.mode) {
            case AnimConditionMode::If: ok = v != 0.0f; break;
            case AnimConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimConditionMode::Greater: ok = v > c.threshold; break;
            case AnimConditionMode::Less: ok = v < c.threshold; break;
            // Compared as rounded integers, so 1.6 equals 2; Greater and Less use the raw values.
            case AnimConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case AnimConditionMode::NotEquals: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    return true;
}

bool Animator::TryTransition() {
    // Transitions from any state are looked at first, then the current state's own.
    const AnimTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (const AnimTransition& t : bound_->transitions) {
            const bool fromAny = t.fromIndex < 0;
            // The first pass takes only transitions from any state, marked by a negative
            // fromIndex, and the second only the others. Within a pass the graph's order decides.
            if ((pass == 0) != fromAny) continue;
            if (!fromAny && t.fromIndex != state_) continue;
            // Without this, a condition that stays true would re-enter the state on each frame and
            // hold it at its first frame.
            if (fromAny && t.toIndex == state_ && !t.canTransitionToSelf) continue;
            if (ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
    if (!taken) return false;
    // The triggers a transition used are spent.
    for (const AnimCondition& c : taken->conditions)
        if (bound_->params[static_cast<std::size_t>(c.paramIndex)].type == AnimParamType::Trigger)
            values_[static_cast<std::size_t>(c.paramIndex)] = 0.0f;
    // Triggers of transitions that were not taken stay set and can still fire one in a later
    // frame.
    Enter(taken->toIndex);
    return true;
}

// Calls the named operation on every behaviour of this object that has it, not just the first. The
// references are gathered beforehand because a call may add or destroy behaviours while the loop
// runs.
void Animator::Fire(const std::string& call) {
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& b : Object().Behaviours()) receivers.emplace_back(b.get());
    const TypeRegistry* types = Svc().types;
    bool received = false;
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.Get();
        if (!b || b->DestroyPending()) continue;
        const TypeInfo* type = b->Type() ? b->Type() : (types ? types->TypeOf(*b) : nullptr);
        if (!type) continue;
        if (const OperationInfo* op = type->FindOperation(call)) {
            received = true;
            op->Call(*b, nullptr);
        }
    }
    if (!received) {
        std::string problem = "clip event \"" + call + "\" has no receiver";
        if (std::find(warned_.begin(), warned_.end(), problem) == warned_.end()) {
            warned_.push_back(problem);
            if (Log* log = Svc().log) log->Warning("Animator on \"" + Object().Name() + "\": " + problem);
        }
    }
}

// Fires the events in the span after `from` up to and including `to`; includeStart adds those
// exactly at `from`, so consecutive spans neither miss nor repeat an event. With a looping 0.5 s
// clip, an event at 0.2 s and a span from 0.4 to 0.8, passes 0 and 1 are looked at and the event
// fires at 0.7.
void Animator::FireEvents(float from, float to, bool includeStart) {
    const StateRuntime& rt = runtime_[static_cast<std::size_t>(state_)];
    if (rt.events.empty() || rt.length <= 0.0f) return;
    const std::uint64_t entry = entries_;
    Ref<Animator> self(this);
    // Events at or past the end of a one-shot clip still fire once, when it ends.
    const int firstPass = rt.loop ? static_cast<int>(std::floor(from / rt.length)) : 0;
    const int lastPass = rt.loop ? static_cast<int>(std::floor(to / rt.length)) : 0;
    // The cap counts the first pass: a 20 s step of a looping 0.5 s clip spans passes 0 to 40, but
    // only 0 to 15 fire.
    for (int pass = firstPass; pass <= lastPass && pass < firstPass + kMaxPassesPerFrame; ++pass)
        for (std::size_t i = 0; i < rt.events.size(); ++i) {
            const float t = static_cast<float>(pass) * rt.length + rt.events[i].time;
            if (!((t > from && t <= to) || (includeStart && t == from))) continue;
            // Copied: the call may rebind this state (a skin change) or destroy us.
            const std::string call = rt.events[i].call;
            Fire(call);
            // The reference is tested first, since members can't be read once this object is gone.
            // A new state entry ends the walk, because the remaining events belong to the clip
            // that was left.
            if (!self || !IsLive() || entries_ != entry) return;
        }
}

// The object's own renderer is preferred to a child's. The result is cached, and a new search
// starts when the reference comes back null.
SpriteRenderer* Animator::Target() {
    if (SpriteRenderer* sr = target_.Get()) return sr;
    SpriteRenderer* sr = Object().Get<SpriteRenderer>();
    if (!sr) sr = Object().GetInChildren<SpriteRenderer>(true);
    target_.Reset(sr);
    return sr;
}

void Animator::ShowFrame() {
    if (!bound_ || state_ < 0) return;
    const StateRuntime& rt = runtime_[static_cast<std::size_t>(state_)];
    if (!rt.clip || rt.frames.empty()) return;
    SpriteRenderer* sr = Target();
    if (!sr) return;
    const int n = static_cast<int>(rt.frames.size());
    int frame = static_cast<int>(std::floor(stateTime_ * rt.clip->fps));
    // At 12 fps, 0.6 s gives frame 7; with five frames a loop shows frame 2 and a one-shot clip
    // holds its last, frame 4. The second remainder keeps a negative frame in range.
    frame = rt.loop ? ((frame % n) + n) % n : std::clamp(frame, 0, n - 1);
    const Sprite* s = rt.frames[static_cast<std::size_t>(frame)];
    if (sr->sprite.sprite != s) sr->SetSprite(s);
}

void Animator::Advance(float dt) {
    if (!Bind() || bound_->states.empty()) return;
    Ref<Animator> self(this);
    // Entered before entries_ is sampled, so this entry is not mistaken for a switch made by an
    // event.
    if (state_ < 0) Enter(bound_->defaultState);
    const std::uint64_t entry = entries_;
    // The frame that enters a state adds no time; it only fires the events at time zero.
    if (fresh_) {
        fresh_ = false;
        FireEvents(0.0f, 0.0f, true);
    } else {
        const float prev = stateTime_;
        // The two speeds multiply, and a negative product stops the clip instead of playing it
        // backwards.
        const float rate = std::max(0.0f, speed * bound_->states[static_cast<std::size_t>(state_)].speed);
        stateTime_ += dt * rate;
        // With no time passed no events fire, but transitions are still tested below.
        if (stateTime_ > prev) FireEvents(prev, stateTime_, false);
    }
    if (!self || !IsLive()) return;
    // An event that switched state already started the new clip.
    if (entries_ == entry && TryTransition()) {
        // The new state's opening events fire in this same frame, so the next Advance must not
        // fire them again.
        fresh_ = false;
        FireEvents(0.0f, 0.0f, true);
        if (!self || !IsLive()) return;
    }
    // Covers a state entered by an event, either in the first batch or among the opening events of
    // the transition just taken. If these events switch state once more, fresh_ stays set and the
    // next Advance fires that state's opening events.
    if (entries_ != entry && fresh_) {
        fresh_ = false;
        FireEvents(0.0f, 0.0f, true);
        if (!self || !IsLive()) return;
    }
    ShowFrame();
}

}  // namespace engine
