#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

/// Whole-file reads with a size limit and writes that land atomically: new content goes
/// to a temporary file beside the target (the target's name + ".tmp"), is flushed to
/// the disk, and only then renamed over the target. Whoever reads the target sees the
/// complete old content or the complete new content, even after a crash.
///
/// Every failure throws (`SaveFileError` or `std::filesystem::filesystem_error`, both
/// naming the path); a failed write removes its temporary file and leaves the target
/// as it was.
class AtomicFile {
public:
    /// The temporary file that a write to `target` goes through.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target);

    /// The whole content of `path`; throws when it holds more than `maxBytes` bytes.
    /// The file is closed when this returns.
    static std::string Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Writes `bytes` to the temporary file of `target` and flushes it to the disk;
    /// returns that file's path. The target is not touched yet.
    static std::filesystem::path WriteTemporary(const std::filesystem::path& target, std::string_view bytes);
    /// Renames a flushed temporary file over `target`.
    static void Commit(const std::filesystem::path& temporary, const std::filesystem::path& target);
    /// Removes a temporary file that will not be committed; never throws.
    static void Discard(const std::filesystem::path& temporary) noexcept;
    /// Flushes the directory entry changes (renames) of `directory`; best effort, since
    /// some file systems cannot sync a directory and the renamed files are in place.
    static void SyncDirectory(const std::filesystem::path& directory) noexcept;

    /// Replaces `target` with `bytes`: temporary file, flush, rename, directory flush.
    static void Write(const std::filesystem::path& target, std::string_view bytes);
    /// Replaces `target` with a copy of `source` the same way: all of it, or its first
    /// `maxBytes` bytes. Returns the number of bytes copied.
    static std::uintmax_t Copy(const std::filesystem::path& source, const std::filesystem::path& target,
                               std::uintmax_t maxBytes = UINTMAX_MAX);
};

}  // namespace game
