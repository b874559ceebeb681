#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

namespace engine {

/// A control of a ControlSet, by its place in the set's list (0 = the first).
enum class ControlId : std::uint8_t {};

/// One control a player binds keys and pad buttons to, as the project defines it.
struct ControlInfo {
    /// The name in files and data ("Walk"); unique in its set.
    std::string name;
    /// The name for people ("Walk on").
    std::string title;
    /// The inputs a new player has, in slot order.
    std::vector<Key> keys;
    std::vector<PadButton> buttons;
    /// The left stick drives it too, besides its buttons (prompts on the pad say so).
    bool stick = false;
    /// It answers while the game's actions are suspended (a paused game), as the
    /// control that works the menus must.
    bool whilePaused = false;
};

/// An input the project keeps from being bound, and why ("always hops"). `only`
/// lists the controls that may still take it.
struct KeptInput {
    std::string why;
    std::vector<ControlId> only;
};

/// The project's controls: their names, titles, default inputs and which keys and pad
/// buttons none of them may take (keys the game reads by itself, the input that
/// cancels a rebinding), with the reason a player is told ("<input> <why>; it
/// cannot be bound"). The engine names no control; the set comes from the project's
/// data, read by Read.
class ControlSet {
public:
    static constexpr std::size_t kMaxControls = 32;
    /// The most keys, or pad buttons, a control holds.
    static constexpr std::size_t kMaxInputs = 4;

    /// No controls.
    ControlSet() = default;

    /// Reads the project's input section:
    ///   {"controls": [{"name": "Walk", "title": "Walk on", "keys": ["Right", "D"],
    ///                  "pad": ["DpadRight"], "stick": true, "whilePaused": false}, ...],
    ///    "keptKeys": {"H": "always hops",
    ///                 "Escape": {"why": "goes back", "only": ["Menu"]}},
    ///    "keptPadButtons": {"Back": "cancels a rebinding"}}
    /// Only "name" is required of a control ("title" defaults to it). Other members
    /// of the section are left to other readers. On an error `out` is untouched and
    /// the reason, with where in the section it is, is returned; "" on success.
    static std::string Read(const nlohmann::json& input, ControlSet& out);

    std::size_t Count() const { return controls_.size(); }
    bool Has(ControlId c) const { return Index(c) < controls_.size(); }
    /// The control `c` (Has(c) must hold).
    const ControlInfo& Info(ControlId c) const { return controls_[Index(c)]; }
    std::optional<ControlId> Find(std::string_view name) const;
    static ControlId At(std::size_t index) { return static_cast<ControlId>(index); }
    static std::size_t Index(ControlId c) { return static_cast<std::size_t>(c); }

    /// Why the project keeps `key` from control `c`, or nullptr when it does not.
    const KeptInput* KeptKey(ControlId c, Key key) const;
    const KeptInput* KeptButton(ControlId c, PadButton button) const;

private:
    // Why control `i`'s default inputs of one kind cannot be its defaults: one is kept
    // from it or is an earlier control's; "" when they can.
    template <class T, class Name>
    std::string DefaultProblem(std::size_t i, std::vector<T> ControlInfo::*list,
                               const KeptInput* (ControlSet::*kept)(ControlId, T) const, const char* what,
                               Name name) const;
    static const KeptInput* Kept(const std::optional<KeptInput>& kept, ControlId c);

    std::vector<ControlInfo> controls_;
    std::array<std::optional<KeptInput>, static_cast<std::size_t>(Key::Count)> keptKeys_;
    std::array<std::optional<KeptInput>, static_cast<std::size_t>(PadButton::Count)> keptButtons_;
};

}  // namespace engine
