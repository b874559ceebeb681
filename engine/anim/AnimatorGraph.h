#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace engine {

enum class AnimParamType { Bool, Float, Int, Trigger };

/// A parameter the graph's conditions read; `value` is its start value (bools and
/// triggers 0 or 1).
struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float value = 0.0f;
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimCondition {
    std::string param;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0.0f;
    /// Index into AnimatorGraph::params (filled when the graph is read).
    int paramIndex = -1;
};

/// An operation called on the behaviours of the animated object when the clip
/// reaches `frame`, or when it reaches the atlas clip's event named `event`.
struct AnimEventBinding {
    int frame = -1;
    std::string event;
    std::string call;
};

struct AnimState {
    std::string name;
    /// "atlas/clip".
    std::string clip;
    /// The name the clip is reported under (CurrentClips); empty = the clip's own.
    std::string clipName;
    float speed = 1.0f;
    std::optional<bool> loop;
    std::vector<AnimEventBinding> events;
};

struct AnimTransition {
    /// A state name, or "Any" for a transition from every state.
    std::string from;
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state (1 = one full pass) the exit waits for.
    float exitTime = 1.0f;
    /// Blend length in seconds; sprite animation switches at once whatever it says.
    float duration = 0.0f;
    /// For "Any" transitions: may it re-enter the state already playing.
    bool canTransitionToSelf = false;
    int fromIndex = -1;  // -1 = Any
    int toIndex = -1;
};

/// An animation controller's state graph as read from data: parameters, states
/// playing atlas clips, transitions on parameter conditions, the default state.
///
/// JSON: {"parameters": [{"name", "type": "bool|float|int|trigger", "default"}],
///        "states": [{"name", "clip", "clipName"?, "speed"?, "loop"?,
///                    "events"?: [{"frame" | "event", "call"}]}],
///        "transitions": [{"from", "to", "conditions": [{"param", "mode":
///          "if|ifNot|greater|less|equals|notEquals", "threshold"?}], "hasExitTime"?,
///          "exitTime"?, "duration"?, "canTransitionToSelf"?}],
///        "defaultState"?: name (else the first state)}
struct AnimatorGraph {
    std::string name;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParam(std::string_view paramName) const;

    /// Reads a graph; on bad data returns null and the reason in `error`.
    static std::shared_ptr<AnimatorGraph> Parse(const nlohmann::json& j, const std::string& name, std::string& error);
};

/// A field holding a graph: a name (assets/anim/<name>.json) or an inline object.
struct AnimatorGraphRef {
    std::string name;
    std::shared_ptr<const AnimatorGraph> graph;
    /// The object of an inline graph, kept so it is written back as it was read.
    nlohmann::json inlineData;
    explicit operator bool() const { return graph != nullptr; }
};
template <>
struct FieldCodec<AnimatorGraphRef> {
    static constexpr const char* name = "animator graph (name or object)";
    static std::string Read(const Json& j, AnimatorGraphRef& out, FieldReader& r);
    static Json Write(const AnimatorGraphRef& v);
    /// The atlases of an inline graph's clips; a named graph's file is read when
    /// the field is.
    static void Art(const Json& j, ArtNames& out);
};

}  // namespace engine
