// Every kept input of every fuzz target (seeds, and the crashes fuzzing found) runs
// through the target's own entry function, built here without libFuzzer and with
// the suite's sanitizers when it has them: a crash or a broken promise there fails
// the suite before anyone fuzzes again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/AtlasFileInput.h"
#include "fuzz/BestTimesInput.h"
#include "fuzz/ConfigFileInput.h"
#include "fuzz/ImageHeaderInput.h"
#include "fuzz/InputScriptInput.h"
#include "fuzz/PadMappingInput.h"
#include "fuzz/ProjectFileInput.h"
#include "fuzz/SaveFileInput.h"
#include "fuzz/SceneFileInput.h"
#include "fuzz/TiledMapInput.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// One row ties a target's entry function to the folder of inputs it must get through. The replay
// test takes a row as its parameter, reads the files of that folder and passes each file's bytes
// to the function.
struct FuzzTarget {
    const char* name;
    // Relative to the source tree.
    const char* corpus;
    // This is the shape of libFuzzer's own entry point: the bytes, their count, and 0 as the
    // normal return value.
    int (*entry)(const std::uint8_t*, std::size_t);
};

// GoogleTest finds this by argument lookup and uses it to print the parameter; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

// Each name also becomes part of a test name, so it must be unique and made of letters, digits and
// underscores.
const FuzzTarget kTargets[] = {
    {"save_file_fuzz", "tests/fixtures/corpus/save", &game::fuzz::SaveFileInput},
    {"scene_file_fuzz", "fuzz/corpus/scene_file_fuzz", &game::fuzz::SceneFileInput},
    {"input_script_fuzz", "fuzz/corpus/input_script_fuzz", &game::fuzz::InputScriptInput},
    {"config_file_fuzz", "fuzz/corpus/config_file_fuzz", &game::fuzz::ConfigFileInput},
    {"best_times_fuzz", "fuzz/corpus/best_times_fuzz", &game::fuzz::BestTimesInput},
    {"pad_mapping_fuzz", "fuzz/corpus/pad_mapping_fuzz", &game::fuzz::PadMappingInput},
    {"image_header_fuzz", "fuzz/corpus/image_header_fuzz", &game::fuzz::ImageHeaderInput},
    {"atlas_file_fuzz", "fuzz/corpus/atlas_file_fuzz", &game::fuzz::AtlasFileInput},
    {"project_file_fuzz", "fuzz/corpus/project_file_fuzz", &game::fuzz::ProjectFileInput},
    {"tiled_map_fuzz", "fuzz/corpus/tiled_map_fuzz", &game::fuzz::TiledMapInput},
};

std::string ReadBytes(const fs::path& file) {
    // Binary mode keeps the bytes exactly as stored, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzCorpusReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpusReplay, EveryCorpusFilePassesTheEntryFunction) {
    const FuzzTarget& target = GetParam();
    const fs::path corpus = testing_support::TestDataDir().parent_path() / target.corpus;
    // `directory_iterator` throws on a missing folder; this check gives a readable failure first.
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // With no files the loop below would run nothing and the test would pass without testing
    // anything.
    ASSERT_FALSE(files.empty()) << corpus;
    for (const fs::path& file : files) {
        // Adds the file's path to a failed expectation in this pass.
        SCOPED_TRACE(file.string());
        const std::string bytes = ReadBytes(file);
        // An expectation rather than an assertion, so the remaining files still run after a
        // failure.
        EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzCorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
