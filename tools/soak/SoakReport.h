#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace soak {

/// The world's counts at the end of one simulated minute.
struct SoakSample {
    int minute = 0;
    std::string scene;
    std::size_t objects = 0;
    /// Objects in the trees that survive scene loads, and apart from them the
    /// persistent roots left with no behaviour and no child.
    std::size_t persistent = 0;
    std::size_t emptyPersistent = 0;
    std::size_t behaviours = 0;
    /// Running timed sequences and pending scheduled calls.
    std::size_t sequences = 0;
    /// Log lines written during this minute, and of those the warnings and errors.
    std::size_t logLines = 0;
    std::size_t warnings = 0;
    std::size_t errors = 0;
    /// Main-menu loads so far.
    std::uint64_t menuLoads = 0;
    /// Resident memory, KiB (sanitizer builds hold freed memory in quarantine).
    std::size_t residentKiB = 0;
};

/// Collects the per-minute samples and judges them: a count that grows past the
/// largest value of the baseline minutes (the first round over every level) plus a
/// margin is a leak of objects, behaviours or sequences; log lines per minute must
/// stay flat. Objects that survive scene loads may not grow at all, and empty
/// persistent roots at most one a main-menu load.
class SoakReport {
public:
    void Add(const SoakSample& sample) { samples_.push_back(sample); }
    /// A logged line, counted by level and text (the most frequent are shown).
    void Note(const std::string& level, const std::string& text);
    const std::vector<SoakSample>& Samples() const { return samples_; }

    /// Prints the table and the summary; returns the failures found (empty = pass).
    /// The first `baselineMinutes` samples (at most half of them) set the bounds.
    std::vector<std::string> Judge(std::ostream& out, int baselineMinutes) const;

private:
    std::vector<SoakSample> samples_;
    std::map<std::string, std::size_t> notes_;
};

}  // namespace soak
