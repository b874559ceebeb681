#include "engine/input/PadMappingFile.h"

#include <cctype>

namespace engine {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The value of the line's "platform:" field, up to its comma; empty when it has none.
std::string_view PlatformOf(std::string_view line) {
    constexpr std::string_view kField = "platform:";
    const std::size_t at = line.find(kField);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = line.substr(at + kField.size());
    const std::size_t comma = rest.find(',');
    return comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
}

}  // namespace

PadMappingFile::Lines PadMappingFile::Split(std::string_view text, std::string_view platform) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.size() > kMaxLineBytes) {
            ++lines.tooLong;
            continue;
        }
        // SDL reads a mapping up to its first NUL; such a line is no mapping.
        if (line.find('\0') != std::string_view::npos) continue;
        const std::string_view own = PlatformOf(line);
        if (own.empty() || !SameIgnoringCase(own, platform)) continue;
        lines.mappings.emplace_back(line);
    }
    return lines;
}

}  // namespace engine
