#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

namespace engine {

/// A POSIX file descriptor owned for the length of one file operation: every way out
/// of the function closes it. The building block of SafeFile's atomic writes and of
/// the engine's other file readers and writers.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    /// Closes what it held and takes `other`'s descriptor.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    /// Closes now; 0 or the errno. Closing can report a late write error (NFS, some
    /// full disks), so writers check it.
    int Close();

    /// Writes all of `bytes` (retrying short writes and interruptions); 0 or the errno.
    int WriteAll(std::string_view bytes) const;
    /// fsync, retried when interrupted; 0 or the errno.
    int Flush() const;

    /// Creates `path` for writing, refusing to open anything already there (a link
    /// planted at that name is never followed); the descriptor is invalid on failure,
    /// with errno set.
    static FileDescriptor CreateNew(const std::filesystem::path& path);
    /// Flushes the directory entries (renames) of `directory`; best effort, since
    /// some file systems cannot sync a directory and the renamed files are in place.
    static void SyncDirectory(const std::filesystem::path& directory) noexcept;

private:
    int fd_;
};

}  // namespace engine
