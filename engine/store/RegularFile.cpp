/*
 * Opens a path without blocking, proves through the descriptor that it is a regular file, and only
 * then lets it be read or appended to. Open and OpenForAppend differ in their flags and share
 * Checked, which takes ownership of the descriptor and fills in either the file or a problem. Read
 * builds on Open and gathers the bytes in chunks under the caller's limit. No state is kept
 * between calls.
 */
#include "engine/store/RegularFile.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string SystemMessage(int code) { return std::generic_category().message(code); }

// The descriptor goes back to blocking reads and writes once it is known to be a
// regular file, for which blocking never waits on another process.
void ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

bool RegularFile::Opened::Missing() const { return error == ENOENT; }

std::string RegularFile::KindOf(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFIFO: return "a FIFO";
        case S_IFCHR: return "a character device";
        case S_IFBLK: return "a block device";
        case S_IFSOCK: return "a socket";
        case S_IFDIR: return "a directory";
        case S_IFLNK: return "a link";
        default: return "not a plain file";
    }
}

std::string RegularFile::TooLarge(std::size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

RegularFile::Opened RegularFile::Checked(const std::filesystem::path& path, int fd, int openError) {
    Opened opened;
    if (fd < 0) {
        opened.error = openError;
        // A FIFO opened for writing without a reader fails this way rather than blocking.
        struct stat info {};
        // stat is asked for the kind of file so that the message can name it, since the system's
        // text for ENXIO speaks of a missing device or address.
        if (openError == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            opened.problem = "not a regular file (" + KindOf(static_cast<unsigned>(info.st_mode)) + ")";
        else
            opened.problem = "cannot open (" + SystemMessage(openError) + ")";
        return opened;
    }
    opened.file = FileDescriptor(fd);
    struct stat info {};
    // Asking the descriptor and not the path means that the file checked is the very one that will
    // be used, even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        opened.error = errno;
        opened.problem = "cannot read its size (" + SystemMessage(opened.error) + ")";
        opened.file = FileDescriptor(-1);
        return opened;
    }
    // error stays 0 here, since no system call failed; callers have to go by problem.
    if (!S_ISREG(info.st_mode)) {
        opened.problem = "not a regular file (" + KindOf(static_cast<unsigned>(info.st_mode)) + ")";
        opened.file = FileDescriptor(-1);
        return opened;
    }
    ClearNonBlocking(fd);
    opened.size = static_cast<std::uint64_t>(info.st_size);
    return opened;
}

RegularFile::Opened RegularFile::Open(const std::filesystem::path& path) {
    // O_NONBLOCK makes the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. Both matter before the kind of file is known.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return Checked(path, fd, fd < 0 ? errno : 0);
}

RegularFile::Opened RegularFile::OpenForAppend(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    return Checked(path, fd, fd < 0 ? errno : 0);
}

RegularFile::Content RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                       const Progress& progress) {
    Content content;
    Opened opened = Open(path);
    if (!opened.Ok()) {
        content.problem = opened.problem;
        content.missing = opened.Missing();
        content.failure = Content::Failure::Open;
        content.error = opened.error;
        return content;
    }
    if (opened.size > maxBytes) {
        content.problem = TooLarge(maxBytes);
        content.failure = Content::Failure::TooLarge;
        return content;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(opened.size));
    std::vector<char> chunk(64 * 1024);
    // Reads until the end of the file and not up to the recorded size, which may be out of date
    // or, as for many files in /proc, 0.
    for (;;) {
        const ssize_t got = ::read(opened.file.Get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            content.error = errno;
            content.problem = "cannot read (" + SystemMessage(content.error) + ")";
            content.failure = Content::Failure::Read;
            return content;
        }
        if (got == 0) break;
        // Tested before appending, so bytes never exceeds the limit. With maxBytes 100000, a first
        // chunk of 65536 fits, but 40000 more would make 105536 and the read is refused.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            content.problem = TooLarge(maxBytes);
            content.failure = Content::Failure::TooLarge;
            return content;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        // The total never falls below what is done: a file of 1000 bytes that has grown to 1500
        // ends with 1500 of 1500.
        if (progress) progress(bytes.size(), std::max<std::size_t>(static_cast<std::size_t>(opened.size), bytes.size()));
    }
    content.bytes = std::move(bytes);
    return content;
}

}  // namespace engine
