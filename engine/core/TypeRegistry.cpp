/*
 * Reads field values from JSON, keeps the lookup of registered types and runs stored calls. Each
 * codec's Read checks the shape of the JSON first and returns an empty string on success or a
 * message on failure. References to objects and call targets go to the reader's DeferObject with a
 * callback that fills the field once it is given the object. The field must therefore stay at the
 * same address until that callback has run.
 */
#include "engine/core/TypeRegistry.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

std::string detail::TypeError(const char* expected, const Json& got) {
    // Only a primitive has its value added to the message; an array or object is named by type
    // alone, which keeps the text short.
    return std::string("expected ") + expected + ", got " + got.type_name() +
           (got.is_primitive() ? " " + got.dump() : std::string());
}

void ArtNames::Add(bool atlas, const std::string& name) {
    if (name.empty()) return;
    // Atlas flag and name together make an entry, so one name may be listed both as an atlas and
    // as something else.
    for (const Entry& e : entries)
        if (e.atlas == atlas && e.name == name) return;
    entries.push_back({atlas, name});
}

void ArtNames::AddAtlasOf(const std::string& qualified) {
    // "ui/button" adds the atlas "ui"; a name without a slash adds nothing.
    if (auto slash = qualified.find('/'); slash != std::string::npos) AddAtlas(qualified.substr(0, slash));
}

std::string detail::ListTooLong(std::size_t size) {
    return "a list of " + std::to_string(size) + " elements, more than the " + std::to_string(kMaxFieldListLength) +
           " a field may hold";
}

std::string detail::NumberText(double v) {
    char text[32];
    // Up to ten significant digits without trailing zeros: 0.25 gives "0.25" and a third gives
    // "0.3333333333".
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

std::string FieldCodec<glm::vec2>::Read(const Json& j, glm::vec2& out, FieldReader&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return detail::TypeError(name, j);
    out = {j[0].get<float>(), j[1].get<float>()};
    return {};
}

std::string FieldCodec<glm::vec3>::Read(const Json& j, glm::vec3& out, FieldReader&) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return detail::TypeError(name, j);
    for (const auto& e : j)
        if (!e.is_number()) return detail::TypeError(name, j);
    // A missing third number means z = 0, so [3, 4] reads as (3, 4, 0). `out` is written only once
    // every element has passed as a number.
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return {};
}

std::string FieldCodec<Color>::Read(const Json& j, Color& out, FieldReader&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255, so a colour of six digits is opaque: "#ff8000" reads as about (1,
        // 0.502, 0, 1).
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 7 || s.size() == 9) {
            n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
        }
        // The number of converted parts must fit the length: "#ff80zz" has seven characters but
        // converts only two parts, so it is refused.
        if (s.empty() || s[0] != '#' || (s.size() == 7 && n != 3) || (s.size() == 9 && n != 4) ||
            (s.size() != 7 && s.size() != 9))
            return detail::TypeError(name, j);
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return {};
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return detail::TypeError(name, j);
    for (const auto& e : j)
        if (!e.is_number()) return detail::TypeError(name, j);
    // Array components are taken as they stand, neither divided by 255 nor clamped.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return {};
}

std::string FieldCodec<Prefab>::Read(const Json& j, Prefab& out, FieldReader& r) {
    // Cleared first, so a failed read leaves no earlier template behind. Null and "" are valid and
    // mean none.
    out.reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) return detail::TypeError(name, j);
    std::string error;
    out = r.LoadPrefab(j.get<std::string>(), error);
    if (!out) return error.empty() ? "spawn template \"" + j.get<std::string>() + "\" not found" : error;
    return {};
}

std::string FieldCodec<Ref<GameObject>>::Read(const Json& j, Ref<GameObject>& out, FieldReader& r) {
    out.Reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) return detail::TypeError(name, j);
    // The callback keeps this address; until it runs the reference stays empty.
    Ref<GameObject>* slot = &out;
    r.DeferObject(j.get<std::string>(), [slot](GameObject& o) {
        slot->Reset(&o);
        return std::string();
    });
    return {};
}

const FieldInfo* TypeInfo::FindField(std::string_view key) const {
    for (const auto& f : fields)
        if (f.key == key) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName) const {
    for (const auto& o : operations)
        if (o.name == opName) return &o;
    return nullptr;
}

