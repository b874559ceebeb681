// The gallery scene as a reviewer opens it: every page builds without an error, every
// sprite and clip of the manifest is on some page, and the pages turn by keyboard, pad
// and the on-screen arrows.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "devtools/gallery/GalleryBoard.h"
#include "devtools/gallery/GalleryCatalog.h"
#include "devtools/gallery/GalleryClipCard.h"
#include "devtools/gallery/GalleryEffectStage.h"
#include "devtools/gallery/GalleryTypes.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tests/fixtures/TestPaths.h"

namespace {

using testing_support::HeadlessWorld;
using testing_support::kFrame;

// The Gallery shows the game's prefabs, so it runs with the game's types beside its own.
void RegisterTypes(engine::TypeRegistry& registry) {
    game::RegisterGameTypes(registry);
    gallery::RegisterGalleryTypes(registry);
}

// Each test gets its own world with the real gallery scene loaded, since the test framework builds
// a new fixture per test. A failed ASSERT in SetUp skips the test body, so the tests can use
// `board_` without checking it for null.
class GalleryBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes(world_.World().Types());
        auto file = world_.World().Svc().assets->Find("scenes/Gallery.json");
        ASSERT_TRUE(file) << "no scenes/Gallery.json in the asset folders";
        ASSERT_EQ(world_.World().Scenes().LoadSceneFromFile(*file), "");
        // The tests read the book and its pages straight after SetUp, so these two frames have to
        // be enough for the board to build them.
        world_.Step(2);
        board_ = world_.Scene().FindBehaviour<gallery::GalleryBoard>();
        ASSERT_NE(board_, nullptr);
    }

    // One frame with `feed` run while the platform events are fed, then one without.
    void Press(const std::function<void(engine::World&)>& down, const std::function<void(engine::World&)>& up) {
        // Down and up go into separate frames, so one frame sees the key held and the next sees it
        // released. Without the release, a second press of the same key would look like one long
        // hold, which turns a single page.
        world_.World().Step(kFrame, down);
        world_.World().Step(kFrame, up);
    }
    void Key(engine::Key key) {
        Press([key](engine::World& w) { w.GetInput().KeyDown(key); },
              [key](engine::World& w) { w.GetInput().KeyUp(key); });
    }
    void Pad(engine::PadButton button) {
        Press([button](engine::World& w) { w.GetInput().PadButtonDown(button); },
              [button](engine::World& w) { w.GetInput().PadButtonUp(button); });
    }
    void Click(const std::string& path) {
        // Both callbacks run inside Press, before this local goes out of scope. ScriptPointer
        // stands to the left of `&&`, so the release is sent even when the press missed its
        // target; a miss in either half fails the check below.
        bool found = true;
        Press(
            [&](engine::World& w) {
                found = w.Svc().ui->ScriptPointer(w.GetScene(), path, true, w.GetInput()) && found;
            },
            [&](engine::World& w) {
                found = w.Svc().ui->ScriptPointer(w.GetScene(), path, false, w.GetInput()) && found;
            });
        EXPECT_TRUE(found) << path;
    }
    // An absent object or one without a UiText gives "<missing>", so a wrong path fails the
    // comparison with a readable value instead of dereferencing null.
    std::string Text(const std::string& path) {
        engine::GameObject* o = world_.Scene().FindByPath(path);
        return o && o->Get<engine::UiText>() ? o->Get<engine::UiText>()->text : "<missing>";
    }
    // Counts pages by their own active flag, not by whether their parents are active; a page
    // without a root counts as hidden.
    int ActivePages() const {
        int active = 0;
        for (const gallery::GalleryPage& p : board_->Book()->Pages())
            if (p.root && p.root->ActiveSelf()) ++active;
        return active;
    }

    HeadlessWorld world_;
    // Borrowed from the scene inside `world_`; null until SetUp has found it.
    gallery::GalleryBoard* board_ = nullptr;
};

