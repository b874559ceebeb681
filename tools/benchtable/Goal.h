#pragma once

#include <string>
#include <vector>

#include "tools/benchtable/BenchResult.h"

namespace benchtable {

/// A speed or memory goal that a benchmark is held to.
///
/// Times are judged on CPU time, which a loaded machine inflates far less than wall
/// time, except for benchmarks that time themselves (manual time: child processes),
/// which only have wall time.
struct Goal {
    enum class Kind {
        /// The time of one iteration below `limit` ns.
        TimeBelow,
        /// The counter `counter`, times `scale`, below `limit`.
        CounterBelow,
        /// The time of `name` at most `limit` times the time of `other`.
        RatioAtMost,
    };
    Kind kind = Kind::TimeBelow;
    /// Benchmark name; a trailing '*' matches any rest (one benchmark per level).
    std::string name;
    /// RatioAtMost: the benchmark compared with; its '*' stands for the rest `name` matched.
    std::string other;
    std::string counter;
    double scale = 1.0;
    double limit = 0.0;
    /// Unit of the shown value and limit ("ns", "ms", "MB", "x").
    std::string unit;
};

/// The project's goals, as the issues set them.
const std::vector<Goal>& ProjectGoals();

/// How one benchmark fared against a goal.
struct Verdict {
    enum class Status { Met, Missed, NoData };
    std::string benchmark;
    /// The measured figure and the goal, as shown ("1.08x", "<= 1.2x BM_RawBox2D/500").
    std::string value;
    std::string goal;
    Status status = Status::NoData;
    /// Why there is no figure, when there is none; else a remark on the verdict.
    std::string note;
};

/// One verdict per benchmark the goal matches; a single NoData verdict when it
/// matches none (or what it needs was not measured).
std::vector<Verdict> Judge(const Goal& goal, const std::vector<BenchResult>& results);

/// The time a goal judges a result by, ns (see Goal).
double JudgedNs(const BenchResult& r);

/// `ns` in a readable unit ("812 ns", "3.42 ms").
std::string FormatNs(double ns);

}  // namespace benchtable
