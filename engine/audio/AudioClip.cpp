/*
 * Maps clip names to candidate files and validates names read from data. The codec checks the
 * name's form first, then searches the asset library if there is one, and sets the clip only once
 * both have passed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetLibrary.h"

namespace engine {

std::vector<std::filesystem::path> AudioClip::CandidateFiles(std::string_view name) {
    std::filesystem::path base = std::filesystem::path("audio") / std::string(name);
    // "sfx/coin" yields audio/sfx/coin.wav and then audio/sfx/coin.ogg, while "sfx/coin.ogg"
    // yields just that file. Any dot suffix counts as an extension, so "sfx/coin.v2" is tried as
    // it stands.
    if (base.has_extension()) return {base};
    return {std::filesystem::path(base).replace_extension(".wav"), std::filesystem::path(base).replace_extension(".ogg")};
}

std::string AudioClip::CheckName(std::string_view name) {
    std::filesystem::path p{std::string(name)};
    // The leading slash is tested separately because on Windows a path such as "/x" has no drive
    // and does not count as absolute.
    if (p.is_absolute() || (!name.empty() && (name.front() == '/' || name.front() == '\\')))
        return "clip name \"" + std::string(name) + "\" must be relative to the audio folder";
    // Whole path components are compared, so "a..b" is accepted and "a/../b" is refused.
    for (const auto& part : p)
        if (part == "..") return "clip name \"" + std::string(name) + "\" must not leave the audio folder";
    return {};
}

std::string FieldCodec<AudioClip>::Read(const Json& j, AudioClip& out, FieldReader& r) {
    out = AudioClip();
    if (j.is_null()) return {};
    if (!j.is_string()) return detail::TypeError(name, j);
    std::string clipName = j.get<std::string>();
    if (clipName.empty()) return {};
    if (std::string err = AudioClip::CheckName(clipName); !err.empty()) return err;
    if (AssetLibrary* assets = r.Assets()) {
        bool found = false;
        std::string tried;
        for (const auto& file : AudioClip::CandidateFiles(clipName)) {
            if (assets->Find(file)) {
                found = true;
                break;
            }
            // Collected only for the error message, which lists the files tried and the roots
            // searched.
            tried += (tried.empty() ? "" : ", ") + file.string();
        }
        if (!found) {
            std::string roots;
            for (const auto& root : assets->Roots()) roots += (roots.empty() ? "" : ", ") + root.string();
            return "no sound file for clip \"" + clipName + "\" (looked for " + tried + " under " + roots + ")";
        }
    }
    out = AudioClip(std::move(clipName));
    return {};
}

}  // namespace engine
