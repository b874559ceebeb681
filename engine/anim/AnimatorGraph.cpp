/*
 * Turns JSON into an animator graph of parameters, states and transitions, and reads and writes
 * references to such graphs in object fields. Parse runs the readers in a fixed order, because
 * transitions store indices into the states and their conditions store indices into the
 * parameters. Each reader returns an empty string on success or a message saying what is wrong,
 * and the first message stops the parse, so callers get a whole graph or none. The field codec
 * accepts either a graph name, looked up in the asset library, or a graph written inline, and it
 * keeps the inline JSON so that it can be written back.
 */
#include "engine/anim/AnimatorGraph.h"

#include "engine/assets/AssetLibrary.h"

namespace engine {

namespace {

// Matches the exact lower-case word. An unknown word returns false and leaves `out` untouched, and
// the caller makes the message.
bool ParseType(const std::string& s, AnimParamType& out) {
    if (s == "bool") out = AnimParamType::Bool;
    else if (s == "float") out = AnimParamType::Float;
    else if (s == "int") out = AnimParamType::Int;
    else if (s == "trigger") out = AnimParamType::Trigger;
    else return false;
    return true;
}

// Works like ParseType: exact spelling, and `out` changes only on success.
bool ParseMode(const std::string& s, AnimConditionMode& out) {
    if (s == "if") out = AnimConditionMode::If;
    else if (s == "ifNot") out = AnimConditionMode::IfNot;
    else if (s == "greater") out = AnimConditionMode::Greater;
    else if (s == "less") out = AnimConditionMode::Less;
    else if (s == "equals") out = AnimConditionMode::Equals;
    else if (s == "notEquals") out = AnimConditionMode::NotEquals;
    else return false;
    return true;
}

// Which condition modes make sense for which parameter type.
bool ModeFits(AnimConditionMode mode, AnimParamType type) {
    switch (type) {
        // A trigger can only be tested for being set, so "ifNot" is refused for it.
        case AnimParamType::Trigger: return mode == AnimConditionMode::If;
        case AnimParamType::Bool: return mode == AnimConditionMode::If || mode == AnimConditionMode::IfNot;
        // Floats take no equality modes, so a graph asking for "equals" on a float parameter is
        // refused when it is parsed.
        case AnimParamType::Float: return mode == AnimConditionMode::Greater || mode == AnimConditionMode::Less;
        case AnimParamType::Int:
            return mode == AnimConditionMode::Greater || mode == AnimConditionMode::Less ||
                   mode == AnimConditionMode::Equals || mode == AnimConditionMode::NotEquals;
    }
    // Reached only by a type value outside the cases above.
    return false;
}

using nlohmann::json;

// Errors name the list position, since an entry may lack a usable name. Parameters read before an
// error stay in `g`, which Parse then discards.
std::string ReadParams(const json& list, AnimatorGraph& g) {
    if (!list.is_array()) return "\"parameters\" must be a list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        const std::string where = "parameter " + std::to_string(i) + ": ";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
            return where + "needs a \"name\"";
        AnimParam param;
        param.name = p["name"].get<std::string>();
        // Looks only at parameters already added, so of two equal names the second is the one
        // reported.
        if (g.FindParam(param.name) >= 0) return where + "\"" + param.name + "\" is declared twice";
        if (!p.contains("type") || !p["type"].is_string() || !ParseType(p["type"].get<std::string>(), param.type))
            return where + "\"type\" must be bool, float, int or trigger";
        if (p.contains("default")) {
            const json& d = p["default"];
            if (param.type == AnimParamType::Bool || param.type == AnimParamType::Trigger) {
                if (!d.is_boolean()) return where + "\"default\" must be true or false";
                // All types share one numeric value: true is kept as 1 and false as 0.
                param.value = d.get<bool>() ? 1.0f : 0.0f;
            } else if (param.type == AnimParamType::Int) {
                // The JSON number must be written as an integer: 3 is taken, 3.0 is refused.
                if (!d.is_number_integer()) return where + "\"default\" must be an integer";
                param.value = static_cast<float>(d.get<int>());
            } else {
                if (!d.is_number()) return where + "\"default\" must be a number";
                param.value = d.get<float>();
            }
        }
        // Added only after every check. Its position in the list is the index that conditions will
        // store, so the order must not change afterwards.
        g.params.push_back(std::move(param));
    }
    return {};
}

// Binds operation names to moments of a clip, given either by frame number or by the name of one
// of the clip's events. The clip is not looked up here, so neither is checked against it.
std::string ReadEvents(const json& list, AnimState& s) {
    if (!list.is_array()) return "\"events\" must be a list";
    for (const json& e : list) {
        if (!e.is_object() || !e.contains("call") || !e["call"].is_string() || e["call"].get<std::string>().empty())
            return "each event needs a \"call\" naming an operation";
        AnimEventBinding b;
        b.call = e["call"].get<std::string>();
        // "frame" wins when both keys are present, and a bad frame is an error even if a valid
        // "event" stands beside it.
        if (e.contains("frame")) {
            if (!e["frame"].is_number_integer() || e["frame"].get<int>() < 0)
                return "event \"" + b.call + "\": \"frame\" must be an integer from 0";
            b.frame = e["frame"].get<int>();
        } else if (e.contains("event") && e["event"].is_string()) {
            b.event = e["event"].get<std::string>();
        } else {
            return "event \"" + b.call + "\" needs a \"frame\" or the clip's \"event\" name";
        }
        s.events.push_back(std::move(b));
    }
    return {};
}

std::string ReadStates(const json& list, AnimatorGraph& g) {
    if (!list.is_array() || list.empty()) return "\"states\" must be a non-empty list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& j = list[i];
        // Starts with the list position and switches to the state's name once that is known, so
        // later messages are easier to place.
        std::string where = "state " + std::to_string(i) + ": ";
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return where + "needs a \"name\"";
        AnimState s;
        s.name = j["name"].get<std::string>();
        where = "state \"" + s.name + "\": ";
        // ReadTransitions gives "Any" as a source its own meaning, so a state of that name could
        // never be told apart from it.
        if (s.name == "Any") return where + "\"Any\" is reserved for transitions from every state";
        if (g.FindState(s.name) >= 0) return where + "declared twice";
        // The text is stored as it stands; neither its "atlas/clip" form nor the clip's existence
        // is checked here.
        if (j.contains("clip")) {
            if (!j["clip"].is_string()) return where + "\"clip\" must be \"atlas/clip\"";
            s.clip = j["clip"].get<std::string>();
        }
        if (j.contains("clipName")) {
            if (!j["clipName"].is_string()) return where + "\"clipName\" must be a text";
            s.clipName = j["clipName"].get<std::string>();
        }
        if (j.contains("speed")) {
            // Zero is allowed, only negative speeds are refused.
            if (!j["speed"].is_number() || j["speed"].get<float>() < 0.0f) return where + "\"speed\" must be 0 or more";
            s.speed = j["speed"].get<float>();
        }
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return where + "\"loop\" must be true or false";
            s.loop = j["loop"].get<bool>();
        }
        if (j.contains("events")) {
            std::string err = ReadEvents(j["events"], s);
            // Prefixes add up, giving for example: state "Run": event "step" needs a "frame" or
            // the clip's "event" name.
            if (!err.empty()) return where + err;
        }
        g.states.push_back(std::move(s));
    }
    return {};
}

