/*
 * Reads one named section out of a small JSON file and deals with files that turn out damaged.
 * ReadSection loads the bytes and hands them to ParseSection, and both add reasons to the caller's
 * list of problems. A caller with problems in that list passes it to SetAside, which renames the
 * file and builds the single line to log. Nothing here writes to the log itself.
 */
#include "engine/store/JsonSectionFile.h"

#include "engine/core/Log.h"
#include "engine/scene/BoundedJson.h"
#include "engine/store/RegularFile.h"
#include "engine/store/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<nlohmann::json> JsonSectionFile::ReadSection(const fs::path& path, std::size_t maxBytes,
                                                           const std::string& section, int maxDepth,
                                                           std::vector<std::string>& problems) {
    RegularFile::Content content = RegularFile::Read(path, maxBytes);
    if (content.missing) return nlohmann::json::object();
    if (!content.Ok()) {
        problems.push_back(content.problem);
        return std::nullopt;
    }
    return ParseSection(*content.bytes, section, maxDepth, problems);
}

std::optional<nlohmann::json> JsonSectionFile::ParseSection(std::string_view text, const std::string& section,
                                                            int maxDepth, std::vector<std::string>& problems) {
    BoundedJson::Result parsed = BoundedJson::Parse(text, maxDepth);
    if (!parsed.Ok()) {
        problems.push_back("invalid JSON");
        return std::nullopt;
    }
    // Cut members are reported but do not stop the parse, so a section can be returned together
    // with problems; callers must check both.
    for (const std::string& member : parsed.cut)
        problems.push_back(Log::Escape(member) + ": nested deeper than " + std::to_string(maxDepth) + " levels");
    nlohmann::json& j = parsed.value;
    // The order matters: j[section] would throw on an array or a number and would insert a missing
    // key as null, so it is used only after the first two tests.
    if (!j.is_object() || !j.contains(section) || !j[section].is_object()) {
        problems.push_back("expected an object with \"" + section + "\"");
        return std::nullopt;
    }
    return std::move(j[section]);
}

std::string JsonSectionFile::Report(const fs::path& file, const std::vector<std::string>& problems) {
    std::string message = file.string() + ": ";
    for (std::size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
    return message;
}

std::optional<fs::path> JsonSectionFile::MoveAside(const fs::path& file, std::string& error) {
    const SafeFile::Aside aside = SafeFile::MoveAside(file);
    if (aside.Ok()) return aside.path;
    // With every numbered name taken no rename was tried, so there is no fault to quote; the other
    // branch relies on one being set.
    if (aside.Full())
        error = "cannot move " + file.string() + " aside: " + std::to_string(SafeFile::kMaxAsideCopies) +
                " copies are already kept";
    else
        error = "cannot move " + file.string() + " aside to " + aside.fault->target.string() + " (" +
                aside.fault->SystemMessage() + ")";
    return std::nullopt;
}

std::string JsonSectionFile::SetAside(const fs::path& file, const std::vector<std::string>& problems,
                                      const std::string& dropped, bool& keepFile) {
    std::string message = Report(file, problems);
    std::string asideError;
    if (std::optional<fs::path> aside = MoveAside(file, asideError)) {
        message += "; " + dropped + " (the file is kept as " + aside->string() + ")";
    } else {
        message += "; not saving over the file (" + asideError + ")";
        // Set only here and never cleared, so the caller must start it at false.
        keepFile = true;
    }
    return message;
}

}  // namespace engine
