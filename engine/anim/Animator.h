#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorGraph.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Atlas;
struct Clip;
struct Sprite;
class SpriteRenderer;

/// A clip playing on the first layer: its name and the length of one pass.
struct AnimatorClipInfo {
    std::string name;
    /// Seconds (at speed 1).
    float length = 0.0f;
    float weight = 1.0f;
};

/// The animation controller of an object: runs its graph on bool, float, int and
/// trigger parameters, shows the current clip's frame on the object's
/// SpriteRenderer and fires clip events, which call the named operation on every
/// behaviour of the same object that has one. Advanced by the AnimationSystem in
/// the frame's late step; an event at frame 0 fires in the frame its clip starts;
/// each event fires once per pass of a looping clip.
class Animator : public Behaviour {
public:
    AnimatorGraphRef graph;
    /// Playback speed factor of every state.
    float speed = 1.0f;

    static void Describe(TypeBuilder& t);

    // ---- parameters (unknown names log one warning and change nothing) ----
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // ---- state ----
    /// The clips playing on the first layer (one, or none before the graph is set).
    std::vector<AnimatorClipInfo> CurrentClips() const;
    std::string CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    /// Seconds into the current state and passes played (1 = one full clip).
    float StateTime() const { return stateTime_; }
    float NormalizedTime() const;
    /// Switches to `state` now, from its start; its frame-0 events fire at the next
    /// advance. Unknown states log a warning.
    void Play(std::string_view state);

    /// Plays clips of `atlas` instead of the graph's atlas (same clip names), or, where
    /// it has no such clip, the graph's clip with each frame swapped for the skin's
    /// sprite of the same name; null = the graph's own clips.
    void SetSkin(const Atlas* atlas);
    /// Uses `graph` from now on (parameters reset to its defaults).
    void SetGraph(std::shared_ptr<const AnimatorGraph> graph);

    /// Advances by `dt` scaled seconds (AnimationSystem).
    void Advance(float dt);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct BoundEvent {
        float time;
        std::string call;
    };
    struct StateRuntime {
        const Clip* clip = nullptr;
        /// The clip's frames, each taken from the skin when it has a sprite of that name.
        std::vector<const Sprite*> frames;
        bool loop = true;
        float length = 0.0f;
        std::vector<BoundEvent> events;
    };

    bool Bind();
    void BindState(int index);
    int ParamIndex(std::string_view name, AnimParamType type) const;
    void Enter(int state);
    bool TryTransition();
    bool ConditionsHold(const AnimTransition& t) const;
    void FireEvents(float from, float to, bool includeStart);
    void Fire(const std::string& call);
    void ShowFrame();
    SpriteRenderer* Target();

    std::shared_ptr<const AnimatorGraph> bound_;
    std::vector<float> values_;
    std::vector<StateRuntime> runtime_;
    const Atlas* skin_ = nullptr;
    int state_ = -1;
    float stateTime_ = 0.0f;
    bool fresh_ = true;
    std::uint64_t entries_ = 0;
    Ref<SpriteRenderer> target_;
    mutable std::vector<std::string> warned_;
    AnimationSystem* registeredWith_ = nullptr;
};

}  // namespace engine
