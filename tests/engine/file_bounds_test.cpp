// What the engine reads from files a player or modder can put anything into: only
// regular files, never blocking; bounded nesting; picture sizes judged before decoding;
// gamepad mapping lines; and a log that folds repeats and never outgrows its bound.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/assets/ImageHeader.h"
#include "engine/core/LineFolder.h"
#include "engine/core/Log.h"
#include "engine/core/LogFileSink.h"
#include "engine/input/PadMappingFile.h"
#include "engine/scene/BoundedJson.h"
#include "engine/store/RegularFile.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Json = nlohmann::json;

// Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RegularFileTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    testing_support::TempDir dir;
    const fs::path fifo = dir.Path() / "fifo";
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
    // a reader that blocks would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path socket = dir.Path() / "socket";
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds. The zeroed struct then supplies the
    // ending NUL, which copy() does not write.
    socket.string().copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the directory; nothing needs to listen on it.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const fs::path link = dir.Path() / "link-to-fifo";
    fs::create_symlink(fifo, link);
    std::ofstream(dir.Path() / "plain") << "text";
    struct Case {
        const char* name;
        fs::path path;
        const char* problem;
    };
    // The link is judged by what it points to. /dev/zero would never reach an end, and "text" is
    // one byte over the bound of 3. Each problem is matched as part of the message, so the socket
    // case leaves the detail open.
    const Case cases[] = {
        {"a FIFO without a writer", fifo, "not a regular file (a FIFO)"},
        {"a link to a FIFO", link, "not a regular file (a FIFO)"},
        {"a character device", "/dev/zero", "not a regular file (a character device)"},
        {"a directory", dir.Path(), "not a regular file (a directory)"},
        {"a socket", socket, "not a regular file"},
        {"a missing file", dir.Path() / "none", "cannot open (No such file or directory)"},
        {"a file past the bound", dir.Path() / "plain", "larger than 3 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RegularFile::Content content = engine::RegularFile::Read(c.path, 3);
        EXPECT_FALSE(content.Ok());
        EXPECT_NE(content.problem.find(c.problem), std::string::npos) << content.problem;
        // The flag separates a path that does not exist from one that exists but is refused.
        EXPECT_EQ(content.missing, std::string(c.name) == "a missing file");
    }
    // The bound is inclusive: four bytes pass with a limit of 4.
    EXPECT_EQ(engine::RegularFile::Read(dir.Path() / "plain", 4).bytes, std::optional<std::string>("text"));
    // Appending: a FIFO is refused with or without a reader, a new file is made.
    EXPECT_FALSE(engine::RegularFile::OpenForAppend(fifo).Ok());
    // Opening the read end with O_NONBLOCK returns at once without a writer. With a reader
    // present, opening the FIFO for writing can succeed, so the refusal has to come from the
    // file's type.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(engine::RegularFile::OpenForAppend(fifo).problem, "not a regular file (a FIFO)");
    ::close(reader);
    EXPECT_TRUE(engine::RegularFile::OpenForAppend(dir.Path() / "new.log").Ok());
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "new.log"));
    ::close(s);
}

