/*
 * Turns a file or a text into either a parsed JSON document or an error line that starts with the
 * file's name. Read fetches the bytes under the size limit and passes them to Parse, which checks
 * size and nesting before the parser runs and converts its exceptions into error texts.
 */
#include "engine/scene/JsonFile.h"

#include "engine/core/Log.h"
#include "engine/store/RegularFile.h"

namespace engine {

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the
// line and column after it are what an author needs. It quotes the bytes it last
// read, which may be anything.
std::string ParserMessage(const std::string& what) {
    if (!what.empty() && what[0] == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) return Log::Escape(what.substr(close + 2));
    }
    return Log::Escape(what);
}

}  // namespace

JsonFile::Result JsonFile::Read(const std::filesystem::path& path, const Progress& progress) {
    Result r;
    r.file = path.string();
    RegularFile::Content content = RegularFile::Read(path, kMaxBytes, progress);
    if (content.missing) {
        r.error = r.file + ": file not found";
        return r;
    }
    if (!content.Ok()) {
        r.error = r.file + ": " +
                  (content.failure == RegularFile::Content::Failure::TooLarge
                       ? "file too large (more than " + std::to_string(kMaxBytes) + " bytes)"
                       : content.problem);
        return r;
    }
    Result parsed = Parse(*content.bytes, r.file);
    parsed.bytes = content.bytes->size();
    return parsed;
}

JsonFile::Result JsonFile::Parse(std::string_view text, const std::string& file) {
    Result r;
    r.file = file;
    r.bytes = text.size();
    // Callers can pass text that Read never limited, so the size is checked here too.
    if (text.size() > kMaxBytes) {
        r.error = file + ": file too large (" + std::to_string(text.size()) + " bytes, the limit is " +
                  std::to_string(kMaxBytes) + ")";
        return r;
    }
    // Runs before the parser, so a document nested deeper than kMaxDepth is never built.
    if (std::string depth = DepthError(text); !depth.empty()) {
        r.error = file + ": invalid JSON: " + depth;
        return r;
    }
    try {
        r.json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        r.error = file + ": invalid JSON: " + ParserMessage(e.what());
    } catch (const std::bad_alloc&) {
        r.error = file + ": out of memory while parsing";
    }
    return r;
}

std::string JsonFile::Brief(const nlohmann::json& value) {
    constexpr std::size_t kMaxShown = 60;
    if (!value.is_primitive()) return value.type_name();
    // The default error handler throws on invalid UTF-8; `replace` substitutes a replacement
    // character, so describing a bad value cannot itself fail that way.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return std::string(value.type_name()) + " " + text;
}

// Returns an empty string when the nesting is acceptable. 200 open brackets pass; the 201st ends
// the scan with the line it stands on. Stray closing brackets can take the count below zero, and
// such text is left for the parser to reject.
std::string JsonFile::DepthError(std::string_view text) {
    // A scan outside strings is enough: the parser rejects anything else malformed.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    std::size_t line = 1;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            // In "a\"[" the backslash keeps the following quote from ending the string, so the
            // bracket after it is not counted as nesting.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth)
                return "nesting deeper than " + std::to_string(kMaxDepth) + " levels at line " + std::to_string(line);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return {};
}

}  // namespace engine
