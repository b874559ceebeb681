/*
 * Lists the project's performance goals and judges measured benchmarks against them. The public
 * Judge picks the results whose names fit a goal and hands each to the private overload, which
 * works out the figure, compares it with the limit and words the verdict. Comparisons use the
 * unrounded numbers; Figure and FormatNs only shape the text shown.
 */
#include "tools/benchtable/Goal.h"

#include <cstdio>

namespace benchtable {

namespace {

// snprintf never writes past the buffer, so a number longer than 63 characters is cut short.
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Three significant figures, at most two decimals (ratios and counters).
std::string Figure(double v) {
    // The number of decimals is chosen before rounding: 123.4 shows as "123", 12.34 as "12.3" and
    // 1.234 as "1.23".
    if (v >= 100.0) return Fixed(v, 0);
    if (v >= 10.0) return Fixed(v, 1);
    return Fixed(v, 2);
}

std::string ShowLimit(const Goal& g) {
    if (g.kind == Goal::Kind::TimeBelow) return "< " + FormatNs(g.limit);
    if (g.kind == Goal::Kind::CounterBelow) return "< " + Figure(g.limit) + " " + g.unit;
    return "<= " + Figure(g.limit) + "x " + g.other;
}

bool Matches(const std::string& pattern, const std::string& name, std::string& rest) {
    if (!pattern.empty() && pattern.back() == '*') {
        const std::string stem = pattern.substr(0, pattern.size() - 1);
        if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return false;
        rest = name.substr(stem.size());
        return true;
    }
    rest.clear();
    return name == pattern;
}

// The result points into `results`, so it holds only while that vector is unchanged; null means
// the name was not measured.
const BenchResult* Find(const std::vector<BenchResult>& results, const std::string& name) {
    const BenchResult* found = nullptr;
    for (const BenchResult& r : results)
        if (r.name == name) found = &r;  // the last run of a name wins
    return found;
}

// The verdict starts as NoData, and every early return below keeps that status and gives the
// reason in `note`.
Verdict Judge(const Goal& g, const BenchResult& r, const std::string& rest, const std::vector<BenchResult>& results) {
    Verdict v;
    v.benchmark = r.name;
    v.goal = ShowLimit(g);
    if (!r.error.empty()) {
        v.note = "error: " + r.error;
        return v;
    }
    double value = 0.0;
    switch (g.kind) {
        case Goal::Kind::TimeBelow:
            value = JudgedNs(r);
            v.value = FormatNs(value);
            break;
        case Goal::Kind::CounterBelow: {
            const auto c = r.counters.find(g.counter);
            if (c == r.counters.end()) {
                v.note = "no counter \"" + g.counter + "\"";
                return v;
            }
            value = c->second * g.scale;
            v.value = Figure(value) + " " + g.unit;
            break;
        }
        case Goal::Kind::RatioAtMost: {
            std::string otherName = g.other;
            // The text the star matched is put into the other name, so "BM_LevelFrame/Level5" is
            // compared with "BM_LevelRawPhysics/Level5".
            if (!otherName.empty() && otherName.back() == '*') otherName = otherName.substr(0, otherName.size() - 1) + rest;
            v.goal = "<= " + Figure(g.limit) + "x " + otherName;
            const BenchResult* other = Find(results, otherName);
            // A zero time is treated like a missing one, which also keeps the division below from
            // dividing by zero.
            if (other == nullptr || !other->error.empty() || JudgedNs(*other) <= 0.0) {
                v.note = "no figure for " + otherName;
                return v;
            }
            value = JudgedNs(r) / JudgedNs(*other);
            v.value = Figure(value) + "x";
            break;
        }
    }
    // Only ratios may equal their limit, in line with the "<=" and "<" that ShowLimit prints.
    const bool met = g.kind == Goal::Kind::RatioAtMost ? value <= g.limit : value < g.limit;
    v.status = met ? Verdict::Status::Met : Verdict::Status::Missed;
    // Waiting (on the disk, for the processor) shows only in wall time: say so.
    if (met && g.kind == Goal::Kind::TimeBelow && !r.manualTime && r.realNs >= g.limit)
        v.note = "wall time " + FormatNs(r.realNs) + " misses it";
    // A time missed by the median but not by the fastest repetition points at the load.
    if (!met && g.kind == Goal::Kind::TimeBelow && r.repetitions > 1 && r.fastestNs < g.limit)
        v.note = "the fastest repetition meets it";
    return v;
}

}  // namespace

const std::vector<Goal>& ProjectGoals() {
    using K = Goal::Kind;
    // Fields follow the order in Goal: kind, name, other, counter, scale, limit, unit. Time limits
    // are in ns, so 8e6 is 8 ms. A counter is multiplied by its scale first: 5e-8 times 1e9 gives
    // 50, below the limit of 100.
    static const std::vector<Goal> goals = {
        {K::CounterBelow, "BM_BehaviourFrame/1000", "", "ns_per_behaviour", 1e9, 100.0, "ns"},
        {K::RatioAtMost, "BM_WorldFrame/500", "BM_RawBox2D/500", "", 1.0, 1.2, "x"},
        {K::TimeBelow, "BM_SettingsGetInt", "", "", 1.0, 1e3, "ns"},
        {K::TimeBelow, "BM_RenderFrame/2000", "", "", 1.0, 8e6, "ns"},
        {K::TimeBelow, "BM_AnimateAndParticles/2000", "", "", 1.0, 0.5e6, "ns"},
        {K::TimeBelow, "BM_SaveRoundTrip/1000", "", "", 1.0, 5e6, "ns"},
        {K::RatioAtMost, "BM_LevelFrame/*", "BM_LevelRawPhysics/*", "", 1.0, 1.3, "x"},
        {K::RatioAtMost, "BM_FrameCapture/Level5", "BM_LevelFrame/Level5", "", 1.0, 0.05, "x"},
        {K::TimeBelow, "BM_DisplayFrame/144", "", "", 1.0, 6e6, "ns"},
        {K::TimeBelow, "BM_SceneLoad/*", "", "", 1.0, 25e6, "ns"},
        {K::TimeBelow, "BM_ColdStart", "", "", 1.0, 300e6, "ns"},
        {K::CounterBelow, "BM_Playthrough10Min", "", "peak_MB", 1.0, 64.0, "MB"},
        {K::TimeBelow, "BM_SongPlay*", "", "", 1.0, 1e6, "ns"},
    };
    return goals;
}

std::vector<Verdict> Judge(const Goal& goal, const std::vector<BenchResult>& results) {
    std::vector<Verdict> verdicts;
    std::vector<std::string> seen;
    // Walking backwards makes the last run of a name count, as in Find, and inserting at the front
    // restores the order. Results A, B, A give verdicts for B and then the second A.
    for (auto it = results.rbegin(); it != results.rend(); ++it) {
        std::string rest;
        if (!Matches(goal.name, it->name, rest)) continue;
        bool again = false;
        for (const std::string& s : seen) again = again || s == it->name;
        if (again) continue;
        seen.push_back(it->name);
        verdicts.insert(verdicts.begin(), Judge(goal, *it, rest, results));
    }
    if (verdicts.empty()) {
        Verdict v;
        v.benchmark = goal.name;
        v.goal = ShowLimit(goal);
        v.note = "not measured";
        verdicts.push_back(v);
    }
    return verdicts;
}

double JudgedNs(const BenchResult& r) { return r.manualTime ? r.realNs : r.cpuNs; }

std::string FormatNs(double ns) {
    // The unit is also chosen before rounding; a limit of 0.5e6 reads "500 us".
    if (ns < 1e3) return Figure(ns) + " ns";
    if (ns < 1e6) return Figure(ns / 1e3) + " us";
    if (ns < 1e9) return Figure(ns / 1e6) + " ms";
    return Figure(ns / 1e9) + " s";
}

}  // namespace benchtable