std::string ReadCondition(const json& c, AnimatorGraph& g, AnimCondition& out) {
    if (!c.is_object() || !c.contains("param") || !c["param"].is_string()) return "a condition needs a \"param\"";
    out.param = c["param"].get<std::string>();
    // Resolved to an index now, which is why the parameters must have been read first.
    out.paramIndex = g.FindParam(out.param);
    if (out.paramIndex < 0) return "condition on unknown parameter \"" + out.param + "\"";
    const AnimParamType type = g.params[static_cast<std::size_t>(out.paramIndex)].type;
    // A missing mode, or one that is not text, reads as "if". That suits bool and trigger
    // parameters; on an int or float the ModeFits check below then refuses it, so those must name
    // a mode.
    std::string mode = c.contains("mode") && c["mode"].is_string() ? c["mode"].get<std::string>() : "if";
    if (!ParseMode(mode, out.mode)) return "condition on \"" + out.param + "\": unknown mode \"" + mode + "\"";
    if (!ModeFits(out.mode, type))
        return "condition on \"" + out.param + "\": mode \"" + mode + "\" does not suit the parameter's type";
    // Optional for every mode; without it the condition keeps its initial threshold.
    if (c.contains("threshold")) {
        if (!c["threshold"].is_number()) return "condition on \"" + out.param + "\": \"threshold\" must be a number";
        out.threshold = c["threshold"].get<float>();
    }
    return {};
}

