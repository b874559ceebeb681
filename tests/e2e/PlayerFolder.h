#pragma once

// A data directory holding a player's progress (settings store, a scrambled save with
// its backup, config.json) for the tests that run the game against hostile folders,
// and the helpers that tell afterwards whether anything of it was lost.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GlobalDbValue.h"
#include "tests/e2e/E2eRun.h"

namespace e2e {

// The player's progress before each run.
constexpr int kCoins = 777;
constexpr int kLives = 6;
constexpr int kLevelIndex = 1;
constexpr int kDeaths = 5;

/// The files of one data directory.
struct PlayerFolder {
    std::filesystem::path data;
    std::filesystem::path settings;
    std::filesystem::path save;
    std::filesystem::path backup;
    std::filesystem::path config;
    std::filesystem::path log;
};

inline PlayerFolder PlayerFolderIn(const std::filesystem::path& data) {
    return {data, data / "settings.db", data / "profile1/data.game", data / "profile1/data.game.bak",
            data / "config.json", data / "emberleap.log"};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

/// Fills the folder with the progress above, as the game itself writes it.
inline void WriteProgress(const PlayerFolder& p) {
    std::filesystem::create_directories(p.data);
    engine::Log log(true);
    {
        auto store = engine::SettingsStore::Open(p.settings, log);
        store->SetInt(game::GlobalDbValue::global_coin, kCoins);
        store->SetInt(game::GlobalDbValue::global_lives, kLives);
        store->SetInt(game::GlobalDbValue::global_currentlevelIndex, kLevelIndex);
        store->SetInt(game::GlobalDbValue::global_cutsceneDone, 1);
    }
    game::FileDataHandler handler(p.data, "data.game", true, log);
    game::GameData data;
    data.deathCount = kDeaths;
    data.Global_currentlevelIndex = kLevelIndex;
    data.Global_CutsceneDone = 1;
    ASSERT_TRUE(handler.Save(data, "profile1"));
    WriteFile(p.config, "{\"format\": 1, \"masterVolume\": 0.25}\n");
}

/// Every file of a folder tree with its bytes, to tell that nothing changed.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot Take(const std::filesystem::path& dir) {
    Snapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), dir).string()] = ReadText(entry.path());
    return files;
}

/// Every file that was there is unchanged; a file the run created holds nothing.
inline void ExpectUnchanged(const Snapshot& before, const Snapshot& after) {
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " changed or went missing";
    }
    for (const auto& [name, bytes] : after) {
        if (!before.count(name)) {
            EXPECT_TRUE(bytes.empty()) << name << " was written";
        }
    }
}

/// Makes a folder tree unwritable for whoever runs the game; `on` false undoes it.
inline void SetReadOnly(const std::filesystem::path& dir, bool on) {
    namespace fs = std::filesystem;
    const auto dirMode = on ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec
                            : fs::perms::all;
    const auto fileMode = on ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                             : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read;
    std::vector<fs::path> dirs{dir};
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_directory()) dirs.push_back(entry.path());
        else fs::permissions(entry.path(), fileMode);
    }
    for (const fs::path& d : dirs) fs::permissions(d, dirMode);
}

/// The problem lines in stderr: the log's warnings and errors, the log file's own
/// complaints, spdlog's reports of a failing sink and the executable's own messages.
/// Detail lines that follow a message (an exception's text) are part of it and not
/// counted.
inline std::vector<std::string> ProblemLines(const std::string& err) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(start, end - start);
        if (line.find("] [error] ") != std::string::npos || line.find("] [warning] ") != std::string::npos ||
            line.rfind("log: ", 0) == 0 || line.rfind("[*** LOG ERROR", 0) == 0 ||
            line.rfind("emberleap: ", 0) == 0) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace e2e
