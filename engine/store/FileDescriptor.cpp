/*
 * Closes, writes and syncs an owned descriptor, where -1 means that nothing is owned. Failures
 * come back as errno values for the caller to word.
 */
#include "engine/store/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int FileDescriptor::Close() {
    const int fd = fd_;
    // Given up before the close, even one that fails: the number may already be reused, and a
    // second close could hit another file.
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int FileDescriptor::WriteAll(std::string_view bytes) const {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A short write moves on by what was taken: if 4 of 10 bytes go out, the next call offers
        // the remaining 6.
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int FileDescriptor::Flush() const {
    while (::fsync(fd_) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

FileDescriptor FileDescriptor::CreateNew(const std::filesystem::path& path) {
    return FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
}

void FileDescriptor::SyncDirectory(const std::filesystem::path& directory) noexcept {
    // The parent path of a bare file name is empty and means the working directory.
    FileDescriptor dir(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) ::fsync(dir.Get());
}

}  // namespace engine
