#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The step of a file operation that failed, with what the system said. Each writer of
/// the game's files words it its own way (a log line, an exception), from these parts.
struct FileFault {
    enum class Step {
        RemoveStale,  // removing what an earlier write left at the temporary name
        Create,       // creating the temporary file
        Write,
        Flush,        // fsync of the new content
        Close,
        Rename,       // putting the new file in place, or a file aside
        Open,         // opening the file to copy (refused when it is not a regular file)
        Read,         // reading the file to copy
    };
    Step step = Step::Write;
    /// The file the step acted on: the temporary file while writing, the source while
    /// copying, the file being moved while moving aside.
    std::filesystem::path file;
    /// Where the new content or the moved file was going; empty for Open and Read.
    std::filesystem::path target;
    /// errno; 0 for an Open refused because of what the file is (then see `problem`).
    int code = 0;
    /// For Open: RegularFile's short reason ("not a regular file (a FIFO)").
    std::string problem;

    /// The system's message for `code` ("No space left on device").
    std::string SystemMessage() const;
};

/// Safe handling of the files kept in the data directory, the one place that does it:
/// writes that land atomically, copies that land the same way, and moving or copying
/// an unreadable file aside so that nothing a player had is destroyed. Reads with a
/// bound on the size go through RegularFile::Read. Failures never throw: they come
/// back as a FileFault for the caller to report in its own words. Safe from any thread
/// on different files.
///
/// A write goes to "<target>.tmp" beside the target: whatever an earlier write left
/// there is removed first and the new file is created exclusively (a link planted at
/// that name is never followed), the content is flushed with fsync, the file is
/// renamed over the target and the directory is synced. A reader sees the whole old
/// file or the whole new one, even after a crash or a power cut; a write that fails at
/// any step after creating its temporary file removes it and leaves the target as it
/// was.
class SafeFile {
public:
    /// Kept copies are numbered from 1 and never overwritten; past this many something
    /// else is wrong and no more are made.
    static constexpr int kMaxAsideCopies = 1000;
    /// Appended to a file's name, with the copy's number, to name a copy kept aside.
    static constexpr std::string_view kAsideExtension = ".corrupt-";

    /// The temporary file that a write to `target` goes through.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target);
    /// "<file>.corrupt-<n>".
    static std::filesystem::path AsideName(const std::filesystem::path& file, int n);

    /// Writes `bytes` to the temporary file of `target` and flushes it to the disk; the
    /// target is not touched yet (Commit puts it in place, Discard drops it).
    static std::optional<FileFault> WriteTemporary(const std::filesystem::path& target, std::string_view bytes);
    /// Renames a flushed temporary file over `target`; a temporary file that cannot be
    /// renamed is removed.
    static std::optional<FileFault> Commit(const std::filesystem::path& temporary, const std::filesystem::path& target);
    /// Removes a temporary file that will not be committed.
    static void Discard(const std::filesystem::path& temporary) noexcept;
    /// Flushes the directory entry changes (renames) of `directory`; best effort, since
    /// some file systems cannot sync a directory and the renamed files are in place.
    static void SyncDirectory(const std::filesystem::path& directory) noexcept;

    /// Replaces `target` with `bytes`: temporary file, flush, rename, directory sync.
    static std::optional<FileFault> Write(const std::filesystem::path& target, std::string_view bytes);

    /// What a copy made: bytes copied, or the step that failed.
    struct Copied {
        std::uintmax_t bytes = 0;
        std::optional<FileFault> fault;
    };
    /// Replaces `target` with a copy of the regular file `source` the way Write does:
    /// all of it, or its first `maxBytes` bytes.
    static Copied Copy(const std::filesystem::path& source, const std::filesystem::path& target,
                       std::uintmax_t maxBytes = UINTMAX_MAX);

    /// Where a file was put aside, or why it was not.
    struct Aside {
        /// The kept copy, "<file>.corrupt-<n>"; empty when none was made.
        std::filesystem::path path;
        /// For CopyAside: bytes copied.
        std::uintmax_t bytes = 0;
        std::optional<FileFault> fault;
        bool Ok() const { return !path.empty(); }
        /// No copy was made because kMaxAsideCopies are kept already.
        bool Full() const { return path.empty() && !fault; }
    };
    /// Renames `file` to the first free "<file>.corrupt-<n>", and with it each of its
    /// `companions` that exists ("<file><companion>" to "<aside><companion>", as a
    /// database keeps its log beside it); n is free when neither the copy nor any of
    /// its companions exists. When a companion cannot be moved everything moved goes
    /// back, since the file without it may lack its last changes.
    static Aside MoveAside(const std::filesystem::path& file, std::initializer_list<std::string_view> companions = {});
    /// Copies `file` (at most its first `maxBytes` bytes) to the first free
    /// "<file>.corrupt-<n>" the way Copy does, leaving the file where it is.
    static Aside CopyAside(const std::filesystem::path& file, std::uintmax_t maxBytes);

    /// The engine's one-line report of a failed write: "<target>: cannot write (No
    /// space left on device)", naming the temporary file where the step was on it.
    static std::string Describe(const FileFault& fault);
};

}  // namespace engine
