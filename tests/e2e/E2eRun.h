#pragma once

// Runs the emberleap executable headless for the end-to-end tests and reads back its
// JSON summary.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/fixtures/TestPaths.h"

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    nlohmann::json summary;
};

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the game on `dataDir` with `args` (after --headless --data-dir --summary).
inline GameRun RunGame(const std::filesystem::path& dataDir, const std::string& args) {
    const std::filesystem::path errFile = dataDir / "stderr.txt";
    std::string cmd = (testing_support::BinDir() / "emberleap").string() + " --headless --summary --data-dir " +
                      dataDir.string() + " " + args + " 2>" + errFile.string();
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadText(errFile);
    r.summary = nlohmann::json::parse(r.out, nullptr, false);
    return r;
}

/// Writes an input script into `dir` and returns its path.
inline std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::string& name,
                                         const std::string& lines) {
    std::filesystem::path file = dir / name;
    std::ofstream(file) << lines;
    return file;
}

}  // namespace e2e
