/*
 * Reads and writes small text files whole, and turns one section of a JSON file into a value the
 * caller can use. ReadSection chains Read and ParseSection, collecting the reasons for anything
 * wrong as short phrases without the file name. A caller left with such phrases hands them to
 * SetAside, which renames the bad file through MoveAside and builds the one line that reports it
 * all. Write goes its own way through a temporary file and a rename. No state is kept between
 * calls, so what must be remembered, such as not writing over a file that could not be moved,
 * travels back through reference parameters.
 */
#include "engine/app/AtomicTextFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/scene/BoundedJson.h"
#include "engine/store/FileDescriptor.h"
#include "engine/store/RegularFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string SystemMessage(int code) { return std::generic_category().message(code); }

}  // namespace

fs::path AtomicTextFile::TemporaryFor(const fs::path& target) { return FileDescriptor::TemporaryFor(target); }

std::optional<std::string> AtomicTextFile::Read(const fs::path& path, std::size_t maxBytes, std::string& error,
                                                bool* missing) {
    RegularFile::Content content = RegularFile::Read(path, maxBytes);
    if (missing) *missing = content.missing;
    // ReadSection cuts this "<path>: " prefix off again by its length, so the two must change
    // together.
    if (!content.Ok()) error = path.string() + ": " + content.problem;
    return std::move(content.bytes);
}

bool AtomicTextFile::Write(const fs::path& target, std::string_view text, std::string& error) {
    const fs::path temporary = TemporaryFor(target);
    // The code arrives by value, so the unlink in here cannot alter the reason that is reported.
    auto fail = [&](const std::string& step, int code) {
        error = target.string() + ": " + step + " (" + SystemMessage(code) + ")";
        ::unlink(temporary.c_str());
        return false;
    };
    // A temporary file left by a crash, or anything else put there, goes first.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = target.string() + ": cannot remove the old temporary file " + temporary.string() + " (" +
                SystemMessage(errno) + ")";
        return false;
    }
    FileDescriptor fd = FileDescriptor::CreateNew(temporary);
    if (!fd.Valid()) {
        // Saved first, because building the message below may itself change errno.
        const int code = errno;
        error = target.string() + ": cannot create " + temporary.string() + " (" + SystemMessage(code) + ")";
        // Only a file this call created may be removed.
        return false;
    }
    // Each of these steps gives 0 on success and an error code otherwise. The flush comes before
    // the rename so that the target's name never points at content that has not reached the disk.
    if (const int code = fd.WriteAll(text)) return fail("cannot write", code);
    if (const int code = fd.Flush()) return fail("cannot flush to disk", code);
    if (const int code = fd.Close()) return fail("cannot close", code);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace the file", errno);
    // The rename changes the directory, not the file, so the directory needs its own sync to
    // outlast a power cut.
    FileDescriptor::SyncDirectory(target.parent_path());
    return true;
}

std::optional<fs::path> AtomicTextFile::MoveAside(const fs::path& file, std::string& error) {
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // The link itself is examined, so a dangling symbolic link counts as taken too. With
        // copies 1 and 2 present, the file becomes ".corrupt-3".
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(file, aside, ec);
        if (ec) {
            error = "cannot move " + file.string() + " aside to " + aside.string() + " (" + ec.message() + ")";
            return std::nullopt;
        }
        FileDescriptor::SyncDirectory(file.parent_path());
        return aside;
    }
    error = "cannot move " + file.string() + " aside: " + std::to_string(kMaxCopies) + " copies are already kept";
    return std::nullopt;
}

std::optional<nlohmann::json> AtomicTextFile::ReadSection(const fs::path& path, std::size_t maxBytes,
                                                          const std::string& section, int maxDepth,
                                                          std::vector<std::string>& problems) {
    std::string error;
    bool missing = false;
    std::optional<std::string> text = Read(path, maxBytes, error, &missing);
    // A missing file has to be told apart before the general failure below, which would report it
    // as a problem.
    if (!text && missing) return nlohmann::json::object();
    if (!text) {
        // The line that reports it names the file already.
        problems.push_back(error.substr(path.string().size() + 2));
        return std::nullopt;
    }
    return ParseSection(*text, section, maxDepth, problems);
}

std::optional<nlohmann::json> AtomicTextFile::ParseSection(std::string_view text, const std::string& section,
                                                           int maxDepth, std::vector<std::string>& problems) {
    BoundedJson::Result parsed = BoundedJson::Parse(text, maxDepth);
    if (!parsed.Ok()) {
        problems.push_back("invalid JSON");
        return std::nullopt;
    }
    // Cut values are reported but do not fail the parse, so a caller can receive a section and
    // problems together.
    for (const std::string& member : parsed.cut)
        problems.push_back(Log::Escape(member) + ": nested deeper than " + std::to_string(maxDepth) + " levels");
    nlohmann::json& j = parsed.value;
    if (!j.is_object() || !j.contains(section) || !j[section].is_object()) {
        problems.push_back("expected an object with \"" + section + "\"");
        return std::nullopt;
    }
    return std::move(j[section]);
}

// `keepFile` is only ever set to true here, never cleared, so the caller must give it a start
// value.
std::string AtomicTextFile::SetAside(const fs::path& file, const std::vector<std::string>& problems,
                                     const std::string& dropped, bool& keepFile) {
    std::string message = file.string() + ": ";
    for (std::size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
    std::string asideError;
    if (std::optional<fs::path> aside = MoveAside(file, asideError)) {
        message += "; " + dropped + " (the file is kept as " + aside->string() + ")";
    } else {
        message += "; not saving over the file (" + asideError + ")";
        keepFile = true;
    }
    return message;
}

}  // namespace engine