std::string ReadTransitions(const json& list, AnimatorGraph& g) {
    if (!list.is_array()) return "\"transitions\" must be a list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& j = list[i];
        const std::string where = "transition " + std::to_string(i) + ": ";
        if (!j.is_object()) return where + "must be an object";
        AnimTransition t;
        if (!j.contains("from") || !j["from"].is_string()) return where + "needs \"from\" (a state or \"Any\")";
        if (!j.contains("to") || !j["to"].is_string()) return where + "needs \"to\" (a state)";
        t.from = j["from"].get<std::string>();
        t.to = j["to"].get<std::string>();
        // An index of -1 stands for "from every state".
        t.fromIndex = t.from == "Any" ? -1 : g.FindState(t.from);
        // FindState also gives -1 for an unknown name, so the name itself has to be tested to tell
        // that case from "Any".
        if (t.from != "Any" && t.fromIndex < 0) return where + "unknown state \"" + t.from + "\"";
        // "Any" fails as a target, because ReadStates lets no state carry that name.
        t.toIndex = g.FindState(t.to);
        if (t.toIndex < 0) return where + "unknown state \"" + t.to + "\"";
        if (j.contains("conditions")) {
            if (!j["conditions"].is_array()) return where + "\"conditions\" must be a list";
            // One bad condition rejects the whole transition; skipping it would let the transition
            // fire more often than the graph says.
            for (const json& c : j["conditions"]) {
                AnimCondition cond;
                std::string err = ReadCondition(c, g, cond);
                if (!err.empty()) return where + err;
                t.conditions.push_back(std::move(cond));
            }
        }
        // A missing key counts as success and keeps the default already in `out`; only a value
        // that is not a boolean fails.
        auto readBool = [&](const char* key, bool& out) -> bool {
            if (!j.contains(key)) return true;
            if (!j[key].is_boolean()) return false;
            out = j[key].get<bool>();
            return true;
        };
        if (!readBool("hasExitTime", t.hasExitTime)) return where + "\"hasExitTime\" must be true or false";
        if (!readBool("canTransitionToSelf", t.canTransitionToSelf))
            return where + "\"canTransitionToSelf\" must be true or false";
        if (j.contains("exitTime")) {
            if (!j["exitTime"].is_number() || j["exitTime"].get<float>() < 0.0f)
                return where + "\"exitTime\" must be 0 or more";
            t.exitTime = j["exitTime"].get<float>();
        }
        if (j.contains("duration")) {
            if (!j["duration"].is_number() || j["duration"].get<float>() < 0.0f)
                return where + "\"duration\" must be 0 or more";
            t.duration = j["duration"].get<float>();
        }
        // Without either, the transition would fire every frame.
        if (t.conditions.empty() && !t.hasExitTime) return where + "needs conditions or an exit time";
        // Transitions keep the order of the JSON list.
        g.transitions.push_back(std::move(t));
    }
    return {};
}

}  // namespace

