/*
 * Turns the project's JSON input section into a checked ControlSet and answers look-ups on it.
 * Read goes in a fixed order: the controls, then the kept keys and pad buttons, whose "only" lists
 * refer to those controls, and last the default inputs, which are tested against both. The helpers
 * hand back an error text, empty on success, and their callers put the place in the section in
 * front of it. After that the set is queried by ControlId, which is a control's index in the list.
 */
#include "engine/input/ControlSet.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonFile.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// KeyFromName answers Key::None for a name it does not know, so that value becomes "no key" here.
// The text "None" is therefore refused in data like a misspelt name.
std::optional<Key> KeyNamed(const std::string& name) {
    const Key k = Input::KeyFromName(name);
    return k == Key::None ? std::nullopt : std::optional<Key>(k);
}

std::optional<PadButton> ButtonNamed(const std::string& name) {
    // The zero value is a real button (the first in the name table), so failure can be told only
    // from the returned bool, not from `b`.
    PadButton b{};
    return Input::PadButtonFromName(name, b) ? std::optional<PadButton>(b) : std::nullopt;
}

// Reads a list of input names into `out`; "" or what is wrong with it.
template <class T, class Parse>
std::string ReadInputs(const Json& j, const char* what, Parse parse, std::vector<T>& out) {
    if (!j.is_array()) return std::string("expected a list of ") + what + " names, got " + JsonFile::Brief(j);
    // Tested before the loop, so an overlong list is refused without parsing its entries.
    if (j.size() > ControlSet::kMaxInputs) return "at most " + std::to_string(ControlSet::kMaxInputs) + " entries";
    for (const Json& e : j) {
        if (!e.is_string()) return std::string("expected a ") + what + " name, got " + JsonFile::Brief(e);
        const std::optional<T> value = parse(e.get<std::string>());
        if (!value) return std::string("unknown ") + what + " \"" + e.get<std::string>() + "\"";
        // Compares parsed values, not texts. Names match without regard to case, so ["D", "d"] is
        // refused with "d" as the repeated one.
        if (std::find(out.begin(), out.end(), *value) != out.end()) return "\"" + e.get<std::string>() + "\" twice";
        out.push_back(*value);
    }
    return {};
}

// A missing member leaves `out` as it was, which gives the flag the default set in ControlInfo.
// Numbers and texts are not converted: 1 or "true" is an error.
std::string ReadFlag(const Json& control, const char* key, bool& out) {
    const auto it = control.find(key);
    if (it == control.end()) return {};
    if (!it->is_boolean()) return "\"" + std::string(key) + "\": expected true or false, got " + JsonFile::Brief(*it);
    out = it->get<bool>();
    return {};
}

std::string ReadControl(const Json& j, ControlInfo& out) {
    if (!j.is_object()) return "expected an object, got " + JsonFile::Brief(j);
    // A misspelt member such as "key" is reported here; otherwise it would be passed over and the
    // control would end up without its inputs.
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "title" && key != "keys" && key != "pad" && key != "stick" && key != "whilePaused")
            return "unknown member \"" + key + "\"";
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        return "\"name\": expected a text that is not empty";
    out.name = name->get<std::string>();
    // The fallback has to be set before the optional "title" is looked at, which then overwrites
    // it.
    out.title = out.name;
    if (const auto title = j.find("title"); title != j.end()) {
        if (!title->is_string()) return "\"title\": expected a text, got " + JsonFile::Brief(*title);
        out.title = title->get<std::string>();
    }
    // The order of the list is kept, since it is the slot order of the defaults. Without the
    // member the control starts with no keys.
    if (const auto keys = j.find("keys"); keys != j.end())
        if (std::string why = ReadInputs(*keys, "key", KeyNamed, out.keys); !why.empty()) return "\"keys\": " + why;
    if (const auto pad = j.find("pad"); pad != j.end())
        if (std::string why = ReadInputs(*pad, "pad button", ButtonNamed, out.buttons); !why.empty())
            return "\"pad\": " + why;
    if (std::string why = ReadFlag(j, "stick", out.stick); !why.empty()) return why;
    return ReadFlag(j, "whilePaused", out.whilePaused);
}

