#pragma once

#include <filesystem>
#include <string>

#include "engine/store/FileDescriptor.h"

namespace engine {

/// Keeps a second copy of the game off a data directory while this one uses it: an
/// exclusive advisory lock (flock) on the directory itself, so no lock file is left
/// behind, and the kernel drops the lock when the process ends, however it ends.
/// Within one process a second lock on the same directory is refused as well.
class DataDirectoryLock {
public:
    enum class State {
        /// This lock holds the directory.
        Held,
        /// Another holder (another copy of the game) has it.
        HeldElsewhere,
        /// The directory cannot be opened or locked here (a file system without
        /// locks); nothing is known of other copies.
        Unavailable,
    };

    /// Tries once to lock `directory`, which must exist; never waits.
    static DataDirectoryLock Acquire(const std::filesystem::path& directory);

    DataDirectoryLock(DataDirectoryLock&&) noexcept = default;
    DataDirectoryLock& operator=(DataDirectoryLock&&) = delete;

    State GetState() const { return state_; }
    /// The system's reason when Unavailable.
    const std::string& Reason() const { return reason_; }

private:
    DataDirectoryLock(FileDescriptor fd, State state, std::string reason);

    FileDescriptor fd_;
    State state_ = State::Unavailable;
    std::string reason_;
};

}  // namespace engine
