#pragma once

#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// Which engine gain a channel follows besides the master gain.
enum class AudioGroup { Effects, Music };

/// Reads "effects" or "music".
template <>
struct FieldCodec<AudioGroup> {
    static constexpr const char* name = "audio group (\"effects\" or \"music\")";
    static std::string Read(const Json& j, AudioGroup& out, FieldReader&);
    static Json Write(const AudioGroup& g) { return g == AudioGroup::Music ? "music" : "effects"; }
};

}  // namespace engine
