/*
 * Finds data files in an ordered list of folders and decides which data names may become part of a
 * path. Locate joins whatever it is given, so a caller checks a name with IsSafeName first, as
 * PrefabCache::Find does.
 */
#include "engine/scene/AssetRoots.h"

#include <system_error>

namespace engine {

AssetRoots AssetRoots::Default() { return AssetRoots({std::filesystem::path(EMBERLEAP_SOURCE_ASSETS)}); }

std::optional<std::filesystem::path> AssetRoots::Locate(const std::string& relative) const {
    for (const auto& folder : folders_) {
        std::filesystem::path candidate = folder / relative;
        std::error_code ec;
        // The error_code form does not throw: a folder that cannot be examined counts as not
        // holding the file, and the search goes on.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::string AssetRoots::Describe() const {
    if (folders_.empty()) return "(no asset folders)";
    std::string out;
    for (const auto& f : folders_) {
        if (!out.empty()) out += ", ";
        out += f.string();
    }
    return out;
}

bool AssetRoots::IsSafeName(const std::string& name) {
    constexpr std::size_t kMaxLength = 200;
    if (name.empty() || name.size() > kMaxLength) return false;
    std::size_t segmentStart = 0;
    // Runs one step past the end so the last segment is checked too: "a/" ends in an empty segment
    // and is refused, as are "/a" and "a/../b".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            std::string segment = name.substr(segmentStart, i - segmentStart);
            if (segment.empty() || segment == "." || segment == "..") return false;
            segmentStart = i + 1;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
