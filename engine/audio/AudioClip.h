#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// A sound clip as the data names it: "sfx/coin" is the file audio/sfx/coin.wav (or
/// .ogg) under the asset roots. A copyable handle; the audio system loads the samples
/// on first use and keeps them. An empty name is the absent clip.
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    bool Empty() const { return name_.empty(); }
    explicit operator bool() const { return !name_.empty(); }
    bool operator==(const AudioClip&) const = default;

    /// The files tried for a clip name, relative to the asset roots, in order.
    static std::vector<std::filesystem::path> CandidateFiles(std::string_view name);
    /// Why a name cannot be a clip name ("" when it can): it must be a relative path
    /// inside the audio folder (no "..", not absolute).
    static std::string CheckName(std::string_view name);

private:
    std::string name_;
};

/// Reads a clip name (null or "" = no clip). With an asset library at hand the file
/// must exist; without one (recording tests) the name alone is kept.
template <>
struct FieldCodec<AudioClip> {
    static constexpr const char* name = "sound clip name (\"sfx/coin\")";
    static std::string Read(const Json& j, AudioClip& out, FieldReader& r);
    static Json Write(const AudioClip& c) { return c ? Json(c.Name()) : Json(nullptr); }
};

}  // namespace engine