TEST(BoundedJsonTest, DeepValuesAreLeftOutWhereTheyStandAndNamed) {
    struct Case {
        const char* name;
        std::string text;
        int maxDepth;
        Json kept;
        std::vector<std::string> cut;
    };
    // A parser that calls itself for each level could run out of stack on 100,000 of them.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Each array or object counts as one level. With a bound of 3, the object is level 1 and b's
    // two outer arrays are 2 and 3, so the innermost array is dropped and [[]] remains. The cut
    // list names the top-level member or element that lost something, once, however much was
    // removed below it. With a bound of 0 nothing can be kept and the value is null.
    const Case cases[] = {
        {"within the bound", R"({"a": [1, {"b": 2}]})", 3, Json::parse(R"({"a": [1, {"b": 2}]})"), {}},
        {"one member too deep", R"({"a": 1, "b": [[[]]], "c": 3})", 3, Json::parse(R"({"a": 1, "b": [[]], "c": 3})"),
         {"b"}},
        {"a very deep member", R"({"a": 1, "b": )" + deep + R"(, "c": 3})", 4,
         Json::parse(R"({"a": 1, "b": [[[]]], "c": 3})"), {"b"}},
        {"array elements", "[1, [[2]], [3], [[4]]]", 2, Json::parse("[1, [], [3], []]"), {"[1]", "[3]"}},
        {"the whole document", deep, 0, Json(), {"(the whole document)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::BoundedJson::Result r = engine::BoundedJson::Parse(c.text, c.maxDepth);
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.value, c.kept);
        EXPECT_EQ(r.cut, c.cut);
    }
    // Never closed, so this is a syntax error and not a cut, even though the text breaks off far
    // below the bound of 8.
    const engine::BoundedJson::Result broken = engine::BoundedJson::Parse(std::string(5000, '[') + "1,", 8);
    EXPECT_FALSE(broken.Ok());
    EXPECT_TRUE(broken.value.is_discarded());
    // The deepest path is outer array, object, array, array, which makes 4. A plain number has
    // depth 0.
    EXPECT_EQ(engine::BoundedJson::Depth(Json::parse("[[1], {\"a\": [[]]}]"), 10), 4);
    EXPECT_EQ(engine::BoundedJson::Depth(Json(5), 10), 0);
    // The value is 50 levels deep, but counting stops one past the limit of 10, which is enough to
    // tell that it was exceeded.
    EXPECT_EQ(engine::BoundedJson::Depth(engine::BoundedJson::Parse(deep, 50).value, 10), 11) << "counted no further";
}

TEST(ImageHeaderTest, ThePictureSizeIsJudgedFromTheHeader) {
    // Builds just the first 33 bytes of a PNG: signature, chunk length 13, chunk name, width,
    // height, then nine zero bytes for the other header fields and the checksum. No picture data
    // follows, so a check that had to decode would fail on every case. The lengths passed to the
    // string constructors keep the embedded zero bytes.
    auto png = [](std::uint32_t w, std::uint32_t h) {
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        // PNG stores numbers with the highest byte first: 1992 becomes 00 00 07 C8.
        for (std::uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
        return bytes + std::string(9, '\0');
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // empty: accepted
    };
    // Two bounds apply separately: 8192 per side and 16777216 pixels in all. 4096 x 4096 hits the
    // second exactly and passes, while 8192 x 4097 is within the side bound but has 33562624
    // pixels. The width 0xFFFFFFFF must be read as unsigned, not as -1. Cutting at 20 bytes ends
    // the data right after the width, and offset 12 is where the chunk name starts.
    const Case cases[] = {
        {"a sprite sheet", png(1992, 3152), ""},
        {"at the pixel bound", png(4096, 4096), ""},
        {"a long strip at the side bound", png(8192, 64), ""},
        {"30000 square", png(30000, 30000), "30000x30000 pixels, wider or taller than 8192 pixels"},
        {"16000 square", png(16000, 16000), "wider or taller than 8192"},
        {"too many pixels", png(8192, 4097), "more than 16777216 pixels"},
        {"no width", png(0, 10), "an empty picture"},
        {"the largest number", png(0xFFFFFFFFu, 1), "4294967295x1 pixels"},
        {"cut short", png(10, 10).substr(0, 20), "not a PNG file"},
        {"another format", "GIF89a" + std::string(30, '\0'), "not a PNG file"},
        {"no header chunk", png(10, 10).replace(12, 4, "tEXt"), "without its header chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ImageHeader header;
        const std::string problem = engine::ImageHeader::Check(c.bytes, header);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(PadMappingFileTest, OnlyThisPlatformsMappingLinesAreHandedToSdl) {
    const std::string mine = "03000000aaaa0000bbbb000000000000,Pad,a:b0,platform:Linux,";
    // Only two lines come through: the first, without its carriage return, and the one with
    // "linux", since case is ignored in the platform name. Lines for another platform or none, the
    // one holding a NUL and the last one, which ends without a comma or newline, are left out. The
    // NUL is added as a char because a literal would end there.
    const std::string text = "# comment\r\n" + mine + "\r\n" + "03000000aaaa0000bbbb000000000001,Win,a:b0,platform:Windows,\n" +
                             "03000000aaaa0000bbbb000000000002,None,a:b0,\n" + "\n" +
                             "03000000aaaa0000bbbb000000000003,Case,a:b0,platform:linux,\n" +
                             "03000000aaaa0000bbbb000000000004,Long," + std::string(5000, 'x') + ",platform:Linux,\n" +
                             "03000000aaaa0000bbbb000000000005,N" + '\0' + "ul,platform:Linux,\n" +
                             "03000000aaaa0000bbbb000000000006,Unended,platform:Linux";
    const engine::PadMappingFile::Lines lines = engine::PadMappingFile::Split(text, "Linux");
    EXPECT_EQ(lines.mappings,
              (std::vector<std::string>{mine, "03000000aaaa0000bbbb000000000003,Case,a:b0,platform:linux,"}));
    // The overlong line is dropped but counted.
    EXPECT_EQ(lines.tooLong, 1u);
}

TEST(LineFolderTest, RepeatsWithinTheWindowBecomeOneCount) {
    using engine::LineFolder;
    struct Case {
        const char* name;
        std::vector<std::string> in;
        std::vector<std::string> out;  // after a flush
    };
    // The first occurrence passes straight through and only later ones are counted, so three times
    // "a" gives the line and a count of 2. A new line pushes the pending count out ahead of
    // itself, which keeps the order. Two alternating lines are each folded under their own count.
    const Case cases[] = {
        {"different lines", {"a", "b", "c"}, {"a", "b", "c"}},
        {"one line repeated", {"a", "a", "a", "b"}, {"a", LineFolder::Repeated("a", 2), "b"}},
        {"two lines a frame", {"x", "y", "x", "y", "x", "y"},
         {"x", "y", LineFolder::Repeated("x", 2), LineFolder::Repeated("y", 2)}},
        {"a count at the end", {"a", "a"}, {"a", LineFolder::Repeated("a", 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineFolder folder;
        std::vector<LineFolder::Line> out;
        for (const std::string& line : c.in) folder.Take(LogLevel::Info, line, out);
        // Counts still held at the end appear only through this call.
        folder.Flush(out);
        std::vector<std::string> texts;
        for (const auto& line : out) texts.push_back(line.text);
        EXPECT_EQ(texts, c.out);
    }
    EXPECT_EQ(LineFolder::Repeated("Loading Ad: Rewarded_Android", 1500),
              "Loading Ad: Rewarded_Android \u2026 repeated 1500 times");
    // A line that repeats without end is still counted out regularly.
    LineFolder folder;
    std::vector<LineFolder::Line> out;
    // Runs 3 * kMaxHeld + 1 times: the first line is passed on, then each full kMaxHeld repeats
    // give one count. That makes four lines without a flush.
    for (std::size_t i = 0; i <= 3 * LineFolder::kMaxHeld; ++i) folder.Take(LogLevel::Warning, "w", out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[3].text, LineFolder::Repeated("w", LineFolder::kMaxHeld));
    // The level is part of the line.
    out.clear();
    // Same text as the held warning, but as an error it comes out as a line of its own.
    folder.Take(LogLevel::Error, "w", out);
    EXPECT_EQ(out.back().text, "w");
}

TEST(LogFileTest, RepeatedLinesAreFoldedAndTheFileRotatesAtItsBound) {
    testing_support::TempDir dir;
    const fs::path file = dir.Path() / "emberleap.log";
    const std::string line(200, 'l');
    {
        // The scope ends the log before the file is read, so counts still pending have been
        // written by then.
        engine::Log log(true);
        log.SetCapture(true);
        log.AddFile(file);
        for (int frame = 0; frame < 1500; ++frame) {
            log.Info("Loading Ad: Rewarded_Android");
            log.Info("Ad Loaded: Rewarded_Android");
        }
        // Folding affects what is written, not what is counted: the file gets one line and
        // "repeated 1499 times", while the count stays 1500.
        EXPECT_EQ(log.CountOf(LogLevel::Info, "Loading Ad: Rewarded_Android"), 1500u) << "every line is counted";
        log.Info("Game resumed");
    }
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("Loading Ad: Rewarded_Android \u2026 repeated 1499 times"), std::string::npos) << text;
    EXPECT_NE(text.find("Ad Loaded: Rewarded_Android \u2026 repeated 1499 times"), std::string::npos) << text;
    EXPECT_LT(text.size(), 1000u) << text;

    // Different lines: the file is rotated to one ".1" and neither outgrows the bound.
    {
        engine::Log log(true);
        log.AddFile(file);
        // The number in front makes each line different, so none is folded. At over 200 bytes each
        // they exceed three times the bound, which forces several rotations.
        for (std::uint64_t i = 0; i < 3 * engine::LogFileSink::kMaxBytes / line.size(); ++i)
            log.Info(std::to_string(i) + line);
        log.Info("the last line");
    }
    const fs::path rotated = engine::LogFileSink::Rotated(file);
    ASSERT_TRUE(fs::exists(rotated));
    EXPECT_LE(fs::file_size(file), engine::LogFileSink::kMaxBytes);
    EXPECT_LE(fs::file_size(rotated), engine::LogFileSink::kMaxBytes);
    // Rotation must wait until the file is nearly full: the older file ends less than two lines
    // short of the bound.
    EXPECT_GT(fs::file_size(rotated), engine::LogFileSink::kMaxBytes - 2 * line.size());
    EXPECT_NE(ReadFile(file).find("the last line"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.is_regular_file() ? 1 : 0;
    // Only the current file and one rotated file remain after several rotations, so each rotation
    // replaces the one before.
    EXPECT_EQ(files, 2u);
}

}  // namespace