// Adds a second key for the same TypeInfo, whose own name does not change. An unknown `name` adds
// nothing, and an alias already in use is pointed at the new type.
void TypeRegistry::Alias(const std::string& alias, const std::string& name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) byName_[alias] = it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Goes through types_ and not byName_, so a type with aliases is listed once. The pointers are
// borrowed from the registry.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

std::unique_ptr<Behaviour> TypeRegistry::Create(const TypeInfo& type) const {
    auto b = type.create();
    // Links the object back to its description; the call list reader passes over behaviours whose
    // Type() is null.
    b->SetType(&type);
    return b;
}

void CallList::Invoke() const {
    // Copy: a call may change the list's owner (a button that reloads the scene).
    std::vector<BoundCall> snapshot = calls;
    // The target is looked up just before its call, so one destroyed by an earlier call in the
    // list is skipped, as is a call that was never resolved. A JSON null argument is passed on as
    // no argument.
    for (const auto& c : snapshot)
        if (Behaviour* b = c.target.Get(); b && c.operation) c.operation->Call(*b, c.argument.is_null() ? nullptr : &c.argument);
}

void CallList::Add(Behaviour& target, const OperationInfo& op, Json argument) {
    // The target is already known here, so nothing is deferred; the object's name becomes the path
    // that Write puts out.
    calls.push_back({Ref<Behaviour>(&target), &op, std::move(argument), target.Object().Name()});
}

std::string FieldCodec<CallList>::Read(const Json& j, CallList& out, FieldReader& r) {
    out.calls.clear();
    if (j.is_null()) return {};
    if (!j.is_array()) return detail::TypeError(name, j);
    if (j.size() > kMaxFieldListLength) return detail::ListTooLong(j.size());
    // Sized once before the loop, because the callbacks below hold pointers to the elements and
    // growing the vector would move them.
    out.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string where = "call " + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("op") ||
            !e["op"].is_string())
            return where + "expected {\"target\": path, \"op\": name}";
        // Refusing unknown members turns a misspelt "arg" into an error instead of a call that
        // silently runs without its argument.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "type" && it.key() != "arg")
                return where + "unknown member \"" + it.key() + "\"";
        std::string type = e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
        std::string op = e["op"].get<std::string>();
        Json arg = e.contains("arg") ? e["arg"] : Json(nullptr);
        std::string path = e["target"].get<std::string>();
        BoundCall* slot = &out.calls[i];
        slot->targetPath = path;
        slot->argument = arg;
        // The strings and the argument are captured by value because these locals end with the
        // loop pass, while the callback may run later.
        r.DeferObject(path, [slot, type, op, arg, path](GameObject& o) -> std::string {
            for (auto& b : o.Behaviours()) {
                const TypeInfo* t = b->Type();
                // Without a "type", the first behaviour that has the operation is taken; with one,
                // behaviours of other types are passed over.
                if (!t || (!type.empty() && t->name != type)) continue;
                const OperationInfo* info = t->FindOperation(op);
                if (!info) continue;
                if (!arg.is_null()) {
                    if (info->argumentType.empty()) return "operation \"" + op + "\" takes no argument";
                    // Checked while the call is being bound, so a wrong argument is reported then
                    // and not when the call is first invoked. The error ends the search; later
                    // behaviours are not tried.
                    std::string err = info->checkArgument(arg);
                    if (!err.empty()) return "argument of \"" + op + "\": " + err;
                }
                slot->target.Reset(b.get());
                slot->operation = info;
                return {};
            }
            return "object \"" + path + "\" has no " + (type.empty() ? "behaviour" : type) + " with operation \"" +
                   op + "\"";
        });
    }
    return {};
}

Json FieldCodec<CallList>::Write(const CallList& c) {
    Json a = Json::array();
    for (const auto& call : c.calls) {
        Json e = {{"target", call.targetPath}, {"op", call.operation ? call.operation->name : ""}};
        // Left out when null, since Read takes a missing "arg" as null.
        if (!call.argument.is_null()) e["arg"] = call.argument;
        a.push_back(e);
    }
    return a;
}

}  // namespace engine
