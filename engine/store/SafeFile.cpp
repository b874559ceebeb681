/*
 * Replaces files so that the old content stays under the target's name until the new content is
 * complete. Data goes to a temporary file beside the target, is flushed and closed, and is then
 * renamed over it; Write and Copy both follow this path. MoveAside and CopyAside keep an existing
 * file under the first free numbered name. Failures come back as a FileFault holding the step, the
 * paths and the errno, which Describe turns into a message. The temporary name is fixed for each
 * target, so two writes to one target must not overlap.
 */
#include "engine/store/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/store/FileDescriptor.h"
#include "engine/store/RegularFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Step = FileFault::Step;

FileFault Fault(Step step, const fs::path& file, const fs::path& target, int code) {
    FileFault fault;
    fault.step = step;
    fault.file = file;
    fault.target = target;
    fault.code = code;
    return fault;
}

// += extends the file name itself, where / would add a path component: "a.db" with ".tmp" gives
// "a.db.tmp" in the same directory.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link to nothing still counts as taking the name.
    return fs::exists(fs::symlink_status(path, ignored));
}

// A temporary file left by a crash, or anything else put at its name, goes first; the
// new one is created exclusively, so nothing planted there is written through. Nothing
// is removed when this fails: only a file this write created may be.
std::optional<FileFault> CreateTemporary(const fs::path& temporary, const fs::path& target, FileDescriptor& file) {
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return Fault(Step::RemoveStale, temporary, target, errno);
    file = FileDescriptor::CreateNew(temporary);
    if (!file.Valid()) return Fault(Step::Create, temporary, target, errno);
    return std::nullopt;
}

std::optional<FileFault> FlushAndClose(FileDescriptor& file, const fs::path& temporary, const fs::path& target) {
    // The flush has to come before the rename; otherwise a crash could leave the target's name on
    // a file whose data never reached the disk.
    if (const int code = file.Flush()) return Fault(Step::Flush, temporary, target, code);
    if (const int code = file.Close()) return Fault(Step::Close, temporary, target, code);
    return std::nullopt;
}

// The first n whose copy and companions are all free, or 0.
int FirstFreeAside(const fs::path& file, std::initializer_list<std::string_view> companions) {
    for (int n = 1; n <= SafeFile::kMaxAsideCopies; ++n) {
        const fs::path aside = SafeFile::AsideName(file, n);
        // A leftover companion blocks its number even when the main copy is gone, so files from
        // different occasions never mix under one n.
        const bool taken = Exists(aside) || std::any_of(companions.begin(), companions.end(), [&](std::string_view c) {
                               return Exists(WithSuffix(aside, c));
                           });
        if (!taken) return n;
    }
    return 0;
}

}  // namespace

std::string FileFault::SystemMessage() const { return std::generic_category().message(code); }

fs::path SafeFile::TemporaryFor(const fs::path& target) { return WithSuffix(target, ".tmp"); }

fs::path SafeFile::AsideName(const fs::path& file, int n) {
    return WithSuffix(file, std::string(kAsideExtension) + std::to_string(n));
}

std::optional<FileFault> SafeFile::WriteTemporary(const fs::path& target, std::string_view bytes) {
    const fs::path temporary = TemporaryFor(target);
    FileDescriptor file(-1);
    // Returns without Discard, because the file at the temporary name may not be one this call
    // created.
    if (std::optional<FileFault> fault = CreateTemporary(temporary, target, file)) return fault;
    std::optional<FileFault> fault;
    if (const int code = file.WriteAll(bytes))
        fault = Fault(Step::Write, temporary, target, code);
    else
        fault = FlushAndClose(file, temporary, target);
    if (fault) Discard(temporary);
    return fault;
}

std::optional<FileFault> SafeFile::Commit(const fs::path& temporary, const fs::path& target) {
    // Within one directory rename swaps the name in a single step, so a reader finds either the
    // old file or the new one. If target is a link, the link itself is replaced, not the file it
    // points to.
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return std::nullopt;
    // Saved first, because the unlink in Discard can change errno.
    const int code = errno;
    Discard(temporary);
    return Fault(Step::Rename, temporary, target, code);
}

void SafeFile::Discard(const fs::path& temporary) noexcept { ::unlink(temporary.c_str()); }

void SafeFile::SyncDirectory(const fs::path& directory) noexcept { FileDescriptor::SyncDirectory(directory); }

std::optional<FileFault> SafeFile::Write(const fs::path& target, std::string_view bytes) {
    if (std::optional<FileFault> fault = WriteTemporary(target, bytes)) return fault;
    if (std::optional<FileFault> fault = Commit(TemporaryFor(target), target)) return fault;
    // Makes the rename itself durable. It comes last and its failure is not reported, as the new
    // file is already in place.
    SyncDirectory(target.parent_path());
    return std::nullopt;
}

