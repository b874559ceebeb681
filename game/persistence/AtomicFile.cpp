#include "game/persistence/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/persistence/SaveFileError.h"

namespace game {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Owns a file descriptor so that every path out of a function closes it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports the result: on some file systems a failed write only shows here.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void WriteAll(int fd, const char* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write file", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void FlushAndClose(Descriptor& file, const fs::path& path) {
    while (::fsync(file.Get()) != 0) {
        if (errno != EINTR) Fail("cannot flush file to disk", path, errno);
    }
    if (file.Close() != 0) Fail("cannot close file", path, errno);
}

int OpenForWriting(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail("cannot create file", path, errno);
    return fd;
}

}  // namespace

fs::path AtomicFile::TemporaryFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

std::string AtomicFile::Read(const fs::path& path, std::size_t maxBytes) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) Fail("cannot open file", path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) Fail("cannot read file size", path, errno);
    if (!S_ISREG(info.st_mode)) throw SaveFileError("not a regular file: " + path.string());
    auto tooLarge = [&] {
        return SaveFileError("file is larger than the limit of " + std::to_string(maxBytes) +
                             " bytes: " + path.string());
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read file", path, errno);
        }
        if (got == 0) break;
        // The size can grow after fstat; the limit holds for what is actually read.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) throw tooLarge();
        content.append(chunk, static_cast<std::size_t>(got));
    }
    return content;
}

fs::path AtomicFile::WriteTemporary(const fs::path& target, std::string_view bytes) {
    const fs::path temporary = TemporaryFor(target);
    try {
        Descriptor file(OpenForWriting(temporary));
        WriteAll(file.Get(), bytes.data(), bytes.size(), temporary);
        FlushAndClose(file, temporary);
    } catch (...) {
        Discard(temporary);
        throw;
    }
    return temporary;
}

void AtomicFile::Commit(const fs::path& temporary, const fs::path& target) {
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        Discard(temporary);
        throw fs::filesystem_error("cannot rename file", temporary, target,
                                   std::error_code(error, std::generic_category()));
    }
}

void AtomicFile::Discard(const fs::path& temporary) noexcept {
    std::error_code ignored;
    fs::remove(temporary, ignored);
}

void AtomicFile::SyncDirectory(const fs::path& directory) noexcept {
    const fs::path where = directory.empty() ? fs::path(".") : directory;
    Descriptor dir(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

void AtomicFile::Write(const fs::path& target, std::string_view bytes) {
    Commit(WriteTemporary(target, bytes), target);
    SyncDirectory(target.parent_path());
}

void AtomicFile::Copy(const fs::path& source, const fs::path& target) {
    Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0) Fail("cannot open file", source, errno);
    const fs::path temporary = TemporaryFor(target);
    try {
        Descriptor to(OpenForWriting(temporary));
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(from.Get(), chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail("cannot read file", source, errno);
            }
            if (got == 0) break;
            WriteAll(to.Get(), chunk, static_cast<std::size_t>(got), temporary);
        }
        FlushAndClose(to, temporary);
    } catch (...) {
        Discard(temporary);
        throw;
    }
    Commit(temporary, target);
    SyncDirectory(target.parent_path());
}

}  // namespace game
