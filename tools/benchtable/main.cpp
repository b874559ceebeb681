// benchtable FILE.json|DIR...
//
// Prints one table of the benchmark results in the Google Benchmark JSON files given
// (a folder stands for the *.json files in it): every benchmark with its wall and CPU
// time and, where the project sets a goal for it, the measured figure, the goal and
// whether it was met. Benchmarks are measurements, not tests: a missed goal is shown,
// not failed; only unreadable input makes the exit status non-zero.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/benchtable/BenchResult.h"
#include "tools/benchtable/Goal.h"

namespace fs = std::filesystem;
using benchtable::BenchResult;
using benchtable::Verdict;

namespace {

// One printed line, already turned into text; an empty string leaves its cell blank.
struct Row {
    std::string name, reps, wall, cpu, fastest, value, goal, result;
};

// Keeps the order of the arguments, which also decides whose machine is shown. A path that does
// not exist is added to `problems` and the rest are still collected.
std::vector<fs::path> InputFiles(int argc, char** argv, std::string& problems) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path p = argv[i];
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> inside;
            for (const auto& e : fs::directory_iterator(p, ec))
                if (e.path().extension() == ".json") inside.push_back(e.path());
            // Directory iteration has no set order; sorting keeps the table the same from run to
            // run.
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else if (fs::exists(p, ec)) {
            files.push_back(p);
        } else {
            problems += p.string() + ": no such file or folder\n";
        }
    }
    return files;
}

// The machine as the first report saw it: a loaded machine slows every figure.
std::string MachineLine(const fs::path& file) {
    std::ifstream in(file);
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
    // check below returns an empty line instead of the program ending.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("context") || !doc["context"].is_object()) return {};
    const nlohmann::json& c = doc["context"];
    std::string line = "machine: " + std::to_string(c.value("num_cpus", 0)) + " CPUs";
    if (c.contains("load_avg") && c["load_avg"].is_array() && !c["load_avg"].empty()) {
        line += ", load average";
        for (const auto& l : c["load_avg"])
            if (l.is_number()) {
                char buf[32];
                std::snprintf(buf, sizeof buf, " %.1f", l.get<double>());
                line += buf;
            }
    }
    return line + " (from " + file.filename().string() + ")";
}

const char* StatusText(Verdict::Status s) {
    switch (s) {
        case Verdict::Status::Met: return "met";
        case Verdict::Status::Missed: return "MISSED";
        case Verdict::Status::NoData: break;
    }
    return "no figure";
}

