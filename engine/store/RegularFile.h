#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/store/FileDescriptor.h"

namespace engine {

/// Opens and reads files that must be regular files: a FIFO, device, socket or
/// directory planted at a file's name is refused before anything can block on it
/// (an ordinary open of a FIFO with no writer waits forever, a read of /dev/zero never
/// ends). Opening never blocks; reads stop at a bound on the size. Failures never
/// throw: they come back with a short reason (without the path, which callers name in
/// their own words). Safe from any thread.
class RegularFile {
public:
    /// An open regular file, or why it could not be opened.
    struct Opened {
        FileDescriptor file{-1};
        /// Size when opened, bytes.
        std::uint64_t size = 0;
        /// errno of a failed open (ENOENT for a missing file); 0 otherwise.
        int error = 0;
        /// Empty on success.
        std::string problem;
        bool Ok() const { return problem.empty(); }
        bool Missing() const;
    };

    /// The content of a file, or why there is none.
    struct Content {
        /// Where a read that failed stopped.
        enum class Failure { None, Open, TooLarge, Read };
        std::optional<std::string> bytes;
        std::string problem;
        bool missing = false;
        Failure failure = Failure::None;
        /// errno of a failed open or read; 0 for a file refused for what it is or its size.
        int error = 0;
        bool Ok() const { return bytes.has_value(); }
    };

    /// Called while a file is read: bytes read so far and the file's size.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    /// Opens `path` for reading when it is a regular file (links are followed).
    static Opened Open(const std::filesystem::path& path);
    /// Opens `path` for appending, creating it (mode 0644) when missing, when it is a
    /// regular file; a FIFO with or without a reader is refused alike.
    static Opened OpenForAppend(const std::filesystem::path& path);
    /// The whole file, refused when it holds more than `maxBytes` bytes (checked
    /// before reading, and again as it is read, since a file can grow meanwhile).
    static Content Read(const std::filesystem::path& path, std::size_t maxBytes, const Progress& progress = {});
    /// "larger than N bytes": the reason a read over its bound gives.
    static std::string TooLarge(std::size_t maxBytes);
    /// What kind of thing the file of this mode is ("a FIFO", "a directory").
    static std::string KindOf(unsigned mode);

private:
    static Opened Checked(const std::filesystem::path& path, int fd, int openError);
};

}  // namespace engine
