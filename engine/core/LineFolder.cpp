/*
 * Folds repeated log lines into counts by comparing each incoming line with a short list of recent
 * distinct ones.
 */
#include "engine/core/LineFolder.h"

#include "engine/core/Log.h"

namespace engine {

std::string LineFolder::Repeated(std::string_view text, std::size_t times) {
    return std::string(text) + " \u2026 repeated " + std::to_string(times) + " times";
}

void LineFolder::Take(LogLevel level, std::string_view text, std::vector<Line>& out) {
    for (Recent& r : recent_) {
        if (r.level != level || r.text != text) continue;
        if (++r.held >= kMaxHeld) {
            out.push_back({level, Repeated(text, r.held)});
            r.held = 0;
        }
        return;
    }
    // Held counts go out first, so they appear before the line that ended the run.
    Flush(out);
    out.push_back({level, std::string(text)});
    recent_.push_back({level, std::string(text), 0});
    // The flush above zeroed every count, so the dropped entry loses nothing.
    if (recent_.size() > kWindow) recent_.pop_front();
}

void LineFolder::Flush(std::vector<Line>& out) {
    for (Recent& r : recent_) {
        if (r.held == 0) continue;
        out.push_back({r.level, Repeated(r.text, r.held)});
        r.held = 0;
    }
}

}  // namespace engine