// Works in two passes: the first finds the widest text of each column, header included, and the
// second prints with those widths.
void Print(const std::vector<Row>& rows) {
    constexpr int kColumns = 8;
    const Row header{"benchmark", "reps", "wall", "CPU", "fastest", "value", "goal", "result"};
    // The order here must match the header and `left`, as all three are read by the same column
    // index. The pointers lead into the row, so it must outlive their use.
    auto cells = [](const Row& r) {
        return std::vector<const std::string*>{&r.name,    &r.reps,  &r.wall, &r.cpu,
                                               &r.fastest, &r.value, &r.goal, &r.result};
    };
    std::size_t w[kColumns] = {};
    auto widen = [&](const Row& r) {
        const auto c = cells(r);
        for (int i = 0; i < kColumns; ++i) w[i] = std::max(w[i], c[static_cast<std::size_t>(i)]->size());
    };
    widen(header);
    for (const Row& r : rows) widen(r);
    // Names, goals and results read left-aligned, figures right-aligned.
    const bool left[kColumns] = {true, false, false, false, false, false, true, true};
    auto line = [&](const Row& r) {
        const auto c = cells(r);
        std::string out;
        for (int i = 0; i < kColumns; ++i) {
            const std::string& text = *c[static_cast<std::size_t>(i)];
            // The subtraction is unsigned and relies on `widen` having seen this row; a wider text
            // would wrap round to a huge length.
            const std::string pad(w[i] - text.size(), ' ');
            // The last column is not padded, so lines carry no trailing spaces.
            out += left[i] ? text + (i + 1 < kColumns ? pad : "") : pad + text;
            if (i + 1 < kColumns) out += "  ";
        }
        std::printf("%s\n", out.c_str());
    };
    line(header);
    // Two spaces between neighbouring columns: 14 for eight columns, to which the widths are
    // added.
    std::size_t total = 2 * (kColumns - 1);
    for (std::size_t x : w) total += x;
    std::printf("%s\n", std::string(total, '-').c_str());
    for (const Row& r : rows) line(r);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchtable FILE.json|DIR...\n");
        return 2;
    }
    std::string problems;
    const std::vector<fs::path> files = InputFiles(argc, argv, problems);
    std::vector<BenchResult> results;
    for (const fs::path& f : files) {
        std::string error;
        // A file that fails is noted and the others still count; the note turns the exit status to
        // 1 at the end.
        if (!benchtable::ReadResults(f, results, error)) problems += error + "\n";
    }
    // Must come before the goals are judged: `byResult` below is indexed by position in the merged
    // list.
    results = benchtable::MergeRepetitions(results);

    // Each benchmark's verdicts, in the order of the goals; unmatched goals go last.
    std::vector<std::vector<Verdict>> byResult(results.size());
    std::vector<Verdict> unmeasured;
    int met = 0, missed = 0, noFigure = 0;
    for (const benchtable::Goal& goal : benchtable::ProjectGoals()) {
        for (Verdict& v : benchtable::Judge(goal, results)) {
            // Adds the comparison as 0 or 1, so each verdict raises exactly one of the three
            // counts.
            met += v.status == Verdict::Status::Met;
            missed += v.status == Verdict::Status::Missed;
            noFigure += v.status == Verdict::Status::NoData;
            bool placed = false;
            // Searches from the back because Judge judges the last run of a name, so the verdict
            // lands beside the figures it came from. Testing before the decrement lets the
            // unsigned index stop at 0 and copes with an empty list.
            for (std::size_t i = results.size(); i-- > 0 && !placed;)
                if (results[i].name == v.benchmark) {
                    byResult[i].push_back(v);
                    placed = true;
                }
            if (!placed) unmeasured.push_back(v);
        }
    }

    std::vector<Row> rows;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const BenchResult& r = results[i];
        Row row{r.name, std::to_string(r.repetitions), "", "", "", "", "", ""};
        // A failed benchmark keeps its time cells blank. If it has a goal, the result cell is
        // overwritten below, but the verdict's note brings the same error text back.
        if (r.error.empty()) {
            row.wall = benchtable::FormatNs(r.realNs);
            // For manual time the CPU figure is not what is judged, so a dash stands in its place.
            row.cpu = r.manualTime ? "-" : benchtable::FormatNs(r.cpuNs);
            row.fastest = benchtable::FormatNs(r.fastestNs);
        } else {
            row.result = "error: " + r.error;
        }
        if (byResult[i].empty()) rows.push_back(row);
        for (std::size_t k = 0; k < byResult[i].size(); ++k) {
            const Verdict& v = byResult[i][k];
            // Only the first verdict repeats the name and times; further goals of the same
            // benchmark get rows with just value, goal and result.
            Row withGoal = k == 0 ? row : Row{};
            withGoal.value = v.value;
            withGoal.goal = v.goal;
            withGoal.result = StatusText(v.status);
            // Without a figure the note replaces the status text, giving for example "no figure
            // for BM_RawBox2D/500"; otherwise it follows in brackets, as in "MISSED (the fastest
            // repetition meets it)".
            if (!v.note.empty())
                withGoal.result = v.status == Verdict::Status::NoData ? v.note : withGoal.result + " (" + v.note + ")";
            rows.push_back(withGoal);
        }
    }
    for (const Verdict& v : unmeasured) rows.push_back({v.benchmark, "", "", "", "", "", v.goal, v.note});

    std::printf("\n");
    if (!files.empty()) {
        const std::string machine = MachineLine(files.front());
        if (!machine.empty()) std::printf("%s\n", machine.c_str());
    }
    std::printf(
        "times are medians of the repetitions; goals are judged on the median CPU time, or on wall time where a\n"
        "benchmark times a child process; \"fastest\" is the quickest repetition by that same time\n\n");
    Print(rows);
    std::printf("\ngoals: %d met, %d missed, %d without a figure\n", met, missed, noFigure);
    // Comes after the table, so whatever could be read is still shown. Status 1 means an input
    // problem, while 2 is kept for a call without arguments.
    if (!problems.empty()) {
        std::fprintf(stderr, "benchtable: %s", problems.c_str());
        return 1;
    }
    return 0;
}
