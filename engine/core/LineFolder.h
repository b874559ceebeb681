#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel;

/// Folds log lines that repeat within a short window (a behaviour that logs the same
/// two lines every frame while the game is paused) into one count, so the log stays
/// readable and small: the first of them is written as it comes, the repeats are
/// counted, and the count is written as "<line> … repeated N times" when a line
/// outside the window arrives, when the count reaches kMaxHeld, or on Flush. Lines
/// are compared by level and text. Not thread-safe (the Log holds its lock).
class LineFolder {
public:
    /// How many recent distinct lines a repeat is looked for among.
    static constexpr std::size_t kWindow = 8;
    /// A held count is written at least this often, so a long pause still shows.
    static constexpr std::size_t kMaxHeld = 10000;

    struct Line {
        LogLevel level;
        std::string text;
    };

    /// Takes one line; appends what is to be written now to `out`.
    void Take(LogLevel level, std::string_view text, std::vector<Line>& out);
    /// Appends the counts not yet written to `out`.
    void Flush(std::vector<Line>& out);

    /// The text of a count: "<text> … repeated N times".
    static std::string Repeated(std::string_view text, std::size_t times);

private:
    struct Recent {
        LogLevel level;
        std::string text;
        std::size_t held = 0;
    };
    std::deque<Recent> recent_;
};

}  // namespace engine
