#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The small JSON files the game keeps in the data directory beside its settings
/// (config.json, best_times.json, adverts.json): read whole within bounds of size and
/// nesting, each problem collected as a short reason, and a file that had problems
/// kept aside as "<file>.corrupt-<n>" (SafeFile) before anything is written over it.
class JsonSectionFile {
public:
    /// Reads `path` as a JSON object with an object under `section` and returns that
    /// section. A missing file is an empty section and no problem; a file that cannot
    /// be read, is not JSON or lacks the section adds its reason to `problems` and
    /// gives nothing. Values nested deeper than `maxDepth` levels (the file's object is
    /// level 1) are dropped where they stand and reported, so whatever the file holds
    /// is safe to copy and dump.
    static std::optional<nlohmann::json> ReadSection(const std::filesystem::path& path, std::size_t maxBytes,
                                                     const std::string& section, int maxDepth,
                                                     std::vector<std::string>& problems);
    /// ReadSection of a file's text.
    static std::optional<nlohmann::json> ParseSection(std::string_view text, const std::string& section, int maxDepth,
                                                      std::vector<std::string>& problems);

    /// "<file>: <problem>; <problem>": the start of the one line that reports a file.
    static std::string Report(const std::filesystem::path& file, const std::vector<std::string>& problems);
    /// Renames `file` to the first free "<file>.corrupt-<n>" so a later write cannot
    /// destroy what the player had. The new name, or nothing (with `error`) when the
    /// rename failed.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
    /// For a file read with `problems`: moves it aside (MoveAside) and returns the one
    /// error line that reports it, "<file>: <problem>; <problem>; <dropped> (the file
    /// is kept as <aside>)". When it cannot be moved the line says so and `keepFile`
    /// is set: the caller must not write over the file.
    static std::string SetAside(const std::filesystem::path& file, const std::vector<std::string>& problems,
                                const std::string& dropped, bool& keepFile);
};

}  // namespace engine
