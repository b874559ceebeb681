/*
 * Converts a follow type to and from JSON, by name where it has one and by number otherwise.
 */
#include "game/hazards/FollwType.h"

namespace engine {

std::string FieldCodec<game::FollwType>::Read(const Json& j, game::FollwType& out, FieldReader& r) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (text == "MoveTowards") {
            out = game::FollwType::MoveTowards;
            return {};
        }
        if (text == "Lerp") {
            out = game::FollwType::Lerp;
            return {};
        }
        return "unknown follow type \"" + text + "\" (expected \"MoveTowards\" or \"Lerp\")";
    }
    int value = 0;
    std::string error = FieldCodec<int>::Read(j, value, r);
    // The integer codec's own message is dropped for one built from this codec's name, which lists
    // the accepted forms.
    if (!error.empty()) return detail::TypeError(name, j);
    // The number is not range-checked: 7 is kept, and Write returns it as 7.
    out = static_cast<game::FollwType>(value);
    return {};
}

Json FieldCodec<game::FollwType>::Write(const game::FollwType& v) {
    switch (v) {
        case game::FollwType::MoveTowards: return "MoveTowards";
        case game::FollwType::Lerp: return "Lerp";
    }
    return static_cast<int>(v);
}

}  // namespace engine
