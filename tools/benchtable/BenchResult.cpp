/*
 * Turns Google Benchmark JSON reports into BenchResult records and condenses repeated runs into
 * medians. ReadResults repairs non-finite numbers, parses the text, strips run options from the
 * names and converts times to nanoseconds, appending to the caller's list so that several files
 * can be gathered. MergeRepetitions then groups that list by name and file; it is the step that
 * fills in fastestNs and the repetition count. Failed benchmarks travel along as records with an
 * error text instead of being dropped.
 */
#include "tools/benchtable/BenchResult.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace benchtable {

namespace {

// Nanoseconds in one of Google Benchmark's time units.
bool UnitNs(const std::string& unit, double& ns) {
    // An unknown unit returns false and leaves ns untouched; ReadResults then records an error for
    // that benchmark.
    if (unit == "ns") ns = 1.0;
    else if (unit == "us") ns = 1e3;
    else if (unit == "ms") ns = 1e6;
    else if (unit == "s") ns = 1e9;
    else return false;
    return true;
}

bool IsRunOption(const std::string& segment) {
    if (segment == "manual_time" || segment == "real_time" || segment == "process_time") return true;
    // These options carry a value, so only the start is compared: "min_time:2.000" matches, a bare
    // "threads" does not.
    for (const char* prefix : {"min_time:", "min_warmup_time:", "iterations:", "repeats:", "threads:"})
        if (segment.rfind(prefix, 0) == 0) return true;
    return false;
}

// Google Benchmark writes NaN and Infinity for undefined figures (the spread of a
// counter that is 0 in every repetition), which JSON has no words for: they read as
// null here. Text inside strings is left alone.
std::string NonFiniteAsNull(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escaped character is copied together with its backslash, so \" does not end the
            // string and a NaN after it stays text.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        bool replaced = false;
        // The signed spellings are needed in their own right: matching only "inf" in "-inf" would
        // leave "-null", which is not JSON.
        for (const char* word : {"-Infinity", "Infinity", "NaN", "-nan", "nan", "-inf", "inf"}) {
            const std::size_t n = std::char_traits<char>::length(word);
            if (text.compare(i, n, word) == 0) {
                out += "null";
                // The loop's own ++i takes the last step, so "NaN" advances by 2 here.
                i += n - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += c;
    }
    return out;
}

// Sorts its own copy. An even count averages the middle pair, so {9, 1, 4, 2} gives 3; an empty
// list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 == 1 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
}

}  // namespace

std::vector<BenchResult> MergeRepetitions(const std::vector<BenchResult>& results) {
    std::vector<BenchResult> merged;
    // Runs parallel to merged: groups[i] points at the inputs behind merged[i]. The pointers hold
    // because results is not changed here.
    std::vector<std::vector<const BenchResult*>> groups;
    for (const BenchResult& r : results) {
        std::size_t i = 0;
        while (i < merged.size() && (merged[i].name != r.name || merged[i].file != r.file)) ++i;
        if (i == merged.size()) {
            merged.push_back(r);
            groups.emplace_back();
        }
        groups[i].push_back(&r);
    }
    for (std::size_t i = 0; i < merged.size(); ++i) {
        BenchResult& m = merged[i];
        std::vector<double> real, cpu, judged;
        std::map<std::string, std::vector<double>> counters;
        for (const BenchResult* r : groups[i]) {
            if (!r->error.empty()) {
                // A failed repetition adds no times or counters, and the last error text wins. If
                // all repetitions failed, the times come out as 0.
                m.error = r->error;
                continue;
            }
            real.push_back(r->realNs);
            cpu.push_back(r->cpuNs);
            // The wall time counts for manually timed benchmarks, the CPU time for others.
            judged.push_back(r->manualTime ? r->realNs : r->cpuNs);
            for (const auto& [key, value] : r->counters) counters[key].push_back(value);
        }
        // Counts failed repetitions too, so it can exceed the number of values behind the medians.
        m.repetitions = static_cast<int>(groups[i].size());
        m.realNs = Median(real);
        m.cpuNs = Median(cpu);
        m.fastestNs = judged.empty() ? 0.0 : *std::min_element(judged.begin(), judged.end());
        // The copy still holds the first repetition's counters. Each median covers only the
        // repetitions that reported that counter.
        m.counters.clear();
        for (const auto& [key, values] : counters) m.counters[key] = Median(values);
    }
    return merged;
}

std::string BaseName(const std::string& name) {
    std::string base;
    std::size_t start = 0;
    // The <= lets a trailing slash yield one last empty segment; start then passes size() and the
    // loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string segment = name.substr(start, end - start);
        // The first segment is kept even if it looks like an option, so
        // "BM_Fill/64/min_time:2.000" becomes "BM_Fill/64".
        if (base.empty() || !IsRunOption(segment)) base += (base.empty() ? "" : "/") + segment;
        start = end + 1;
    }
    return base;
}

bool ReadResults(const std::filesystem::path& file, std::vector<BenchResult>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With exceptions turned off, a syntax error gives a discarded value, tested next. The returns
    // of false all come before the first push_back, so out is unchanged then.
    const nlohmann::json doc = nlohmann::json::parse(NonFiniteAsNull(text), nullptr, false);
    if (doc.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("benchmarks") || !doc["benchmarks"].is_array()) {
        error = file.string() + ": no \"benchmarks\" list (not a Google Benchmark JSON report)";
        return false;
    }
    for (const nlohmann::json& b : doc["benchmarks"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) continue;
        // Skips aggregate rows such as mean or stddev; an entry without run_type counts as a
        // single run.
        if (b.value("run_type", std::string("iteration")) != "iteration") continue;
        BenchResult r;
        const std::string fullName = b["name"].get<std::string>();
        r.name = BaseName(fullName);
        // Taken from the full name, since BaseName has already removed this option from r.name.
        r.manualTime = fullName.find("/manual_time") != std::string::npos;
        r.file = file;
        if (b.value("error_occurred", false)) {
            r.error = b.value("error_message", std::string("failed"));
            out.push_back(std::move(r));
            continue;
        }
        double ns = 0.0;
        if (!UnitNs(b.value("time_unit", std::string("ns")), ns) || !b.contains("real_time") ||
            !b["real_time"].is_number() || !b.contains("cpu_time") || !b["cpu_time"].is_number()) {
            r.error = "no readable times in " + file.string();
            out.push_back(std::move(r));
            continue;
        }
        // A real_time of 2.5 in "us" is stored as 2500.
        r.realNs = b["real_time"].get<double>() * ns;
        r.cpuNs = b["cpu_time"].get<double>() * ns;
        // Everything numeric that is not one of the report's own fields is a counter.
        static const char* const kOwnFields[] = {"family_index", "per_family_instance_index", "repetitions",
                                                 "repetition_index", "threads", "iterations", "real_time",
                                                 "cpu_time"};
        for (const auto& [key, value] : b.items()) {
            // A figure turned into null is not a number, so that counter is simply absent from the
            // result.
            if (!value.is_number()) continue;
            bool own = false;
            for (const char* f : kOwnFields) own = own || key == f;
            if (!own) r.counters[key] = value.get<double>();
        }
        out.push_back(std::move(r));
    }
    return true;
}

}  // namespace benchtable