// Reads {"<input name>": "why" or {"why": "...", "only": ["<control>", ...]}, ...}.
template <class T, std::size_t N, class Parse>
std::string ReadKept(const Json& j, const char* member, const char* what, Parse parse,
                     const ControlSet& controls, std::array<std::optional<KeptInput>, N>& out) {
    // Names the section's member for the messages; `at` below adds the input, so an error reads
    // like "keptKeys": "Q": followed by the reason.
    const std::string where = "\"" + std::string(member) + "\"";
    if (!j.is_object()) return where + ": expected an object of " + what + " name to reason, got " + JsonFile::Brief(j);
    for (const auto& [name, value] : j.items()) {
        const std::string at = where + ": \"" + name + "\"";
        const std::optional<T> input = parse(name);
        if (!input) return at + ": unknown " + what;
        KeptInput kept;
        // Points at the value itself for the short form and is moved to its "why" member for the
        // object form, so one check further down covers both. It refers into `j`, which outlives
        // the loop.
        const Json* why = &value;
        if (value.is_object()) {
            for (const auto& [key, ignored] : value.items())
                if (key != "why" && key != "only") return at + ": unknown member \"" + key + "\"";
            const auto found = value.find("why");
            if (found == value.end()) return at + ": \"why\" is missing";
            why = &*found;
            if (const auto only = value.find("only"); only != value.end()) {
                if (!only->is_array()) return at + ": \"only\": expected a list of control names";
                for (const Json& c : *only) {
                    // Names become list positions here, so `controls` must already hold its full
                    // list. An entry that is not a text takes the same error path as an unknown
                    // name.
                    const std::optional<ControlId> id = c.is_string() ? controls.Find(c.get<std::string>()) : std::nullopt;
                    if (!id) return at + ": \"only\": " + JsonFile::Brief(c) + " is not one of the controls";
                    kept.only.push_back(*id);
                }
            }
        }
        // Also catches a value that is neither a text nor an object, such as a number or null,
        // because `why` still points at it then.
        if (!why->is_string() || why->get<std::string>().empty())
            return at + ": expected the reason as a text that is not empty, got " + JsonFile::Brief(*why);
        kept.why = why->get<std::string>();
        // The index stays inside the array: the parsers yield only values found in the name
        // tables, whose lengths are asserted to equal the enum's Count, which is also N.
        out[static_cast<std::size_t>(*input)] = std::move(kept);
    }
    return {};
}

}  // namespace

