#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine { struct FileFault; }

namespace game {

/// The save files' use of engine::SafeFile (reads bounded, writes and copies that land
/// atomically), with every failure thrown for the save-file handler to catch and log:
/// `SaveFileError` or `std::filesystem::filesystem_error`, both naming the path. A
/// failed write removes its temporary file and leaves the target as it was.
class AtomicFile {
public:
    /// The whole content of `path`; throws when it holds more than `maxBytes` bytes.
    /// The file is closed when this returns.
    static std::string Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Writes `bytes` to the temporary file of `target` and flushes it to the disk;
    /// returns that file's path. The target is not touched yet.
    static std::filesystem::path WriteTemporary(const std::filesystem::path& target, std::string_view bytes);
    /// Renames a flushed temporary file over `target`.
    static void Commit(const std::filesystem::path& temporary, const std::filesystem::path& target);

    /// Replaces `target` with `bytes`: temporary file, flush, rename, directory flush.
    static void Write(const std::filesystem::path& target, std::string_view bytes);
    /// Replaces `target` with a copy of `source` the same way: all of it, or its first
    /// `maxBytes` bytes. Returns the number of bytes copied.
    static std::uintmax_t Copy(const std::filesystem::path& source, const std::filesystem::path& target,
                               std::uintmax_t maxBytes = UINTMAX_MAX);

    /// Throws the error that reports `fault`.
    [[noreturn]] static void Throw(const engine::FileFault& fault);
};

}  // namespace game
