// A scene's pictures are decoded on worker threads while it is built: what is read
// ahead, what is reported, and what is decoded only once.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/PrefabCache.h"
#include "engine/scene/SceneArt.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace render_test;
using engine::ArtNames;

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The forest: a picture of its own, a tree prefab (an atlas for its sprites, another
// for its animator's clip) placed twice, the second with its leaves overridden by a
// sprite of a third atlas, and ground whose tile atlas is drawn, not read, so it is
// not read ahead.
constexpr const char* kForest = R"({"format": 1, "name": "Forest", "objects": [
  {"name": "Sky", "components": [{"type": "SpriteRenderer", "texture": "backgrounds/sky.png"}]},
  {"prefab": "Tree", "position": [2, 0]},
  {"prefab": "Tree", "name": "Tree2", "overrides": {"Leaves:SpriteRenderer": {"sprite": "props/bush"}}},
  {"name": "Ground", "components": [{"type": "TileGrid", "rows": ["##"]}, {"type": "TilemapRenderer", "atlas": "tiles"}]}
]})";
constexpr const char* kTree = R"({"format": 1, "root": {"name": "Tree",
  "components": [{"type": "SpriteRenderer", "sprite": "trees/oak"}],
  "children": [{"name": "Leaves", "components": [
    {"type": "SpriteRenderer", "sprite": "trees/leaves"},
    {"type": "Animator", "graph": {"states": [{"name": "Fly", "clip": "birds/fly"}]}}]}]}})";

engine::WorldOptions WithScenes(const std::filesystem::path& folder) {
    Write(folder / "scenes/build.json", R"({"format": 1, "scenes": ["Forest"]})");
    Write(folder / "scenes/Forest.json", kForest);
    Write(folder / "prefabs/Tree.json", kTree);
    engine::WorldOptions options;
    options.sceneRoots = {folder};
    return options;
}

class SceneReadAhead : public ::testing::Test {
protected:
    SceneReadAhead() : hw_(WithScenes(scenes_.Path())), art_(hw_.World()) {
        art_.WriteImage("backgrounds/sky.png", 8, 8, kBlue, kBlue);
        art_.WriteAtlas("trees", {{"oak", kGreen, kGreen}, {"leaves", kGreen, kRed}});
        art_.WriteAtlas("birds", {{"b0", kBlack, kBlack}}, {{"fly", {{"frames", {"b0"}}}}});
        art_.WriteAtlas("props", {{"bush", kRed, kRed}});
        art_.WriteAtlas("tiles", {{"ground", kWhite, kWhite}});
    }

    engine::AssetLibrary& Assets() { return *hw_.World().Svc().assets; }
    bool LoadForest() { return hw_.World().Scenes().LoadInitial("Forest"); }
    std::vector<std::string> ErrorsNaming(const std::string& text) {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : hw_.Log().Captured())
            if (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos)
                lines.push_back(line.text);
        return lines;
    }

    testing_support::TempDir scenes_;
    testing_support::HeadlessWorld hw_;
    TestArt art_;
};

TEST_F(SceneReadAhead, FindsExactlyTheArtTheSceneAndItsPrefabsAskFor) {
    engine::PrefabCache prefabs(engine::AssetRoots({scenes_.Path()}));
    const ArtNames art =
        engine::SceneArt(hw_.World().Types(), prefabs).Collect(nlohmann::json::parse(kForest));
    const std::vector<ArtNames::Entry> expected = {
        {false, "backgrounds/sky.png"}, {true, "trees"}, {true, "birds"}, {true, "props"}};
    EXPECT_EQ(art.entries, expected);

    ASSERT_TRUE(LoadForest());
    EXPECT_EQ(hw_.Errors(), 0u);
    // Each picture the load used was decoded once, and nothing else was.
    EXPECT_EQ(Assets().PicturesDecoded(), 4u);
    EXPECT_EQ(hw_.Scene().FindByPath("Tree2/Leaves")->Get<engine::SpriteRenderer>()->GetSprite(),
              Assets().GetSprite("props/bush"));
}

TEST_F(SceneReadAhead, ABrokenPictureReadAheadIsReportedOnceWithItsPath) {
    const std::filesystem::path broken = art_.Root() / "atlases/props.png";
    Write(broken, std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of a picture");
    std::string reason;
    ASSERT_EQ(engine::AssetLibrary::DecodePicture(broken, reason), nullptr);

    EXPECT_FALSE(LoadForest());
    const std::vector<std::string> lines = ErrorsNaming(broken.string());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Tree2"), std::string::npos) << lines[0];
    EXPECT_EQ(hw_.Errors(), 1u);
}

TEST_F(SceneReadAhead, APictureAlreadyLoadedIsNotDecodedAgain) {
    ASSERT_NE(Assets().GetImage("backgrounds/sky.png"), nullptr);
    ASSERT_EQ(Assets().PicturesDecoded(), 1u);
    ASSERT_TRUE(LoadForest());
    EXPECT_EQ(Assets().PicturesDecoded(), 4u);
    ASSERT_TRUE(LoadForest());
    EXPECT_EQ(Assets().PicturesDecoded(), 4u);
}

}  // namespace
