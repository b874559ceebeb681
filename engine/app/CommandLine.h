#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The options of the emberleap executable.
struct CommandLine {
    std::string scene;                 // empty: the first scene of the build list
    std::filesystem::path dataDir;     // empty: the default data directory
    std::filesystem::path assetsDir;   // empty: the built-in asset folders
    bool fullscreen = false;
    bool mute = false;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::uint64_t frames = 0;          // headless: frames to run (0 = until the script ends)
    std::filesystem::path inputScript;
    std::filesystem::path screenshot;
    std::filesystem::path trace;       // headless: one JSON line per game frame
    std::optional<double> refreshRate; // headless: a simulated display at this rate, Hz (20..500)
    std::optional<double> gameSpeed;   // the assist game speed of this run only (0.5..1)
    bool summary = false;
    bool watch = false;                // reload the scene when its files change (and on F5)
    std::filesystem::path record;      // write every input of the run to FILE as a script
    std::filesystem::path replay;      // play a recording: its scene, seed and input
    bool help = false;
    bool version = false;

    /// Parses argv; on a bad option returns nullopt with a one-line `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The --help text.
    static std::string Usage();
};

}  // namespace engine