TEST_F(GalleryBoardTest, EveryPageShowsAloneWithoutAnErrorOrWarning) {
    ASSERT_NE(board_->Book(), nullptr);
    const int count = board_->PageCount();
    // Guards the loop below, which would pass without checking anything if the book were empty.
    ASSERT_GT(count, 10);
    std::set<std::string> titles;
    for (int i = 0; i < count; ++i) {
        board_->ShowPage(i);
        world_.Step(3);
        const gallery::GalleryPage& page = board_->Book()->Pages()[static_cast<std::size_t>(i)];
        EXPECT_EQ(ActivePages(), 1) << page.title;
        EXPECT_TRUE(page.root && page.root->ActiveInHierarchy()) << page.title;
        EXPECT_FALSE(page.title.empty());
        // `insert` reports false in `second` when the title was already in the set.
        EXPECT_TRUE(titles.insert(page.title).second) << "two pages are called " << page.title;
        EXPECT_EQ(Text("Hud/Title"), page.title);
        // Pages are numbered from 0 in code but from 1 on screen: with 12 pages, index 0 reads "1
        // / 12".
        EXPECT_EQ(Text("Hud/Counter"), std::to_string(i + 1) + " / " + std::to_string(count));
        // The page's zoom reaches the camera: 11.25 units tall at one pixel per art pixel.
        EXPECT_FLOAT_EQ(engine::Camera::Main(world_.Scene())->orthographicSize, 11.25f / page.zoom) << page.title;
    }
    // Checked once after the loop, so a single error on one of the pages fails the test, though
    // this line does not say which page it was.
    EXPECT_EQ(world_.Errors(), 0u);
    EXPECT_EQ(world_.Log().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(GalleryBoardTest, EverySpriteAndClipOfTheManifestIsOnSomePage) {
    std::string error;
    // The manifest is read a second time here, apart from the board, so the pages are compared
    // with the art list itself and not with what the board made of it.
    auto catalog = gallery::GalleryCatalog::Load(*world_.World().Svc().assets, error);
    ASSERT_TRUE(catalog) << error;
    // Sets, because the same sprite may stand on several pages. Entries are "atlas/name", which
    // keeps equal sprite names from two atlases apart.
    std::set<std::string> sprites, clips;
    for (const gallery::GalleryPage& p : board_->Book()->Pages()) {
        sprites.insert(p.sprites.begin(), p.sprites.end());
        clips.insert(p.clips.begin(), p.clips.end());
    }
    std::size_t expected = 0;
    for (const auto& atlas : catalog->Atlases()) {
        for (const std::string& s : atlas.sprites) {
            ++expected;
            EXPECT_TRUE(sprites.count(atlas.name + "/" + s)) << "sprite " << atlas.name << "/" << s << " is on no page";
        }
        for (const std::string& c : atlas.clips)
            EXPECT_TRUE(clips.count(atlas.name + "/" + c)) << "clip " << atlas.name << "/" << c << " is on no page";
    }
    // An empty or nearly empty manifest would satisfy the loops above without proving anything;
    // this lower bound rules that out. Only sprites are counted, not clips.
    EXPECT_GT(expected, 100u);
    std::set<std::string> images;
    for (const gallery::GalleryPage& p : board_->Book()->Pages()) images.insert(p.images.begin(), p.images.end());
    for (const auto& bg : catalog->Backgrounds())
        EXPECT_TRUE(images.count(bg.image)) << "background " << bg.image << " is on no page";
}

TEST_F(GalleryBoardTest, EffectPagesReplayTheirEffectsWhileShown) {
    std::vector<int> pages;
    for (std::size_t i = 0; i < board_->Book()->Pages().size(); ++i)
        if (!board_->Book()->Pages()[i].effects.empty()) pages.push_back(static_cast<int>(i));
    ASSERT_FALSE(pages.empty());
    for (int page : pages) {
        board_->ShowPage(page);
        world_.Step(2);
        // Each stage found must have spawned exactly once, so the search may not return stages of
        // pages not yet shown, whose count would be 0. The pointers are used again after the long
        // run: a replay replaces the spawned effect, not its stage.
        auto stages = world_.Scene().FindBehaviours<gallery::GalleryEffectStage>();
        ASSERT_FALSE(stages.empty());
        for (gallery::GalleryEffectStage* s : stages) EXPECT_EQ(s->Spawned(), 1) << s->EffectName();
        // 300 frames are five seconds at 60 fps, so a stage with a longer interval would fail the
        // replay check below.
        world_.Step(300);
        for (gallery::GalleryEffectStage* s : stages) {
            // Five seconds: a replaying effect has come back; one that runs on is still the first.
            if (s->interval > 0.0f)
                EXPECT_GE(s->Spawned(), 2) << s->EffectName();
            else
                EXPECT_EQ(s->Spawned(), 1) << s->EffectName();
        }
    }
    EXPECT_EQ(world_.Errors(), 0u);
}

TEST_F(GalleryBoardTest, ClipEventsReachTheirCardAndTheFrameStripMoves) {
    // Stays -1 when no page has the clip, which the assertion after the loop catches; `page < 0`
    // in the outer condition stops the search at the first page that has it.
    int page = -1;
    for (std::size_t i = 0; i < board_->Book()->Pages().size() && page < 0; ++i)
        for (const std::string& c : board_->Book()->Pages()[i].clips)
            if (c == "hero_ember/attack1") page = static_cast<int>(i);
    ASSERT_GE(page, 0);
    board_->ShowPage(page);
    world_.Step(2);
    gallery::GalleryClipCard* attack = nullptr;
    // A page holds several cards, and a card may have no clip to show, hence the null check before
    // its name is read.
    for (gallery::GalleryClipCard* card : world_.Scene().FindBehaviours<gallery::GalleryClipCard>())
        if (card->ShownClip() && card->ShownClip()->FullName() == "hero_ember/attack1") attack = card;
    ASSERT_NE(attack, nullptr);
    std::set<int> frames;
    for (int i = 0; i < 40; ++i) {
        world_.Step();
        frames.insert(attack->CurrentFrame());
    }
    // 40 frames at 60 fps pass the 5-frame, 16 fps clip more than twice: every frame
    // shows, and "start" and "strike" are called each pass.
    EXPECT_EQ(frames.size(), 5u);
    // One pass takes 5 / 16 = 0.3125 s and 40 frames take 0.667 s, so at least two full passes
    // with two events each have run: 4 events.
    EXPECT_GE(attack->EventsFired(), 4);
    EXPECT_EQ(world_.Log().Count(engine::LogLevel::Warning), 0u);
}

// The steps form one chain: each expects the page the step before it left behind, so inserting or
// reordering a step shifts the expectations after it.
TEST_F(GalleryBoardTest, ArrowKeysPadAndOnScreenArrowsTurnThePagesAndWrapAround) {
    const int count = board_->PageCount();
    EXPECT_EQ(board_->CurrentPage(), 0);
    Key(engine::Key::Right);
    EXPECT_EQ(board_->CurrentPage(), 1);
    Key(engine::Key::Left);
    EXPECT_EQ(board_->CurrentPage(), 0);
    // Left from page 0 wraps to the last page, and Right from there wraps back to 0.
    Key(engine::Key::Left);
    EXPECT_EQ(board_->CurrentPage(), count - 1);
    Key(engine::Key::Right);
    EXPECT_EQ(board_->CurrentPage(), 0);
    Pad(engine::PadButton::DpadRight);
    EXPECT_EQ(board_->CurrentPage(), 1);
    Pad(engine::PadButton::DpadLeft);
    EXPECT_EQ(board_->CurrentPage(), 0);
    Click("Hud/Next");
    EXPECT_EQ(board_->CurrentPage(), 1);
    Click("Hud/Previous");
    EXPECT_EQ(board_->CurrentPage(), 0);
    // A held key turns one page, not one a frame.
    world_.World().Step(kFrame, [](engine::World& w) { w.GetInput().KeyDown(engine::Key::Right); });
    // The key is still down through these ten frames, as no KeyUp was fed. That leaves Right held
    // in this world, so this part has to come last.
    world_.Step(10);
    EXPECT_EQ(board_->CurrentPage(), 1);
    EXPECT_EQ(ActivePages(), 1);
    EXPECT_EQ(world_.Errors(), 0u);
}

// Uses no fixture, because GalleryBoardTest insists on finding the scene file and a working board.
TEST(GalleryBoardWithoutArt, ReportsTheMissingManifestOnceAndShowsNothing) {
    HeadlessWorld world;
    RegisterTypes(world.World().Types());
    testing_support::TempDir empty;
    // The asset roots are pointed at the empty folder before the board is added, so the board
    // finds no manifest from its first frame on.
    world.World().Svc().assets->SetRoots({empty.Path()});
    engine::GameObject& o = world.Scene().CreateObject("Board");
    auto& board = o.AddBehaviour<gallery::GalleryBoard>();
    world.Step(3);
    // Turning pages with none to turn to, once by call and once by key, must neither move anything
    // nor report the missing manifest again.
    board.NextPage();
    world.World().Step(kFrame, [](engine::World& w) { w.GetInput().KeyDown(engine::Key::Right); });
    EXPECT_EQ(board.PageCount(), 0);
    // Exactly one error after four frames and two page turns: the report is made once, not per
    // frame or per attempt.
    EXPECT_EQ(world.Errors(), 1u);
    const auto lines = world.Log().Captured();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("Gallery: manifest.json: not found"), std::string::npos) << lines.back().text;
}

}  // namespace
