/*
 * Counts each message, captures it on request and passes it through the folder to the spdlog
 * sinks. Write does this under one lock and in that order, so folding and escaping affect only
 * what the sinks show. Emit relies on its caller holding that lock. Repeats may stay held in the
 * folder between calls, and the destructor writes out whatever is left.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "engine/core/LogFileSink.h"

namespace engine {

namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

Log::Log(bool quiet) : quiet_(quiet) {
    logger_ = std::make_shared<spdlog::logger>("emberleap");
    if (!quiet_) {
        logger_->sinks().push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    }
    // Reaches only the sinks present now; one added later by AddFile brings its own pattern, with
    // the date.
    logger_->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger_->set_level(spdlog::level::info);
    logger_->flush_on(spdlog::level::info);
}

Log::~Log() {
    std::lock_guard lock(mutex_);
    std::vector<LineFolder::Line> held;
    folder_.Flush(held);
    Emit(held);
}

void Log::AddFile(const std::filesystem::path& path) {
    try {
        // The constructor throws when the file cannot be opened, before the sink list is touched,
        // so the logger carries on with the sinks it had.
        auto sink = std::make_shared<LogFileSink>(path);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger_->sinks().push_back(std::move(sink));
        // A file that stops taking lines (a full disk) fails on every line; spdlog
        // would print that once a second for as long as the game runs.
        logger_->set_error_handler([file = path.string(), reported = std::make_shared<std::atomic<bool>>(false)](
                                       const std::string& reason) {
            // exchange returns the earlier value, so only the first failure gets past. The flag is
            // held by shared_ptr because the handler must be copyable and an atomic is not.
            if (reported->exchange(true)) return;
            std::fprintf(stderr, "log: cannot write %s: %s; lines from now on may be missing from it\n", file.c_str(),
                         reason.c_str());
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "log: cannot open %s: %s\n", path.string().c_str(), e.what());
    }
}

void Log::SetCapture(bool on) {
    std::lock_guard lock(mutex_);
    capture_ = on;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // The level is used as the index, so the values of LogLevel must stay 0 to 2 to fit counts_.
    ++counts_[static_cast<int>(level)];
    if (capture_) captured_.push_back({level, std::string(text)});
    // Tests the sinks rather than quiet_, so a quiet log that was given a file still writes to it.
    if (logger_->sinks().empty()) return;
    std::vector<LineFolder::Line> lines;
    folder_.Take(level, text, lines);
    Emit(lines);
}

void Log::Emit(const std::vector<LineFolder::Line>& lines) {
    for (const LineFolder::Line& line : lines) {
        // 0xC2 may start a C1 control, so it takes the slower path; "©" (C2 A9) does too and comes
        // back unchanged.
        const bool plain = std::none_of(line.text.begin(), line.text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F || byte == 0xC2;
        });
        // The fixed format keeps braces in a message from being read as placeholders.
        logger_->log(ToSpd(line.level), "{}", plain ? line.text : ForSinks(line.text));
    }
}

// A message's own line breaks (an error and its call trace) stay line breaks, but
// every continuation line is indented, so no text inside a message can pass for a
// line of its own in the log file; other control characters are escaped.
std::string Log::ForSinks(std::string_view text) {
    std::string shown;
    shown.reserve(text.size() + 16);
    std::size_t start = 0;
    // The <= gives a trailing break its own empty last line: "a\n" has size 2, and the pass with
    // start at 2 adds just the break and the indent. An empty text makes one pass and stays empty.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (start > 0) shown += "\n    ";
        shown += Escape(text.substr(start, end - start));
        start = end + 1;
    }
    return shown;
}

std::size_t Log::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return counts_[static_cast<int>(level)];
}

std::vector<LogLine> Log::Captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

// Takes no lock here, since CountOf locks the mutex and it is not recursive. Lines written while
// capture was off are not found.
bool Log::Contains(LogLevel level, std::string_view text) const { return CountOf(level, text) > 0; }

std::size_t Log::CountOf(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& line : captured_)
        if (line.level == level && line.text == text) ++n;
    return n;
}

void Log::ClearCaptured() {
    std::lock_guard lock(mutex_);
    captured_.clear();
}

std::string Log::Escape(std::string_view outside) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string safe;
    safe.reserve(outside.size());
    for (std::size_t i = 0; i < outside.size(); ++i) {
        const auto byte = static_cast<unsigned char>(outside[i]);
        // C1 controls (U+0080..U+009F, two bytes in UTF-8) steer terminals as C0 ones do.
        const bool c1 = byte == 0xC2 && i + 1 < outside.size() && (static_cast<unsigned char>(outside[i + 1]) & 0xE0) == 0x80;
        if (c1) {
            const auto code = static_cast<unsigned char>(outside[++i]);
            safe += "\\u00";
            safe += kHex[code >> 4];
            safe += kHex[code & 0x0F];
            continue;
        }
        if (byte >= 0x20 && byte != 0x7F) {
            safe += outside[i];
            continue;
        }
        switch (byte) {
            case '\n': safe += "\\n"; break;
            case '\r': safe += "\\r"; break;
            case '\t': safe += "\\t"; break;
            default:
                safe += "\\x";
                safe += kHex[byte >> 4];
                safe += kHex[byte & 0x0F];
        }
    }
    return safe;
}

}  // namespace engine
