/*
 * Turns the fault values that the engine's file functions return into exceptions, so callers
 * handle one error path. Each operation forwards to engine::SafeFile or engine::RegularFile and,
 * on a fault, goes through Throw or the switch in Read, which choose the message and the exception
 * type. Errors with a system code become filesystem_error; problems without one, such as a file
 * over the size limit, become SaveFileError.
 */
#include "game/persistence/AtomicFile.h"

#include <system_error>

#include "engine/store/RegularFile.h"
#include "engine/store/SafeFile.h"
#include "game/persistence/SaveFileError.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The code is read as an errno value, which is what generic_category describes.
[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// A file that cannot be opened, or is no regular file.
[[noreturn]] void FailToOpen(const fs::path& path, int error, const std::string& problem) {
    // A zero code means that no system call failed, so only the problem text can explain the
    // refusal.
    if (error != 0) Fail("cannot open file", path, error);
    throw SaveFileError(problem + ": " + path.string());
}

}  // namespace

// Each case ends in a throw, so none falls through to the next. Rename is built by hand because it
// names two paths, the temporary file and its target.
void AtomicFile::Throw(const engine::FileFault& fault) {
    using Step = engine::FileFault::Step;
    switch (fault.step) {
        case Step::RemoveStale: Fail("cannot remove old temporary file", fault.file, fault.code);
        case Step::Create: Fail("cannot create file", fault.file, fault.code);
        case Step::Write: Fail("cannot write file", fault.file, fault.code);
        case Step::Flush: Fail("cannot flush file to disk", fault.file, fault.code);
        case Step::Close: Fail("cannot close file", fault.file, fault.code);
        case Step::Rename:
            throw fs::filesystem_error("cannot rename file", fault.file, fault.target,
                                       std::error_code(fault.code, std::generic_category()));
        case Step::Open: FailToOpen(fault.file, fault.code, fault.problem);
        case Step::Read: Fail("cannot read file", fault.file, fault.code);
    }
    // Reached only by a step value outside the cases above; a noreturn function must not run off
    // its end.
    Fail("cannot write file", fault.file, fault.code);
}

std::string AtomicFile::Read(const fs::path& path, std::size_t maxBytes) {
    using Failure = engine::RegularFile::Content::Failure;
    engine::RegularFile::Content content = engine::RegularFile::Read(path, maxBytes);
    switch (content.failure) {
        case Failure::None: break;
        case Failure::Open: FailToOpen(path, content.error, content.problem);
        case Failure::TooLarge:
            throw SaveFileError("file is larger than the limit of " + std::to_string(maxBytes) +
                                " bytes: " + path.string());
        case Failure::Read: Fail("cannot read file", path, content.error);
    }
    // Every failure has thrown by now, so the content is there to be moved out without a copy.
    return std::move(*content.bytes);
}

fs::path AtomicFile::WriteTemporary(const fs::path& target, std::string_view bytes) {
    // The path is asked for only after the write succeeded, so a caller never receives the name of
    // a file that was not completed.
    if (const auto fault = engine::SafeFile::WriteTemporary(target, bytes)) Throw(*fault);
    return engine::SafeFile::TemporaryFor(target);
}

void AtomicFile::Commit(const fs::path& temporary, const fs::path& target) {
    if (const auto fault = engine::SafeFile::Commit(temporary, target)) Throw(*fault);
}

void AtomicFile::Write(const fs::path& target, std::string_view bytes) {
    if (const auto fault = engine::SafeFile::Write(target, bytes)) Throw(*fault);
}

std::uintmax_t AtomicFile::Copy(const fs::path& source, const fs::path& target, std::uintmax_t maxBytes) {
    engine::SafeFile::Copied copied = engine::SafeFile::Copy(source, target, maxBytes);
    if (copied.fault) Throw(*copied.fault);
    return copied.bytes;
}

}  // namespace game
