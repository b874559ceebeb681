// The save files' reads and writes: each failure reaches the save-file handler as the
// error it reports, naming the file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/store/SafeFile.h"
#include "game/persistence/AtomicFile.h"
#include "game/persistence/SaveFileError.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using game::AtomicFile;

// What `call` threw: "<type>|<what()>".
std::string Thrown(const std::function<void()>& call) {
    // A normal return gives "nothing", which matches no expected text in the table. An exception
    // of another type is not caught here, so the test framework reports it as a failure.
    try {
        call();
    } catch (const game::SaveFileError& error) {
        return std::string("SaveFileError|") + error.what();
    } catch (const fs::filesystem_error& error) {
        return std::string("filesystem_error|") + error.what();
    }
    return "nothing";
}

TEST(AtomicFile, EveryFailureIsThrownNamingTheFile) {
    testing_support::TempDir dir;
    const fs::path save = dir.Path() / "data.game";
    const fs::path fifo = dir.Path() / "fifo";
    // The FIFO stands for a path that exists without being a regular file. Opening one for reading
    // normally blocks until a writer comes, so code that did not look at the type first could hang
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The unnamed stream closes at the end of this statement, so all ten bytes are on disk before
    // the first read.
    std::ofstream(save) << "0123456789";
    const fs::path nowhere = dir.Path() / "none" / "data.game";
    // Writes go through this neighbouring file, so the failed write and the failed commit name it
    // and not only the target.
    const fs::path temporary = engine::SafeFile::TemporaryFor(nowhere);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string thrown;
    };
    // The limit of 9 is one byte below the ten-byte save, the closest size that must fail.
    const Case cases[] = {
        {"a read past the bound", [&] { AtomicFile::Read(save, 9); },
         "SaveFileError|file is larger than the limit of 9 bytes: " + save.string()},
        {"a read of a FIFO", [&] { AtomicFile::Read(fifo, 9); },
         "SaveFileError|not a regular file (a FIFO): " + fifo.string()},
        {"a missing file", [&] { AtomicFile::Read(nowhere, 9); },
         "filesystem_error|filesystem error: cannot open file: No such file or directory [" + nowhere.string() + "]"},
        {"a write into a missing folder", [&] { AtomicFile::Write(nowhere, "x"); },
         "filesystem_error|filesystem error: cannot create file: No such file or directory [" + temporary.string() +
             "]"},
        {"a copy of a FIFO", [&] { AtomicFile::Copy(fifo, save); },
         "SaveFileError|not a regular file (a FIFO): " + fifo.string()},
        {"a commit of nothing", [&] { AtomicFile::Commit(temporary, nowhere); },
         "filesystem_error|filesystem error: cannot rename file: No such file or directory [" + temporary.string() +
             "] [" + nowhere.string() + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Thrown(c.call), c.thrown);
    }
    // Reading ten bytes with a limit of 10 shows that the bound is inclusive. It also shows that
    // the refused copy onto this path left the old content in place.
    EXPECT_EQ(AtomicFile::Read(save, 10), "0123456789") << "nothing failed wrote over the save";
}

}  // namespace
