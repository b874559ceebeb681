#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LineFolder.h"

namespace spdlog { class logger; }

namespace engine {

/// Severity of a log line. The game uses exactly these three.
enum class LogLevel { Info, Warning, Error };

/// One line as it was written, kept by the capture sink for tests.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// The game's log: one line per message at three levels, to stderr and
/// optionally to a file. A message's own line breaks continue it on indented lines
/// there and other control characters are escaped, so no message can forge another.
/// Lines that repeat within a few lines are folded into a count there (LineFolder),
/// and the file is rotated at a bound (LogFileSink); the counters and the capture
/// see every message as it was given.
/// Every world owns its own Log, so tests can run several side by side and read back
/// exactly what each wrote (the capture keeps messages as they were given).
class Log {
public:
    /// A log that writes to stderr only (quiet = write nowhere but the counters
    /// and the capture buffer).
    explicit Log(bool quiet = false);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Also write every line to `path` (appending; rotated to "<path>.1" past
    /// LogFileSink::kMaxBytes). A path that is not a regular file (a FIFO) is refused
    /// without blocking. Failing to open the file, and later failing to write it, are
    /// each reported once on stderr and otherwise ignored: logging never stops the game.
    void AddFile(const std::filesystem::path& path);

    /// Keep every line in memory (for tests); off by default.
    void SetCapture(bool on);

    void Info(std::string_view text);
    void Warning(std::string_view text);
    void Error(std::string_view text);
    void Write(LogLevel level, std::string_view text);

    /// Number of lines written at `level` since construction.
    std::size_t Count(LogLevel level) const;

    /// Lines kept by the capture sink, oldest first.
    std::vector<LogLine> Captured() const;
    /// True when a captured line at `level` equals `text` exactly.
    bool Contains(LogLevel level, std::string_view text) const;
    /// How many captured lines at `level` equal `text` exactly.
    std::size_t CountOf(LogLevel level, std::string_view text) const;
    void ClearCaptured();

    /// A text that came from outside the program (a file's contents, a folder or key
    /// name, a parser's message quoting its input) made safe to put into a log line:
    /// control characters, line breaks included, become escapes (`\n`, `\r`, `\t`,
    /// `\xHH`, and `\u00HH` for the UTF-8 controls U+0080..U+009F), so such a text
    /// can neither split a line nor forge one. Everything else is kept as it is.
    static std::string Escape(std::string_view outside);

private:
    static std::string ForSinks(std::string_view text);
    // Writes folded lines to the sinks; the lock is held.
    void Emit(const std::vector<LineFolder::Line>& lines);

    std::shared_ptr<spdlog::logger> logger_;
    bool quiet_;
    bool capture_ = false;
    std::size_t counts_[3] = {0, 0, 0};
    std::vector<LogLine> captured_;
    LineFolder folder_;
    mutable std::mutex mutex_;
};

}  // namespace engine