// Copies at most maxBytes bytes. A longer source is cut there without a fault, so a count equal to
// maxBytes can mean a partial copy.
SafeFile::Copied SafeFile::Copy(const fs::path& source, const fs::path& target, std::uintmax_t maxBytes) {
    Copied copied;
    RegularFile::Opened from = RegularFile::Open(source);
    if (!from.Ok()) {
        // A source refused for its kind has error 0, which says nothing, so the problem text is
        // carried along too. The source is opened before the temporary file is touched.
        copied.fault = Fault(Step::Open, source, {}, from.error);
        copied.fault->problem = from.problem;
        return copied;
    }
    const fs::path temporary = TemporaryFor(target);
    FileDescriptor to(-1);
    if ((copied.fault = CreateTemporary(temporary, target, to))) return copied;
    std::vector<char> chunk(64 * 1024);
    while (!copied.fault && copied.bytes < maxBytes) {
        // The last request shrinks to what the limit leaves: with maxBytes 100000 the first asks
        // for 65536 and the second for 34464.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uintmax_t>(chunk.size(), maxBytes - copied.bytes));
        const ssize_t got = ::read(from.file.Get(), chunk.data(), want);
        if (got < 0) {
            if (errno == EINTR) continue;
            copied.fault = Fault(Step::Read, source, {}, errno);
        } else if (got == 0) {
            break;
        } else if (const int code = to.WriteAll(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) {
            copied.fault = Fault(Step::Write, temporary, target, code);
        } else {
            // Counted only after the chunk is written in full, so bytes never includes data that
            // failed to go out.
            copied.bytes += static_cast<std::uintmax_t>(got);
        }
    }
    if (!copied.fault) copied.fault = FlushAndClose(to, temporary, target);
    if (copied.fault) {
        Discard(temporary);
        return copied;
    }
    // Commit has already removed the temporary file if it fails.
    if ((copied.fault = Commit(temporary, target))) return copied;
    SyncDirectory(target.parent_path());
    return copied;
}

// Moves the file and its companions as one group: either all that exist get the new name, or the
// renames already done are undone.
SafeFile::Aside SafeFile::MoveAside(const fs::path& file, std::initializer_list<std::string_view> companions) {
    Aside result;
    const int n = FirstFreeAside(file, companions);
    // Neither path nor fault is set here, which tells "no free number" apart from a failed rename.
    if (n == 0) return result;
    const fs::path aside = AsideName(file, n);
    std::vector<std::pair<fs::path, fs::path>> moved;
    auto move = [&](const fs::path& from, const fs::path& to) {
        if (std::rename(from.c_str(), to.c_str()) == 0) {
            moved.emplace_back(from, to);
            return true;
        }
        result.fault = Fault(Step::Rename, from, to, errno);
        return false;
    };
    if (!move(file, aside)) return result;
    for (std::string_view companion : companions) {
        const fs::path from = WithSuffix(file, companion);
        // A companion that does not exist is skipped. When a rename fails, move has already
        // recorded the fault, and control falls through to the undo.
        if (!Exists(from) || move(from, WithSuffix(aside, companion))) continue;
        // Puts the earlier files back under their old names as far as possible; results are
        // ignored so that the reported fault stays the one that stopped the move.
        for (const auto& [original, now] : moved) std::rename(now.c_str(), original.c_str());
        return result;
    }
    SyncDirectory(file.parent_path());
    result.path = aside;
    return result;
}

// Leaves the original in place and copies it under the first free number, up to maxBytes bytes.
SafeFile::Aside SafeFile::CopyAside(const fs::path& file, std::uintmax_t maxBytes) {
    Aside result;
    const int n = FirstFreeAside(file, {});
    if (n == 0) return result;
    Copied copied = Copy(file, AsideName(file, n), maxBytes);
    // Set even after a fault, when it tells how far the copy got.
    result.bytes = copied.bytes;
    result.fault = std::move(copied.fault);
    if (!result.fault) result.path = AsideName(file, n);
    return result;
}

// The message starts with the file concerned: the target for the steps that write, the source for
// Open and Read.
std::string SafeFile::Describe(const FileFault& fault) {
    const std::string reason = " (" + fault.SystemMessage() + ")";
    const std::string target = fault.target.string();
    switch (fault.step) {
        case Step::RemoveStale:
            return target + ": cannot remove the old temporary file " + fault.file.string() + reason;
        case Step::Create: return target + ": cannot create " + fault.file.string() + reason;
        case Step::Write: return target + ": cannot write" + reason;
        case Step::Flush: return target + ": cannot flush to disk" + reason;
        case Step::Close: return target + ": cannot close" + reason;
        case Step::Rename: return target + ": cannot replace the file" + reason;
        // Uses the stored text and not the errno message, since code can be 0 for this step.
        case Step::Open: return fault.file.string() + ": " + fault.problem;
        case Step::Read: return fault.file.string() + ": cannot read" + reason;
    }
    // Reached only by a step value outside the cases above.
    return target + ": cannot write" + reason;
}

}  // namespace engine
