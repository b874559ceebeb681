#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace benchtable {

/// One measured benchmark as a Google Benchmark JSON file reports it.
struct BenchResult {
    /// The name without the run options Google Benchmark appends ("/min_time:2.000",
    /// "/iterations:20", "/manual_time", "/real_time").
    std::string name;
    /// Wall time and CPU time of one iteration, ns (medians over the repetitions).
    double realNs = 0.0;
    double cpuNs = 0.0;
    /// Repetitions merged into this result, and the fastest of them by the time a
    /// goal judges (JudgedNs), ns: a loaded machine slows some repetitions only.
    int repetitions = 1;
    double fastestNs = 0.0;
    /// Timed by the benchmark itself (UseManualTime): only the wall time means anything.
    bool manualTime = false;
    std::map<std::string, double> counters;
    /// Set when the benchmark stopped with an error; its times mean nothing then.
    std::string error;
    /// The JSON file it came from.
    std::filesystem::path file;
};

/// The per-iteration results of one JSON file (aggregates of repetitions are left
/// out), appended to `out`. False with `error` (file and reason) when the file cannot
/// be read or is not a benchmark report.
bool ReadResults(const std::filesystem::path& file, std::vector<BenchResult>& out, std::string& error);

/// One result per benchmark name and file, in the order of first appearance: the
/// repetitions of a benchmark become their medians (times and counters). A
/// repetition that failed makes the result fail.
std::vector<BenchResult> MergeRepetitions(const std::vector<BenchResult>& results);

/// `name` without the run options (see BenchResult::name).
std::string BaseName(const std::string& name);

}  // namespace benchtable
