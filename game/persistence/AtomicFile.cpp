#include "game/persistence/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/store/FileDescriptor.h"
#include "engine/store/RegularFile.h"
#include "game/persistence/SaveFileError.h"

namespace game {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

void WriteAll(const engine::FileDescriptor& file, std::string_view bytes, const fs::path& path) {
    if (const int error = file.WriteAll(bytes)) Fail("cannot write file", path, error);
}

void FlushAndClose(engine::FileDescriptor& file, const fs::path& path) {
    if (const int error = file.Flush()) Fail("cannot flush file to disk", path, error);
    if (const int error = file.Close()) Fail("cannot close file", path, error);
}

// A temporary file left by a crash, or anything else put at its name, goes first; the
// new one is created exclusively, so nothing planted there is written through.
engine::FileDescriptor OpenForWriting(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot remove old temporary file", path, errno);
    engine::FileDescriptor file = engine::FileDescriptor::CreateNew(path);
    if (!file.Valid()) Fail("cannot create file", path, errno);
    return file;
}

// Opens a file to read only when it is a regular file, without blocking on a FIFO.
engine::RegularFile::Opened OpenRegular(const fs::path& path) {
    engine::RegularFile::Opened opened = engine::RegularFile::Open(path);
    if (opened.Ok()) return opened;
    if (opened.error != 0) Fail("cannot open file", path, opened.error);
    throw SaveFileError(opened.problem + ": " + path.string());
}

}  // namespace

fs::path AtomicFile::TemporaryFor(const fs::path& target) { return engine::FileDescriptor::TemporaryFor(target); }

std::string AtomicFile::Read(const fs::path& path, std::size_t maxBytes) {
    engine::RegularFile::Opened opened = OpenRegular(path);
    const engine::FileDescriptor& file = opened.file;
    auto tooLarge = [&] {
        return SaveFileError("file is larger than the limit of " + std::to_string(maxBytes) +
                             " bytes: " + path.string());
    };
    if (opened.size > maxBytes) throw tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(opened.size));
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
        engine::FileDescriptor file = OpenForWriting(temporary);
        WriteAll(file, bytes, temporary);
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

void AtomicFile::SyncDirectory(const fs::path& directory) noexcept { engine::FileDescriptor::SyncDirectory(directory); }

void AtomicFile::Write(const fs::path& target, std::string_view bytes) {
    Commit(WriteTemporary(target, bytes), target);
    SyncDirectory(target.parent_path());
}

std::uintmax_t AtomicFile::Copy(const fs::path& source, const fs::path& target, std::uintmax_t maxBytes) {
    engine::RegularFile::Opened opened = OpenRegular(source);
    const engine::FileDescriptor& from = opened.file;
    const fs::path temporary = TemporaryFor(target);
    std::uintmax_t copied = 0;
    try {
        engine::FileDescriptor to = OpenForWriting(temporary);
        char chunk[64 * 1024];
        while (copied < maxBytes) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, maxBytes - copied));
            const ssize_t got = ::read(from.Get(), chunk, want);
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail("cannot read file", source, errno);
            }
            if (got == 0) break;
            WriteAll(to, std::string_view(chunk, static_cast<std::size_t>(got)), temporary);
            copied += static_cast<std::uintmax_t>(got);
        }
        FlushAndClose(to, temporary);
    } catch (...) {
        Discard(temporary);
        throw;
    }
    Commit(temporary, target);
    SyncDirectory(target.parent_path());
    return copied;
}

}  // namespace game
