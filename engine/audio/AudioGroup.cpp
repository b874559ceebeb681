/*
 * Accepts exactly two lowercase strings; any other value returns a type error and leaves the
 * output group unchanged.
 */
#include "engine/audio/AudioGroup.h"

namespace engine {

std::string FieldCodec<AudioGroup>::Read(const Json& j, AudioGroup& out, FieldReader&) {
    if (j.is_string() && j.get<std::string>() == "effects") {
        out = AudioGroup::Effects;
        return {};
    }
    if (j.is_string() && j.get<std::string>() == "music") {
        out = AudioGroup::Music;
        return {};
    }
    return detail::TypeError(name, j);
}

}  // namespace engine