// Exact, case-sensitive search that returns the position in `states`, or -1. Parse refuses
// duplicate names, so a parsed graph has at most one match.
int AnimatorGraph::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Same search over `params`. ReadParams relies on -1 to accept a new name, ReadCondition to reject
// an unknown one.
int AnimatorGraph::FindParam(std::string_view paramName) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == paramName) return static_cast<int>(i);
    return -1;
}

// Returns null and sets `error` on failure; on success `error` is left as the caller passed it.
// The half-built graph is released on the way out.
std::shared_ptr<AnimatorGraph> AnimatorGraph::Parse(const nlohmann::json& j, const std::string& name, std::string& error) {
    auto g = std::make_shared<AnimatorGraph>();
    g->name = name;
    if (!j.is_object()) {
        error = "an animator graph must be a JSON object";
        return nullptr;
    }
    std::string err;
    if (j.contains("parameters")) err = ReadParams(j["parameters"], *g);
    // States are required, while parameters, transitions and the default state are optional. Each
    // step runs only if no earlier one failed, so the first problem is the one reported.
    if (err.empty()) err = j.contains("states") ? ReadStates(j["states"], *g) : "needs \"states\"";
    if (err.empty() && j.contains("transitions")) err = ReadTransitions(j["transitions"], *g);
    // Needs the states in place to resolve the name. Without the key the graph keeps its initial
    // default index.
    if (err.empty() && j.contains("defaultState")) {
        if (!j["defaultState"].is_string() || g->FindState(j["defaultState"].get<std::string>()) < 0)
            err = "\"defaultState\" must name a state";
        else
            g->defaultState = g->FindState(j["defaultState"].get<std::string>());
    }
    if (!err.empty()) {
        error = err;
        return nullptr;
    }
    return g;
}

std::string FieldCodec<AnimatorGraphRef>::Read(const Json& j, AnimatorGraphRef& out, FieldReader& r) {
    // Cleared first, so a failed read never leaves the previous graph behind. Null and "" are
    // valid and mean no graph.
    out = AnimatorGraphRef{};
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (j.is_object()) {
        std::string error;
        auto g = AnimatorGraph::Parse(j, "(inline)", error);
        if (!g) return "inline animator graph: " + error;
        out.name = "(inline)";
        out.graph = std::move(g);
        // The source JSON is kept only for inline graphs; Write uses it to tell them from named
        // ones.
        out.inlineData = j;
        return {};
    }
    if (!j.is_string()) return detail::TypeError(name, j);
    // Set before the lookup, so the name survives a graph that cannot be found and Write still
    // gives it back.
    out.name = j.get<std::string>();
    AssetLibrary* assets = r.Assets();
    if (!assets) return "no asset library to look up animator graph \"" + out.name + "\"";
    std::string error;
    out.graph = assets->GetGraph(out.name, &error);
    // The library's own message is preferred; the general one is used only when it gave none.
    if (!out.graph) return error.empty() ? "animator graph \"" + out.name + "\" not found" : error;
    return {};
}

// Collects the atlases an inline graph's clips come from, reading the raw JSON without parsing the
// graph. Malformed parts are passed over silently, as Read reports them. A graph given by name
// adds nothing here.
void FieldCodec<AnimatorGraphRef>::Art(const Json& j, ArtNames& out) {
    if (!j.is_object()) return;
    auto states = j.find("states");
    if (states == j.end() || !states->is_array()) return;
    for (const Json& state : *states) {
        if (!state.is_object()) continue;
        auto clip = state.find("clip");
        if (clip != state.end() && clip->is_string()) out.AddAtlasOf(clip->get<std::string>());
    }
}

Json FieldCodec<AnimatorGraphRef>::Write(const AnimatorGraphRef& v) {
    // Tested before the name, because an inline graph is also named "(inline)" and would otherwise
    // be written as a reference to a graph of that name.
    if (v.inlineData.is_object()) return v.inlineData;
    return v.name.empty() ? Json(nullptr) : Json(v.name);
}

}  // namespace engine
