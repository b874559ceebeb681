// Where a run finds its data: --assets, EMBERLEAP_ASSETS, the installed tree, the build tree.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/app/AssetLocation.h"
#include "engine/assets/AssetLibrary.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetFolders;
using engine::AssetLocation;

// A data folder as `make install` lays one out: <root>/bin/emberleap and
// <root>/share/emberleap/scenes/build.json.
struct InstalledTree {
    // The directories come first because an ofstream does not create missing parent folders;
    // without them both writes would fail silently and the tree would hold no files.
    InstalledTree() {
        fs::create_directories(dir.Path() / "bin");
        fs::create_directories(Data() / "scenes");
        std::ofstream(Executable()) << "";
        std::ofstream(Data() / "scenes" / "build.json") << "{}";
    }
    fs::path Executable() const { return dir.Path() / "bin" / "emberleap"; }
    fs::path Data() const { return dir.Path() / "share" / "emberleap"; }
    testing_support::TempDir dir;
};

const fs::path kSource(EMBERLEAP_SOURCE_ASSETS);

// With no named folder, a null variable and an executable that has no installed tree beside it,
// the choice falls through to the build's own folders. Art and scenes may then come from different
// lists, so each is checked on its own.
TEST(AssetLocation, TheBuildTreeServesADevelopmentRun) {
    std::string error;
    const auto folders = AssetLocation::Choose({}, nullptr, testing_support::BinDir() / "emberleap", error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(folders->art, engine::AssetLibrary::DefaultRoots());
    EXPECT_EQ(folders->scenes, std::vector<fs::path>{kSource});
}

TEST(AssetLocation, TheInstalledDataBesideTheExecutableComesFirst) {
    InstalledTree tree;
    std::string error;
    // An empty variable counts as unset: it is neither searched nor refused. The exact one-element
    // lists below also show that the build tree is not appended once installed data is found.
    const auto folders = AssetLocation::Choose({}, "", tree.Executable(), error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(folders->art, std::vector<fs::path>{tree.Data()});
    EXPECT_EQ(folders->scenes, std::vector<fs::path>{tree.Data()});
}

TEST(AssetLocation, ANamedFolderIsSearchedBeforeTheBuiltInOnes) {
    InstalledTree tree;
    testing_support::TempDir mine, other;
    std::string error;
    struct Case {
        const char* name;
        fs::path explicitDir;
        const char* environment;
        fs::path expected;
    };
    // The table keeps only the c_str() pointer, so this string has to outlive the loop over the
    // cases.
    const std::string otherText = other.Path().string();
    const Case cases[] = {
        {"--assets", mine.Path(), nullptr, mine.Path()},
        {"EMBERLEAP_ASSETS", {}, otherText.c_str(), other.Path()},
        {"--assets wins over the variable", mine.Path(), otherText.c_str(), mine.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folders = AssetLocation::Choose(c.explicitDir, c.environment, tree.Executable(), error);
        ASSERT_TRUE(folders) << error;
        // Comparing the whole list fixes the order and the length. In the third case the folder
        // from the variable must not appear at all, not even after the one from --assets.
        EXPECT_EQ(folders->scenes, (std::vector<fs::path>{c.expected, tree.Data()}));
        EXPECT_EQ(folders->art, (std::vector<fs::path>{c.expected, tree.Data()}));
    }
}

TEST(AssetLocation, ANamedFolderThatIsNotThereIsRefusedWithItsName) {
    testing_support::TempDir dir;
    std::string error;
    // A named folder that is missing ends the choice instead of falling back to the next source.
    // The message starts with the source that named it, so the two calls expect different
    // prefixes.
    EXPECT_FALSE(AssetLocation::Choose(dir.Path() / "missing", nullptr, {}, error));
    EXPECT_EQ(error, "--assets " + (dir.Path() / "missing").string() + ": no such folder");
    EXPECT_FALSE(AssetLocation::Choose({}, "/no/such/emberleap/data", {}, error));
    EXPECT_EQ(error, "EMBERLEAP_ASSETS /no/such/emberleap/data: no such folder");
}

TEST(AssetLocation, RelativeDataDirLeadsFromTheBinDirToTheDataDir) {
    EXPECT_EQ(AssetLocation::RelativeDataDir().filename(), "emberleap");
    EXPECT_FALSE(AssetLocation::RelativeDataDir().is_absolute());
    EXPECT_TRUE(AssetLocation::HoldsGameData(kSource));
    // An empty path is a plain no, not an error.
    EXPECT_FALSE(AssetLocation::HoldsGameData({}));
    EXPECT_FALSE(AssetLocation::RunningExecutable().empty());
}

}  // namespace
