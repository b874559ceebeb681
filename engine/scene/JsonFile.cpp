#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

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
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        r.error = r.file + ": file not found";
        return r;
    }
    if (!std::filesystem::is_regular_file(status)) {
        r.error = r.file + ": not a regular file";
        return r;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        r.error = r.file + ": cannot read: " + ec.message();
        return r;
    }
    if (size > kMaxBytes) {
        r.error = r.file + ": file too large (" + std::to_string(size) + " bytes, the limit is " +
                  std::to_string(kMaxBytes) + ")";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = r.file + ": cannot open for reading";
        return r;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    std::vector<char> buffer(kChunk);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        // The file may have grown since it was measured.
        if (text.size() + got > kMaxBytes) {
            r.error = r.file + ": file too large (more than " + std::to_string(kMaxBytes) + " bytes)";
            return r;
        }
        text.append(buffer.data(), got);
        if (progress) progress(text.size(), std::max<std::size_t>(static_cast<std::size_t>(size), text.size()));
    }
    if (in.bad()) {
        r.error = r.file + ": read error";
        return r;
    }
    Result parsed = Parse(text, r.file);
    parsed.bytes = text.size();
    return parsed;
}

JsonFile::Result JsonFile::Parse(std::string_view text, const std::string& file) {
    Result r;
    r.file = file;
    r.bytes = text.size();
    if (text.size() > kMaxBytes) {
        r.error = file + ": file too large (" + std::to_string(text.size()) + " bytes, the limit is " +
                  std::to_string(kMaxBytes) + ")";
        return r;
    }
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
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return std::string(value.type_name()) + " " + text;
}

std::string JsonFile::DepthError(std::string_view text) {
    // A scan outside strings is enough: the parser rejects anything else malformed.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    std::size_t line = 1;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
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