std::string ControlSet::Read(const Json& input, ControlSet& out) {
    if (!input.is_object()) return "the input settings must be a JSON object, got " + JsonFile::Brief(input);
    // Everything is gathered here and moved to `out` at the very end, so an early return leaves
    // the caller's previous set whole.
    ControlSet set;
    if (const auto list = input.find("controls"); list != input.end()) {
        if (!list->is_array()) return "\"controls\": expected a list, got " + JsonFile::Brief(*list);
        // This limit also keeps each index within ControlId, which is stored in 8 bits.
        if (list->size() > kMaxControls) return "\"controls\": at most " + std::to_string(kMaxControls) + " controls";
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = "\"controls\" entry " + std::to_string(i);
            ControlInfo info;
            if (std::string why = ReadControl((*list)[i], info); !why.empty()) return at + ": " + why;
            // Searched before the new entry is added, so a hit is an earlier one. With "Walk" as
            // entries 0 and 2, the message names 0 and 2. The comparison is exact: "Walk" and
            // "walk" are two controls.
            if (const std::optional<ControlId> twin = set.Find(info.name))
                return at + ": the name \"" + info.name + "\" is given to entries " + std::to_string(Index(*twin)) +
                       " and " + std::to_string(i);
            set.controls_.push_back(std::move(info));
        }
    }
    // Has to come after the controls, because "only" names are looked up in `set`. Without this
    // member no key is kept.
    if (const auto kept = input.find("keptKeys"); kept != input.end())
        if (std::string why = ReadKept<Key>(*kept, "keptKeys", "key", KeyNamed, set, set.keptKeys_); !why.empty())
            return why;
    if (const auto kept = input.find("keptPadButtons"); kept != input.end())
        if (std::string why = ReadKept<PadButton>(*kept, "keptPadButtons", "pad button", ButtonNamed, set,
                                                  set.keptButtons_);
            !why.empty())
            return why;
    // A new player's inputs must be ones each control could have been given.
    for (std::size_t i = 0; i < set.Count(); ++i) {
        const std::string at = "\"controls\" entry " + std::to_string(i) + " (\"" + set.controls_[i].name + "\"): ";
        // The member pointers choose between keys and pad buttons, so both kinds go through the
        // same rules.
        if (std::string why = set.DefaultProblem(i, &ControlInfo::keys, &ControlSet::KeptKey, "key",
                                                 [](Key k) { return Input::KeyName(k); });
            !why.empty())
            return at + why;
        if (std::string why = set.DefaultProblem(i, &ControlInfo::buttons, &ControlSet::KeptButton, "pad button",
                                                 [](PadButton b) { return Input::PadButtonName(b); });
            !why.empty())
            return at + why;
    }
    out = std::move(set);
    return {};
}

// Looks only at controls before `i`. As Read calls it for each index, a clash between 0 and 2 is
// found once, at 2, and blamed on the later one. Repeats inside one list were already refused by
// ReadInputs. If "Walk" has Right and D and the next control also lists D, the result is: key D is
// already "Walk"'s.
template <class T, class Name>
std::string ControlSet::DefaultProblem(std::size_t i, std::vector<T> ControlInfo::*list,
                                       const KeptInput* (ControlSet::*kept)(ControlId, T) const, const char* what,
                                       Name name) const {
    for (T input : controls_[i].*list) {
        const std::string shown = std::string(what) + " " + std::string(name(input));
        // Asked for this particular control, so one named in the input's "only" list may still
        // have it as a default.
        if (const KeptInput* why = (this->*kept)(At(i), input)) return shown + " is kept: " + why->why;
        for (std::size_t other = 0; other < i; ++other) {
            const std::vector<T>& taken = controls_[other].*list;
            if (std::find(taken.begin(), taken.end(), input) != taken.end())
                return shown + " is already \"" + controls_[other].name + "\"'s";
        }
    }
    return {};
}

// The first match is the sole one in a set built by Read, which refuses repeated names. Case
// matters here, unlike in key names.
std::optional<ControlId> ControlSet::Find(std::string_view name) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].name == name) return At(i);
    return std::nullopt;
}

// An empty `only` list keeps the input from each control. With Escape kept except for "Menu", Menu
// gets nullptr and the others get the entry. The pointer refers into the set's own array and must
// not outlive the set.
const KeptInput* ControlSet::Kept(const std::optional<KeptInput>& kept, ControlId c) {
    if (!kept) return nullptr;
    return std::find(kept->only.begin(), kept->only.end(), c) != kept->only.end() ? nullptr : &*kept;
}

// Values from Key::Count upwards have no slot and count as not kept. The slot of Key::None exists
// but stays empty, because KeyNamed refuses that key.
const KeptInput* ControlSet::KeptKey(ControlId c, Key key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < keptKeys_.size() ? Kept(keptKeys_[i], c) : nullptr;
}

// Works like KeptKey, except that slot 0 belongs to a real button and may be filled.
const KeptInput* ControlSet::KeptButton(ControlId c, PadButton button) const {
    const auto i = static_cast<std::size_t>(button);
    return i < keptButtons_.size() ? Kept(keptButtons_[i], c) : nullptr;
}

}  // namespace engine
