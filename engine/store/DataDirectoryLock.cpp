/*
 * Locks a directory through a read-only descriptor and reports the outcome as a state, not an
 * exception. Only the Held result carries an open descriptor; the other two carry -1.
 */
#include "engine/store/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>

namespace engine {

DataDirectoryLock::DataDirectoryLock(FileDescriptor fd, State state, std::string reason)
    : fd_(std::move(fd)), state_(state), reason_(std::move(reason)) {}

DataDirectoryLock DataDirectoryLock::Acquire(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return DataDirectoryLock(FileDescriptor(-1), State::Unavailable, std::strerror(errno));
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK) return DataDirectoryLock(FileDescriptor(-1), State::HeldElsewhere, {});
        return DataDirectoryLock(FileDescriptor(-1), State::Unavailable, std::strerror(error));
    }
    // The lock belongs to the open directory, so it lasts as long as the returned object keeps
    // this descriptor.
    return DataDirectoryLock(std::move(fd), State::Held, {});
}

}  // namespace engine
