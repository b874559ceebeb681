/*
 * Counts each message and, when capture is on, stores it, both under one mutex, then hands it to
 * an spdlog logger. Info, Warning and Error all go through Write, so counting, capture and output
 * stay in step. The query methods read only the counters and stored lines, so they work even with
 * no sink attached.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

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
    // This formats the sinks present now; a file sink added later brings its own pattern, with the
    // date.
    logger_->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger_->set_level(spdlog::level::info);
    // Info is the lowest level used, so each line is flushed at once and does not sit in a buffer
    // if the game crashes.
    logger_->flush_on(spdlog::level::info);
}

Log::~Log() = default;

void Log::AddFile(const std::filesystem::path& path) {
    try {
        // False means do not truncate, so lines from earlier runs stay. A failed open throws and
        // ends in the catch below, before any sink is added.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), false);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger_->sinks().push_back(std::move(sink));
        // A file that stops taking lines (a full disk) fails on every line; spdlog
        // would print that once a second for as long as the game runs.
        logger_->set_error_handler([file = path.string(), reported = std::make_shared<std::atomic<bool>>(false)](
                                       const std::string& reason) {
            // exchange returns the old value: false on the first failure, which prints, and true
            // on later ones.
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
    {
        std::lock_guard lock(mutex_);
        ++counts_[static_cast<int>(level)];
        if (capture_) captured_.push_back({level, std::string(text)});
    }
    // Runs after the lock is released, so slow output does not hold up readers of the counters.
    // Passing the text as an argument to "{}" keeps braces in a message from being read as format
    // fields.
    if (!logger_->sinks().empty()) logger_->log(ToSpd(level), "{}", text);
}

std::size_t Log::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return counts_[static_cast<int>(level)];
}

std::vector<LogLine> Log::Captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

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

}  // namespace engine
