// The save files' atomic writer: what it does with whatever sits at its temporary name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "game/persistence/AtomicFile.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using game::AtomicFile;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AtomicFile, AStaleTemporaryIsReplacedAndALinkThereIsNeverWrittenThrough) {
    testing_support::TempDir dir;
    const fs::path save = dir.Path() / "data.game";
    const fs::path elsewhere = dir.Path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "not yours";
    fs::create_symlink(elsewhere, AtomicFile::TemporaryFor(save));
    AtomicFile::Write(save, "record 1");
    EXPECT_EQ(Read(save), "record 1");
    EXPECT_EQ(Read(elsewhere), "not yours");
    EXPECT_FALSE(fs::exists(fs::symlink_status(AtomicFile::TemporaryFor(save))));

    std::ofstream(AtomicFile::TemporaryFor(save)) << "left by a crash, and longer than the new record";
    AtomicFile::Copy(save, dir.Path() / "data.game.bak");
    AtomicFile::Write(save, "record 2");
    EXPECT_EQ(Read(save), "record 2");
    EXPECT_EQ(Read(dir.Path() / "data.game.bak"), "record 1");
}

}  // namespace
