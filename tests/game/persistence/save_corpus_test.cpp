#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/SaveFileFormat.h"
#include "tests/game/persistence/persistence_test_support.h"

namespace {

namespace fs = std::filesystem;

// Inputs kept from fuzzing and hand-made oddities; every one must be read without a
// crash, whether it turns out to be a record or not.
TEST(SaveCorpusTest, EveryCorpusFilePassesTheReaderWithoutCrashing) {
    const fs::path corpus = fs::path(EMBERLEAP_TEST_DATA) / "fixtures" / "corpus" / "save";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    game::testing::TempDir dir;
    engine::Log log(true);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = game::testing::ReadBytes(entry.path());
        for (bool scramble : {false, true}) {
            const game::SaveFileFormat format(scramble, game::SaveScrambler());
            try {
                format.Decode(bytes, log);
            } catch (const std::exception&) {
                // Refusing the file is a correct outcome; only a crash is not.
            }
            game::FileDataHandler handler(dir.Path(), "save.game", scramble, log);
            game::testing::WriteBytes(dir.Path() / "p" / "save.game", bytes);
            game::testing::WriteBytes(dir.Path() / "p" / "save.game.bak", bytes);
            const auto data = handler.Load("p", true);
            if (data) {
                game::GameData copy = *data;
                EXPECT_TRUE(handler.Save(copy, "p")) << "a record that was read can be written again";
                EXPECT_EQ(handler.Load("p", false), *data);
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
