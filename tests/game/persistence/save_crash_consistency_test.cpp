#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/persistence/FileDataHandler.h"
#include "tests/game/persistence/persistence_test_support.h"

namespace {

using game::FileDataHandler;
using game::GameData;
using Clock = std::chrono::steady_clock;

GameData Alternative(int which) {
    GameData data;
    data.deathCount = which;
    data.lastUpdated = which;
    data.playerPosition = {static_cast<float>(which) * 1.5f, -2.0f};
    for (int i = 0; i < 400; ++i) {
        data.coinsCollected.Add("Level" + std::to_string(which) + "/Coin (" + std::to_string(i) + ")", (i + which) % 3 == 0);
    }
    data.coinLocation.Add("checkpoint" + std::to_string(which), true);
    return data;
}

bool IsOneOf(const GameData& data, const GameData& first, const GameData& second) {
    return data == first || data == second;
}

// Saves alternately in a loop until killed, reporting each finished save with one byte.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, GameData first, GameData second, int progress) {
    engine::Log log(true);
    FileDataHandler writer(dir, "save.game", true, log);
    GameData* records[2] = {&second, &first};
    for (unsigned i = 0;; ++i) {
        writer.Save(*records[i % 2], "p");
        if (::write(progress, "s", 1) != 1) ::_exit(1);
    }
}

// A writer killed at a random moment of its save loop must leave the save file and the
// backup each holding one complete record. The kill comes after a random number of
// finished saves plus a random part of the time one save took, so it lands anywhere
// inside a save however fast this build is.
TEST(SaveCrashConsistencyTest, SaveKilledAtAnyMomentLeavesCompleteFiles) {
    game::testing::TempDir dir;
    const GameData first = Alternative(1);
    const GameData second = Alternative(2);
    {
        engine::Log log(true);
        FileDataHandler handler(dir.Path(), "save.game", true, log);
        GameData initial = first;
        ASSERT_TRUE(handler.Save(initial, "p"));
    }

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> finishedSaves(1, 3);
    std::uniform_real_distribution<double> partOfASave(0.0, 1.2);
    for (int round = 0; round < 50; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(progress[0]);
            SaveForever(dir.Path(), first, second, progress[1]);
        }
        ::close(progress[1]);
        const int waitFor = finishedSaves(random);
        auto previous = Clock::now();
        Clock::duration oneSave{};
        for (int i = 0; i < waitFor; ++i) {
            char report;
            ASSERT_EQ(::read(progress[0], &report, 1), 1) << "the writer died in round " << round;
            const auto now = Clock::now();
            oneSave = now - previous;
            previous = now;
        }
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(oneSave * partOfASave(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress[0]);

        engine::Log log(true);
        log.SetCapture(true);
        FileDataHandler saveReader(dir.Path(), "save.game", true, log);
        FileDataHandler backupReader(dir.Path(), "save.game.bak", true, log);
        const auto save = saveReader.Load("p", false);
        const auto backup = backupReader.Load("p", false);
        ASSERT_TRUE(save.has_value()) << "round " << round;
        ASSERT_TRUE(backup.has_value()) << "round " << round;
        EXPECT_TRUE(IsOneOf(*save, first, second)) << "round " << round;
        EXPECT_TRUE(IsOneOf(*backup, first, second)) << "round " << round;
        EXPECT_TRUE(log.Captured().empty()) << "round " << round << ": " << log.Captured().front().text;
    }
}

}  // namespace
