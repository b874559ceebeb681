// Writing the data directory's files: atomic replacement whatever sits at the temporary
// name, and unreadable files kept aside under the first free number.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/store/SafeFile.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::FileFault;
using engine::SafeFile;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing file and an empty one look the same here.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An ordinary write that follows links and closes at the end of the statement. It sets up the
// files that SafeFile then has to deal with.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class SafeFileTest : public ::testing::Test {
protected:
    // The target that most tests write, copy or move; its temporary and aside names derive from
    // this path.
    fs::path File() const { return dir.Path() / "config.json"; }
    testing_support::TempDir dir;
};

TEST_F(SafeFileTest, AWriteReplacesTheFileAndNeverFollowsWhatSitsAtTheTemporaryName) {
    const fs::path elsewhere = dir.Path() / "elsewhere.txt";
    WriteFile(elsewhere, "untouched");
    // A write that simply opened the temporary name would go through this link and overwrite
    // elsewhere.txt.
    fs::create_symlink(elsewhere, SafeFile::TemporaryFor(File()));
    EXPECT_EQ(SafeFile::Write(File(), "first"), std::nullopt);
    EXPECT_EQ(ReadFile(elsewhere), "untouched");

    // If this leftover were reused without being emptied, its tail would remain behind the shorter
    // new content.
    WriteFile(SafeFile::TemporaryFor(File()), "left by a crash, and longer than the new content");
    const SafeFile::Copied copied = SafeFile::Copy(File(), dir.Path() / "config.json.bak");
    EXPECT_EQ(copied.fault, std::nullopt);
    // "first" has five bytes.
    EXPECT_EQ(copied.bytes, 5u);
    EXPECT_EQ(SafeFile::Write(File(), "second\n"), std::nullopt);
    EXPECT_EQ(ReadFile(File()), "second\n");
    EXPECT_EQ(ReadFile(dir.Path() / "config.json.bak"), "first");
    // symlink_status looks at the name itself, so even a link to nothing would count as still
    // there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(SafeFile::TemporaryFor(File()))));
}

TEST_F(SafeFileTest, AWriteThatCannotStartNamesTheStepAndLeavesTheTargetAlone) {
    WriteFile(File(), "old");
    // Something that cannot be removed sits where the temporary file goes.
    fs::create_directories(SafeFile::TemporaryFor(File()) / "inside");
    // The temporary name holds a folder with something in it, which a plain file removal cannot
    // clear. The write stops at that step, before the target is touched.
    const std::optional<FileFault> blocked = SafeFile::Write(File(), "new");
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->step, FileFault::Step::RemoveStale);
    // The bracket holds the system's reason, here what Linux gives for unlinking a directory.
    EXPECT_EQ(SafeFile::Describe(*blocked), File().string() + ": cannot remove the old temporary file " +
                                                SafeFile::TemporaryFor(File()).string() + " (Is a directory)");
    EXPECT_EQ(ReadFile(File()), "old");

    const fs::path nowhere = dir.Path() / "no" / "such" / "folder.json";
    // Write does not create missing parent folders; the failure names the temporary file because
    // that is created first.
    const std::optional<FileFault> missing = SafeFile::Write(nowhere, "x");
    ASSERT_TRUE(missing);
    EXPECT_EQ(SafeFile::Describe(*missing), nowhere.string() + ": cannot create " +
                                                SafeFile::TemporaryFor(nowhere).string() +
                                                " (No such file or directory)");

    const fs::path fifo = dir.Path() / "fifo";
    // Opening a FIFO for reading blocks until a writer appears, so the copy has to refuse it by
    // its type.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const SafeFile::Copied refused = SafeFile::Copy(fifo, File());
    ASSERT_TRUE(refused.fault);
    EXPECT_EQ(SafeFile::Describe(*refused.fault), fifo.string() + ": not a regular file (a FIFO)");
    EXPECT_EQ(ReadFile(File()), "old");
}

TEST_F(SafeFileTest, AFileGoesAsideWithItsCompanionsUnderTheFirstNumberFreeForAll) {
    WriteFile(File(), "bad");
    WriteFile(File().string() + "-wal", "its log");
    // Number 1 is taken by an earlier copy's companion alone.
    WriteFile(SafeFile::AsideName(File(), 1).string() + "-shm", "earlier");
    const SafeFile::Aside aside = SafeFile::MoveAside(File(), {"-wal", "-shm"});
    ASSERT_TRUE(aside.Ok());
    // The main name with number 1 is free, but one number must fit the file and both companions,
    // so the whole group gets 2 and stays recognisable as one set.
    EXPECT_EQ(aside.path, SafeFile::AsideName(File(), 2));
    EXPECT_EQ(ReadFile(aside.path), "bad");
    EXPECT_EQ(ReadFile(aside.path.string() + "-wal"), "its log");
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
    EXPECT_EQ(ReadFile(SafeFile::AsideName(File(), 1).string() + "-shm"), "earlier");
}

TEST_F(SafeFileTest, ACopyAsideKeepsTheHeadOfTheFileAndStopsWhenEveryNumberIsTaken) {
    WriteFile(File(), "0123456789");
    const SafeFile::Aside head = SafeFile::CopyAside(File(), 4);
    ASSERT_TRUE(head.Ok());
    // The limit of 4 cuts the copy to "0123", while the source keeps all ten bytes.
    EXPECT_EQ(head.bytes, 4u);
    EXPECT_EQ(ReadFile(head.path), "0123");
    EXPECT_EQ(ReadFile(File()), "0123456789");

    // Starts at 2 because the copy above already took number 1. Afterwards every number up to the
    // limit is in use.
    for (int n = 2; n <= SafeFile::kMaxAsideCopies; ++n) WriteFile(SafeFile::AsideName(File(), n), "");
    EXPECT_TRUE(SafeFile::CopyAside(File(), 4).Full());
    // With no number left, the file stays where it is rather than replacing an older copy.
    EXPECT_TRUE(SafeFile::MoveAside(File()).Full());
    EXPECT_EQ(ReadFile(File()), "0123456789");
}

}  // namespace
