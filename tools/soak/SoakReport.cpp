#include "tools/soak/SoakReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace soak {

namespace {

// A sample taken at any instant holds the passing objects of that moment too:
// effects waiting out their particle time, flying coins, spawned missiles, ghost
// images of a dash, a loading screen. They come and go with the play, so a later
// minute may see more of them than the first ten did: a quarter more, and never
// less than this many, is still no leak.
constexpr double kMarginShare = 0.25;
constexpr std::size_t kMinMargin = 20;
// The trees that survive scene loads (managers made once) hold no passing objects:
// they may not grow past the first round's largest count and this margin.
constexpr std::size_t kPersistentMargin = 2;
// Log lines come in bursts (scene loads, deaths, checkpoints) and, while the game
// is paused, a few every frame (the advert buttons of the pause card): a later
// minute may have up to three times the busiest early minute and this many lines
// more, and the average of the last round may rise by half.
constexpr std::size_t kLogSlack = 20;
constexpr std::size_t kLogPeakFactor = 3;
constexpr double kLogMeanFactor = 1.5;

struct Metric {
    const char* name;
    std::function<std::size_t(const SoakSample&)> get;
};

std::size_t MaxOf(const std::vector<SoakSample>& s, std::size_t from, std::size_t to, const Metric& m) {
    std::size_t best = 0;
    for (std::size_t i = from; i < to; ++i) best = std::max(best, m.get(s[i]));
    return best;
}

std::size_t MinOf(const std::vector<SoakSample>& s, const Metric& m) {
    std::size_t least = s.empty() ? 0 : m.get(s.front());
    for (const SoakSample& x : s) least = std::min(least, m.get(x));
    return least;
}

double MeanOf(const std::vector<SoakSample>& s, std::size_t from, std::size_t to, const Metric& m) {
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(m.get(s[i]));
    return sum / static_cast<double>(to - from);
}

std::string Format(const char* fmt, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

}  // namespace

void SoakReport::Note(const std::string& level, const std::string& text) {
    // Distinct texts are kept up to a limit, so a message with a counter in it
    // cannot make the report itself grow without end.
    constexpr std::size_t kMaxDistinct = 200;
    std::string key = level + ": " + text;
    if (notes_.size() >= kMaxDistinct && !notes_.count(key)) key = level + ": (other texts)";
    ++notes_[key];
}

std::vector<std::string> SoakReport::Judge(std::ostream& out, int baselineMinutes) const {
    std::vector<std::string> failures;
    const std::vector<SoakSample>& s = samples_;
    if (s.empty()) {
        failures.push_back("no samples were taken");
        return failures;
    }

    out << Format("%6s  %-10s %8s %7s %6s %10s %9s %7s %5s %5s %6s %8s\n", "minute", "scene", "objects", "kept",
                  "empty", "behaviours", "sequences", "log/min", "warn", "err", "menus", "RSS MiB");
    for (const SoakSample& x : s)
        out << Format("%6d  %-10s %8zu %7zu %6zu %10zu %9zu %7zu %5zu %5zu %6llu %8zu\n", x.minute, x.scene.c_str(),
                      x.objects, x.persistent, x.emptyPersistent, x.behaviours, x.sequences, x.logLines, x.warnings,
                      x.errors, static_cast<unsigned long long>(x.menuLoads), x.residentKiB / 1024);

    const std::size_t baseline = std::min<std::size_t>(static_cast<std::size_t>(std::max(1, baselineMinutes)),
                                                       std::max<std::size_t>(1, s.size() / 2));
    const Metric counted[] = {
        {"objects (without empty persistent ones)", [](const SoakSample& x) { return x.objects - x.emptyPersistent; }},
        {"behaviours", [](const SoakSample& x) { return x.behaviours; }},
        {"sequences", [](const SoakSample& x) { return x.sequences; }},
    };
    out << "\nsummary over " << s.size() << " minutes (bounds from the first " << baseline << "):\n";
    for (const Metric& m : counted) {
        const std::size_t early = MaxOf(s, 0, baseline, m);
        const std::size_t bound =
            early + std::max(kMinMargin, static_cast<std::size_t>(static_cast<double>(early) * kMarginShare));
        const std::size_t later = MaxOf(s, baseline, s.size(), m);
        out << Format("  %-42s min %6zu  max %6zu  first-%zu max %6zu  later max %6zu  bound %6zu\n", m.name,
                      MinOf(s, m), MaxOf(s, 0, s.size(), m), baseline, early, later, bound);
        for (std::size_t i = baseline; i < s.size(); ++i)
            if (m.get(s[i]) > bound) {
                failures.push_back(Format("%s grew to %zu at minute %d (bound %zu)", m.name, m.get(s[i]), s[i].minute,
                                          bound));
                break;
            }
    }

    const Metric kept{"objects surviving scene loads", [](const SoakSample& x) { return x.persistent; }};
    const std::size_t keptEarly = MaxOf(s, 0, baseline, kept);
    const std::size_t keptBound = keptEarly + kPersistentMargin;
    out << Format("  %-42s min %6zu  max %6zu  first-%zu max %6zu  later max %6zu  bound %6zu\n", kept.name,
                  MinOf(s, kept), MaxOf(s, 0, s.size(), kept), baseline, keptEarly, MaxOf(s, baseline, s.size(), kept),
                  keptBound);
    for (std::size_t i = baseline; i < s.size(); ++i)
        if (kept.get(s[i]) > keptBound) {
            failures.push_back(Format("%s grew to %zu at minute %d (bound %zu)", kept.name, kept.get(s[i]),
                                      s[i].minute, keptBound));
            break;
        }

    const Metric logs{"log lines per minute", [](const SoakSample& x) { return x.logLines; }};
    const std::size_t earlyLogs = MaxOf(s, 0, baseline, logs);
    const std::size_t logBound = kLogPeakFactor * earlyLogs + kLogSlack;
    const double earlyMean = MeanOf(s, 0, baseline, logs);
    const std::size_t tailFrom = s.size() > baseline ? std::max(baseline, s.size() - baseline) : s.size();
    const double lateMean = MeanOf(s, tailFrom, s.size(), logs);
    out << Format("  %-42s min %6zu  max %6zu  first-%zu max %6zu  mean first %.1f  mean last %.1f  bound %zu\n",
                  logs.name, MinOf(s, logs), MaxOf(s, 0, s.size(), logs), baseline, earlyLogs, earlyMean, lateMean,
                  logBound);
    for (std::size_t i = baseline; i < s.size(); ++i)
        if (logs.get(s[i]) > logBound) {
            failures.push_back(Format("%zu log lines in minute %d (bound %zu)", logs.get(s[i]), s[i].minute, logBound));
            break;
        }
    if (tailFrom < s.size() && lateMean > kLogMeanFactor * earlyMean + static_cast<double>(kLogSlack))
        failures.push_back(Format("log lines per minute rose from %.1f to %.1f on average", earlyMean, lateMean));

    // Each main-menu load may leave one empty persistent object (the replaced
    // SceneChange's); more than one a load is a new leak.
    const SoakSample& first = s.front();
    const SoakSample& last = s.back();
    out << Format("  %-42s first %zu  last %zu  (+%zu over %llu main-menu loads)\n", "empty persistent objects",
                  first.emptyPersistent, last.emptyPersistent, last.emptyPersistent - first.emptyPersistent,
                  static_cast<unsigned long long>(last.menuLoads));
    if (last.emptyPersistent > last.menuLoads)
        failures.push_back(Format("%zu empty persistent objects after %llu main-menu loads", last.emptyPersistent,
                                  static_cast<unsigned long long>(last.menuLoads)));

    if (!notes_.empty()) {
        std::vector<std::pair<std::size_t, std::string>> byCount;
        for (const auto& [text, count] : notes_) byCount.emplace_back(count, text);
        std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        constexpr std::size_t kShown = 15;
        out << "\nmost frequent log lines (count, level: text):\n";
        for (std::size_t i = 0; i < byCount.size() && i < kShown; ++i)
            out << Format("  %8zu  ", byCount[i].first) << byCount[i].second << "\n";
    }
    return failures;
}

}  // namespace soak
