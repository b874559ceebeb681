#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Small text files the engine keeps in the data directory (config.json and the
/// like): whole-file reads with a size limit, and writes that land atomically.
///
/// A write goes to "<file>.tmp" beside the target (a stale one is removed first and
/// the new one is created exclusively, so a link planted there is never followed),
/// is flushed with fsync, renamed over the target, and the directory is synced. A
/// reader sees the whole old file or the whole new one, even after a crash or power
/// cut; a write that fails at any step removes its temporary file and leaves the
/// target untouched. Failures never throw: they return false with a one-line reason.
class AtomicTextFile {
public:
    /// The temporary file that a write to `target` goes through.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target);

    /// The content of `path`; nothing (with `error`) when it cannot be read, is not a
    /// regular file (a FIFO there is refused without blocking) or holds more than
    /// `maxBytes` bytes. A missing file is reported as "missing" in
    /// `missing` (when given) so callers can tell it from a real failure.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& error,
                                           bool* missing = nullptr);

    /// Replaces `target` with `text`. False, with a reason naming the step and the
    /// system's message ("disk full", "read-only file system"), when it could not.
    static bool Write(const std::filesystem::path& target, std::string_view text, std::string& error);

    /// Renames an unreadable `file` to the first free "<file>.corrupt-<n>" so a later
    /// write cannot destroy what the player had. The new name, or nothing (with
    /// `error`) when the rename failed.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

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

    /// For a file read with `problems`: moves it aside (MoveAside) and returns the one
    /// error line that reports it, "<file>: <problem>; <problem>; <dropped> (the file
    /// is kept as <aside>)". When it cannot be moved the line says so and `keepFile`
    /// is set: the caller must not write over the file.
    static std::string SetAside(const std::filesystem::path& file, const std::vector<std::string>& problems,
                                const std::string& dropped, bool& keepFile);
};

}  // namespace engine
