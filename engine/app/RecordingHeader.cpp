/*
 * Writes and reads the block of comment lines that opens a recording. Text puts one "# name:
 * value" pair on a line, and Read splits the lines at the same marks, so the names and the game
 * speed's suffix must stay the same in both. Read fills a header line by line and stops at the
 * first line that is not a comment. A missing header and a bad one both return nothing; the error
 * string is empty for the first and set for the second.
 */
#include "engine/app/RecordingHeader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/EngineConfig.h"

// EMBERLEAP_COMMIT, written by the build.
#include "BuildCommit.h"

namespace engine {

namespace {

constexpr std::size_t kMaxSceneName = 64;
// The mark of a game speed set for one run only.
constexpr std::string_view kForRun = " for this run";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Takes 1 to 64 characters, each a letter, a digit, '_' or '-', so a name with a space, a dot or a
// slash is refused.
bool IsPlainSceneName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSceneName) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

}  // namespace

std::string RecordingHeader::ThisBuild() { return std::string(EMBERLEAP_VERSION) + " " + EMBERLEAP_COMMIT; }

std::string RecordingHeader::Text() const {
    std::string text = std::string(kTitle) + "\n";
    text += "# build: " + build + "\n";
    text += "# scene: " + scene + "\n";
    text += "# seed: " + std::to_string(seed) + "\n";
    char speed[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same number,
    // whatever the locale: 0.75 becomes "0.75".
    auto [end, ec] = std::to_chars(speed, speed + sizeof speed, gameSpeed, std::chars_format::fixed);
    text += "# game-speed: " + (ec == std::errc() ? std::string(speed, end) : std::string("1")) +
            (gameSpeedForRun ? std::string(kForRun) : std::string()) + "\n";
    // dump() without an indent stays on one line and escapes line breaks inside texts, which the
    // line-by-line reader depends on.
    if (!bindings.is_null()) text += "# bindings: " + bindings.dump() + "\n";
    if (!store.is_null()) text += "# store: " + store.dump() + "\n";
    return text;
}

std::optional<RecordingHeader> RecordingHeader::Read(std::string_view text, const std::string& source,
                                                     std::string& error) {
    error.clear();
    RecordingHeader header;
    bool haveScene = false;
    bool haveSeed = false;
    int lineNo = 0;
    std::size_t pos = 0;
    auto fail = [&](int line, const std::string& why) {
        error = source + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; `pos` then passes the end and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Files with Windows line ends leave a '\r' on each line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        ++lineNo;
        if (lineNo == 1) {
            // Not a recording: `error` stays empty, so the caller can go on with a plain script.
            if (Trim(line) != kTitle) return std::nullopt;
            continue;
        }
        // A blank line ends the header as well, so comments further down in the script are not
        // taken for header lines.
        if (line.empty() || line.front() != '#') break;
        const std::string_view body = Trim(line.substr(1));
        // The first colon divides name from value; the colons inside a JSON value stay in the
        // value.
        const std::size_t colon = body.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = Trim(body.substr(0, colon));
        const std::string_view value = Trim(body.substr(colon + 1));
        if (name == "build") {
            header.build = std::string(value);
        } else if (name == "scene") {
            if (!IsPlainSceneName(value)) return fail(lineNo, "\"" + std::string(value) + "\" is not a scene name");
            header.scene = std::string(value);
            haveScene = true;
        } else if (name == "seed") {
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), header.seed);
            // The number must use up the whole value: "12x" stops at the x and is refused, as are
            // "-1" and a number too large for 64 bits.
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
                return fail(lineNo, "the seed must be a whole number, got \"" + std::string(value) + "\"");
            haveSeed = true;
        } else if (name == "game-speed") {
            const SettingInfo& speedRange = EngineConfig::Info(Setting::GameSpeed);
            std::string_view number = value;
            // The value is already trimmed, so the mark can only stand at its very end. "0.75 for
            // this run" loses its last 13 characters and leaves "0.75".
            header.gameSpeedForRun = number.size() > kForRun.size() && number.substr(number.size() - kForRun.size()) == kForRun;
            if (header.gameSpeedForRun) number.remove_suffix(kForRun.size());
            auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), header.gameSpeed,
                                             std::chars_format::fixed);
            // Written as a negated range so that "nan", which from_chars accepts, is refused too:
            // both comparisons are false for it.
            if (number.empty() || ec != std::errc() || ptr != number.data() + number.size() ||
                !(header.gameSpeed >= speedRange.minimum && header.gameSpeed <= speedRange.maximum))
                return fail(lineNo, "the game speed must be a number from 0.5 to 1, got \"" + std::string(value) + "\"");
        } else if (name == "bindings") {
            // The last argument turns exceptions off; a text that does not parse comes back as a
            // discarded value, tested next.
            header.bindings = nlohmann::json::parse(value, nullptr, false);
            if (header.bindings.is_discarded() || !header.bindings.is_object())
                return fail(lineNo, "the bindings are not a JSON object");
            header.bindingsLine = lineNo;
        } else if (name == "store") {
            header.store = nlohmann::json::parse(value, nullptr, false);
            if (header.store.is_discarded() || !header.store.is_object())
                return fail(lineNo, "the store is not a JSON object");
            for (auto it = header.store.begin(); it != header.store.end(); ++it) {
                const nlohmann::json& v = it.value();
                // RecordedRun::Prepare takes these numbers as int, so 2147483648 is refused here.
                const bool whole = v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                                   v.get<std::int64_t>() <= INT32_MAX;
                if (!whole && !v.is_string())
                    return fail(lineNo, "store entry \"" + it.key() + "\" is neither a whole number nor a text");
            }
        }
    }
    if (!haveScene) return fail(1, "the recording's header names no scene (\"# scene: NAME\")");
    if (!haveSeed) return fail(1, "the recording's header names no seed (\"# seed: N\")");
    return header;
}

}  // namespace engine
