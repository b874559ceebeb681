// The line at the bottom of the screen that tells the player their progress is not
// being kept, and why, for as long as that lasts.
#include "game/settings/ProgressBanner.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/store/SettingsStore.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/settings/Toast.h"
#include "tests/game/settings/settings_test_support.h"

namespace {

namespace fs = std::filesystem;
using game::ProgressBanner;
using settings_test::SettingsWorld;

// A game world on `dataDir` with the banner of the game's UI in its scene.
struct BannerWorld {
    // Builds a whole world on the given folder, so that several can stand side by side like
    // several running copies of the game. When the prefab does not load, `banner` stays null and
    // the tests stop at their own check.
    explicit BannerWorld(const fs::path& dataDir) {
        engine::WorldOptions options;
        options.dataDir = dataDir;
        options.captureLog = true;
        options.quietLog = true;
        world = std::make_unique<engine::World>(options);
        // The types come before the prefab, which carries a ProgressBanner and needs that type to
        // be known when it is loaded.
        game::RegisterGameTypes(world->Types());
        engine::Prefab prefab = world->Scenes().LoadPrefab("ProgressBanner");
        engine::GameObject* object = prefab ? world->GetScene().Instantiate(prefab, {0.0f, 0.0f, 0.0f}) : nullptr;
        banner = object ? object->Get<ProgressBanner>() : nullptr;
    }
    // Held by pointer so that a test can end this copy early with reset(). `banner` points into
    // the world's scene and must not be used after that.
    std::unique_ptr<engine::World> world;
    ProgressBanner* banner = nullptr;
};

// Each row opens a world on a folder that cannot be used for a different reason, and the notice
// must name that reason before the first step and still show it after one.
TEST(ProgressBannerTest, SaysFromTheStartWhyTheDataFolderKeepsNothing) {
    testing_support::TempDir dir;
    const fs::path data = dir.Path() / "data";
    // An ordinary file, later passed as the data folder, gives the "a file is in the way" row.
    std::ofstream(dir.Path() / "notes.txt") << "x";
    struct Row {
        const char* name;
        fs::path folder;
        std::string notice;
    };
    // Has to stay alive through the loop: it is this world's hold on `data` that makes the first
    // row a second copy.
    BannerWorld first(data);
    ASSERT_NE(first.banner, nullptr);
    // The banner is up (or not) before any frame has run.
    EXPECT_EQ(first.banner->Shown(), "") << "a folder of its own keeps everything";
    // The 300 letters go past the 255 that common file systems allow for one name, so that folder
    // cannot be made at all. Both unusable folders share one text and differ only in the reason in
    // brackets.
    for (const Row& row :
         {Row{"a second copy", data, ProgressBanner::kAnotherCopyText},
          Row{"a file", dir.Path() / "notes.txt",
              std::string(ProgressBanner::kUnusableFolderText) + " (a file is in the way)"},
          Row{"a name too long", dir.Path() / std::string(300, 'x'),
              std::string(ProgressBanner::kUnusableFolderText) + " (its name is too long)"}}) {
        SCOPED_TRACE(row.name);
        BannerWorld w(row.folder);
        ASSERT_NE(w.banner, nullptr);
        EXPECT_EQ(w.banner->Shown(), row.notice);
        w.world->Step(1.0f / 60.0f);
        EXPECT_EQ(w.banner->Shown(), row.notice) << "and it stays";
    }
}

// Follows one coin value through three worlds on the same folder. The first stores 777, the second
// reads it but keeps its own 5 in memory, and the third, opened after both are gone, must find 777
// again. A 5 there would mean the second copy had written to the folder.
TEST(ProgressBannerTest, ASecondCopyPlaysFromThePlayersValuesAndWritesNothing) {
    testing_support::TempDir dir;
    BannerWorld first(dir.Path());
    game::GlobalDbValue::SetGlobal_Coin(first.world->Store(), 777);
    {
        // The inner scope ends the second copy before the first is let go, so it cannot take over
        // the folder or hold it against the third.
        BannerWorld second(dir.Path());
        EXPECT_EQ(second.world->Svc().dataAccess.limit, engine::DataDirectoryAccess::Limit::InUseElsewhere);
        EXPECT_EQ(game::GlobalDbValue::Global_Coin(second.world->Store()), 777);
        game::GlobalDbValue::SetGlobal_Coin(second.world->Store(), 5);
        EXPECT_FALSE(second.world->Store().LastWriteFailed()) << "keeping to memory is no failed write";
    }
    EXPECT_EQ(game::GlobalDbValue::Global_Coin(first.world->Store()), 777);
    first.world.reset();
    // Once the first copy is gone the folder is free again, with the first copy's values.
    BannerWorld later(dir.Path());
    EXPECT_EQ(later.world->Svc().dataAccess.limit, engine::DataDirectoryAccess::Limit::None);
    EXPECT_EQ(game::GlobalDbValue::Global_Coin(later.world->Store()), 777);
    EXPECT_EQ(later.banner->Shown(), "");
}

// The banner follows the state of the store's last write instead of a timer. It appears in the
// frame after a failed write, stays for as long as no write succeeds, and leaves in the frame
// after one does.
TEST(ProgressBannerTest, ShowsWhileTheStoresWritesFailAndGoesWhenTheyWorkAgain) {
    SettingsWorld w;
    w.Add("ProgressBanner");
    w.Frame();
    ProgressBanner* banner = w.Scene().FindBehaviour<ProgressBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Shown(), "");
    {
        // No file may grow past 0 bytes while this object lives, so the write below has to fail.
        // The limit ends with the scope.
        settings_test::FileSizeLimit full(0);
        game::GlobalDbValue::SetGlobal_Coin(w.w.World().Store(), 12);
        w.Frame();
        EXPECT_EQ(banner->Shown(), game::Toast::kStoreFailedText);
        w.Frames(3);
        EXPECT_EQ(banner->Shown(), game::Toast::kStoreFailedText) << "for as long as it lasts";
    }
    // The limit is gone by now, and this successful write is what clears the failure.
    game::GlobalDbValue::SetGlobal_Coin(w.w.World().Store(), 13);
    w.Frame();
    EXPECT_EQ(banner->Shown(), "");
}

// Loads the scenes of the build list one after another in the same world. Exactly one banner in
// each means that no scene lacks it and that none is carried over from the scene before.
TEST(ProgressBannerTest, EveryScenePlayedHasOne) {
    testing_support::HeadlessWorld w;
    game::RegisterGameTypes(w.World().Types());
    engine::SceneManager& scenes = w.World().Scenes();
    for (const std::string& name : scenes.BuildList().Scenes()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(scenes.LoadInitial(name));
        const auto banners = w.Scene().FindBehaviours<ProgressBanner>(true);
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0]->Shown(), "");
    }
}

}  // namespace
