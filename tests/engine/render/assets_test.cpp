#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRefs.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace render_test;
using engine::AssetLibrary;
using engine::Json;
using testing_support::HeadlessWorld;

struct LibraryReader final : engine::FieldReader {
    explicit LibraryReader(AssetLibrary* a) : assets(a) {}
    void DeferObject(const std::string&, std::function<std::string(engine::GameObject&)>) override {}
    engine::Prefab LoadPrefab(const std::string&, std::string&) override { return nullptr; }
    AssetLibrary* Assets() override { return assets; }
    AssetLibrary* assets;
};

class AssetLibraryTest : public ::testing::Test {
protected:
    AssetLibraryTest() : art_(hw_.World()) {}
    AssetLibrary& Assets() { return *hw_.World().Svc().assets; }

    void WriteHero() {
        const Json clips = {{"attack1",
                             {{"frames", {"a0", "a1", "a2", "a3"}},
                              {"fps", 8},
                              {"loop", false},
                              {"events", {{{"frame", 2}, {"name", "strike"}}}}}},
                            {"idle", {{"frames", {"a0"}}}}};
        art_.WriteAtlas("hero", {{"a0", kRed, kRed}, {"a1", kRed, kRed}, {"a2", kRed, kRed},
                                 {"a3", kRed, kRed, 64, 16, {0.5f, 0.0f}}},
                        clips);
    }

    HeadlessWorld hw_;
    TestArt art_;
};

TEST_F(AssetLibraryTest, ReadsSpritesAndClipsOfAnAtlas) {
    WriteHero();
    const engine::Atlas* atlas = Assets().GetAtlas("hero");
    ASSERT_NE(atlas, nullptr);
    EXPECT_FLOAT_EQ(atlas->PixelsPerUnit(), 32.0f);
    const engine::Sprite* a3 = atlas->FindSprite("a3");
    ASSERT_NE(a3, nullptr);
    EXPECT_EQ(a3->x, 96);
    EXPECT_EQ(a3->w, 64);
    EXPECT_EQ(a3->h, 16);
    EXPECT_EQ(a3->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(a3->WorldSize(), glm::vec2(2.0f, 0.5f));
    EXPECT_EQ(a3->FullName(), "hero/a3");

    const engine::Clip* attack = Assets().GetClip("hero/attack1");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->frames.size(), 4u);
    EXPECT_EQ(attack->frames[1], atlas->FindSprite("a1"));
    EXPECT_FALSE(attack->loop);
    EXPECT_FLOAT_EQ(attack->Length(), 0.5f);
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].frame, 2);
    EXPECT_EQ(attack->events[0].name, "strike");
    const engine::Clip* idle = Assets().GetClip("hero/idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);
    EXPECT_FLOAT_EQ(idle->fps, 12.0f);
    // Loaded once: the same object every time.
    EXPECT_EQ(Assets().GetAtlas("hero"), atlas);
}

TEST_F(AssetLibraryTest, SpriteNamesQualifiedOrUniqueBare) {
    WriteHero();
    art_.WriteAtlas("other", {{"a0", kBlue, kBlue}, {"solo", kBlue, kBlue}});
    std::string error;
    // Nothing loaded yet: a bare name looks through every atlas.
    EXPECT_EQ(Assets().GetSprite("solo", &error), Assets().GetSprite("other/solo"));
    EXPECT_NE(Assets().GetSprite("hero/a1", &error), nullptr);
    EXPECT_EQ(Assets().GetSprite("a0", &error), nullptr);
    EXPECT_NE(error.find("in 2 atlases"), std::string::npos) << error;
    EXPECT_EQ(Assets().GetSprite("hero/nope", &error), nullptr);
    EXPECT_NE(error.find("has no sprite \"nope\""), std::string::npos) << error;
    EXPECT_EQ(Assets().GetSprite("nowhere", &error), nullptr);
    EXPECT_NE(error.find("no atlas has a sprite \"nowhere\""), std::string::npos) << error;
    EXPECT_EQ(Assets().GetClip("attack1", &error), nullptr);
    EXPECT_NE(error.find("\"atlas/clip\""), std::string::npos) << error;
}

TEST_F(AssetLibraryTest, BadAtlasesGiveThePathAndTheReasonOnce) {
    art_.WriteAtlas("base", {{"s", kRed, kRed}});  // base.png, 32×32
    struct Case {
        const char* name;
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"broken", "{not json", "invalid JSON"},
        {"noformat", R"({"image": "base.png"})", "\"format\" must be 1"},
        {"format2", R"({"format": 2, "image": "base.png"})", "\"format\" must be 1"},
        {"noimage", R"({"format": 1, "image": "missing.png"})", "not found"},
        {"escape", R"({"format": 1, "image": "../base.png"})", "beside the JSON"},
        {"outside", R"({"format": 1, "image": "base.png", "sprites": {"s": {"rect": [16, 0, 32, 32]}}})",
         "outside the 32x32 image"},
        {"badrect", R"({"format": 1, "image": "base.png", "sprites": {"s": {"rect": [0, 0, 32]}}})", "\"rect\""},
        {"border", R"({"format": 1, "image": "base.png", "sprites": {"s": {"rect": [0, 0, 8, 8], "border": [5, 0, 5, 0]}}})",
         "border"},
        {"frame", R"({"format": 1, "image": "base.png", "sprites": {}, "clips": {"c": {"frames": ["x"]}}})",
         "frame \"x\" is not a sprite"},
        {"fps", R"({"format": 1, "image": "base.png", "sprites": {"s": {"rect": [0, 0, 8, 8]}}, "clips": {"c": {"frames": ["s"], "fps": 0}}})",
         "\"fps\" must be above 0"},
        {"event", R"({"format": 1, "image": "base.png", "sprites": {"s": {"rect": [0, 0, 8, 8]}}, "clips": {"c": {"frames": ["s"], "events": [{"frame": 1, "name": "e"}]}}})",
         "outside the clip"},
        {"ppu", R"({"format": 1, "image": "base.png", "pixelsPerUnit": 0})", "pixelsPerUnit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        art_.WriteText(std::string("atlases/") + c.name + ".json", c.json);
        const std::size_t errorsBefore = hw_.Log().Count(engine::LogLevel::Error);
        std::string error;
        EXPECT_EQ(Assets().GetAtlas(c.name, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find((art_.Root() / "atlases" / (std::string(c.name) + ".json")).string()), std::string::npos)
            << error;
        EXPECT_EQ(hw_.Log().Count(engine::LogLevel::Error), errorsBefore + 1);
        // Asked again: same answer, no second log line.
        std::string again;
        EXPECT_EQ(Assets().GetAtlas(c.name, &again), nullptr);
        EXPECT_EQ(again, error);
        EXPECT_EQ(hw_.Log().Count(engine::LogLevel::Error), errorsBefore + 1);
    }
    std::string error;
    EXPECT_EQ(Assets().GetAtlas("absent", &error), nullptr);
    EXPECT_NE(error.find("atlases/absent.json not found"), std::string::npos) << error;
    EXPECT_EQ(Assets().GetAtlas("../base", &error), nullptr);
    EXPECT_NE(error.find("not a plain name"), std::string::npos) << error;
}

TEST(AssetRoots, EarlierRootsWinAndMissingFilesAreAbsent) {
    testing_support::TempDir first, second;
    for (auto* dir : {&first, &second}) {
        std::filesystem::create_directories(dir->Path() / "a");
        std::ofstream(dir->Path() / "a" / "both.txt") << "x";
    }
    std::ofstream(second.Path() / "a" / "only.txt") << "x";
    AssetLibrary assets({first.Path(), second.Path()});
    EXPECT_EQ(assets.Find("a/both.txt"), first.Path() / "a" / "both.txt");
    EXPECT_EQ(assets.Find("a/only.txt"), second.Path() / "a" / "only.txt");
    EXPECT_FALSE(assets.Find("a/none.txt"));
    EXPECT_FALSE(assets.Find(first.Path() / "a" / "both.txt"));
    EXPECT_FALSE(assets.Find("a"));  // a folder is not an asset
}

TEST(AssetRoots, DefaultsAreTheGeneratedThenTheSourceFolder) {
    auto roots = AssetLibrary::DefaultRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], std::filesystem::path(EMBERLEAP_GENERATED_ASSETS));
    EXPECT_EQ(roots[1], std::filesystem::path(EMBERLEAP_SOURCE_ASSETS));
}

TEST_F(AssetLibraryTest, CodecsResolveNamesOrSayWhyNot) {
    WriteHero();
    LibraryReader withAssets(&Assets());
    LibraryReader without(nullptr);
    engine::SpriteRef sprite;
    EXPECT_EQ(engine::FieldCodec<engine::SpriteRef>::Read(Json("hero/a1"), sprite, withAssets), "");
    EXPECT_EQ(sprite.sprite, Assets().GetSprite("hero/a1"));
    EXPECT_EQ(engine::FieldCodec<engine::SpriteRef>::Write(sprite), Json("hero/a1"));
    EXPECT_EQ(engine::FieldCodec<engine::SpriteRef>::Read(Json(nullptr), sprite, without), "");
    EXPECT_FALSE(sprite);
    EXPECT_EQ(engine::FieldCodec<engine::SpriteRef>::Read(Json(""), sprite, without), "");

    struct Case {
        const char* what;
        std::function<std::string(engine::FieldReader&)> read;
        const char* missing;
    };
    const Case cases[] = {
        {"sprite", [](engine::FieldReader& r) { engine::SpriteRef v; return engine::FieldCodec<engine::SpriteRef>::Read(Json("hero/zz"), v, r); }, "has no sprite"},
        {"clip", [](engine::FieldReader& r) { engine::ClipRef v; return engine::FieldCodec<engine::ClipRef>::Read(Json("hero/zz"), v, r); }, "has no clip"},
        {"atlas", [](engine::FieldReader& r) { engine::AtlasRef v; return engine::FieldCodec<engine::AtlasRef>::Read(Json("zz"), v, r); }, "not found"},
        {"image", [](engine::FieldReader& r) { engine::ImageRef v; return engine::FieldCodec<engine::ImageRef>::Read(Json("backgrounds/zz.png"), v, r); }, "not found"},
        {"animator graph", [](engine::FieldReader& r) { engine::AnimatorGraphRef v; return engine::FieldCodec<engine::AnimatorGraphRef>::Read(Json("zz"), v, r); }, "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string noLibrary = c.read(without);
        EXPECT_NE(noLibrary.find("no asset library"), std::string::npos) << noLibrary;
        EXPECT_NE(noLibrary.find(c.what), std::string::npos) << noLibrary;
        std::string unknown = c.read(withAssets);
        EXPECT_NE(unknown.find(c.missing), std::string::npos) << unknown;
    }
    engine::ClipRef clip;
    EXPECT_NE(engine::FieldCodec<engine::ClipRef>::Read(Json(3), clip, withAssets), "");
    EXPECT_EQ(engine::FieldCodec<engine::ClipRef>::Read(Json("hero/attack1"), clip, withAssets), "");
    EXPECT_FLOAT_EQ(clip.clip->Length(), 0.5f);
}

TEST_F(AssetLibraryTest, AnimatorGraphsComeFromTheAnimFolderOrInline) {
    art_.WriteText("anim/door.json", R"({"states": [{"name": "Shut"}, {"name": "Open"}],
        "parameters": [{"name": "open", "type": "bool"}],
        "transitions": [{"from": "Shut", "to": "Open", "conditions": [{"param": "open", "mode": "if"}]}]})");
    art_.WriteText("anim/bad.json", R"({"states": []})");
    LibraryReader reader(&Assets());
    engine::AnimatorGraphRef ref;
    EXPECT_EQ(engine::FieldCodec<engine::AnimatorGraphRef>::Read(Json("door"), ref, reader), "");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.graph->states.size(), 2u);
    EXPECT_EQ(engine::FieldCodec<engine::AnimatorGraphRef>::Write(ref), Json("door"));
    EXPECT_EQ(Assets().GetGraph("door"), ref.graph);
    std::string error = engine::FieldCodec<engine::AnimatorGraphRef>::Read(Json("bad"), ref, reader);
    EXPECT_NE(error.find("anim/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("non-empty"), std::string::npos) << error;

    const Json inlineGraph = Json::parse(R"({"states": [{"name": "Spin"}]})");
    LibraryReader none(nullptr);
    EXPECT_EQ(engine::FieldCodec<engine::AnimatorGraphRef>::Read(inlineGraph, ref, none), "");
    EXPECT_EQ(ref.graph->states[0].name, "Spin");
    EXPECT_EQ(engine::FieldCodec<engine::AnimatorGraphRef>::Write(ref), inlineGraph);
}

TEST_F(AssetLibraryTest, TexturesAreMadePerRendererAndReleased) {
    WriteHero();
    const engine::Image* image = Assets().GetAtlas("hero")->GetImage();
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
    SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
    SDL_Texture* ta = Assets().Texture(ra, *image);
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(Assets().Texture(ra, *image), ta);
    SDL_Texture* tb = Assets().Texture(rb, *image);
    ASSERT_NE(tb, nullptr);
    EXPECT_NE(tb, ta);
    int w = 0, h = 0;
    SDL_QueryTexture(ta, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 32);
    Assets().ReleaseTextures(ra);
    Assets().ReleaseTextures(rb);
    EXPECT_EQ(Assets().Texture(nullptr, *image), nullptr);
    SDL_DestroyRenderer(ra);
    SDL_DestroyRenderer(rb);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

}  // namespace

namespace {

// Scene files name sprites, clips, graphs and skins by text; the loader resolves
// them through the world's asset library.
TEST(DrawingInSceneFiles, ComponentsReadTheirAssetsByName) {
    HeadlessWorld hw;
    TestArt art(hw.World());
    art.WriteAtlas("hero_ember", {{"idle", kRed, kRed}, {"run", kRed, kRed}},
                   {{"idle", {{"frames", {"idle"}}, {"fps", 4}}}, {"run", {{"frames", {"run", "idle"}}, {"fps", 8}}}});
    art.WriteAtlas("hero_frost", {{"idle", kBlue, kBlue}, {"run", kBlue, kBlue}});
    const std::string error = hw.World().Scenes().LoadSceneFromText(R"({
      "format": 1, "name": "Drawing",
      "objects": [
        {"name": "Hero", "components": [
          {"type": "SpriteRenderer", "sprite": "hero_ember/idle", "sortingLayer": "Foreground", "orderInLayer": 3,
           "color": [1, 1, 1, 0.5], "flipX": true},
          {"type": "SkinLibrary", "skin": "hero_frost"},
          {"type": "Animator", "graph": {"parameters": [{"name": "Run", "type": "bool"}],
             "states": [{"name": "Idle", "clip": "hero_ember/idle"}, {"name": "Run", "clip": "hero_ember/run"}],
             "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Run", "mode": "if"}]}]}},
          {"type": "ParticleEffect", "bursts": [{"time": 0, "count": 6}], "duration": 0.5, "playOnAwake": false}]},
        {"name": "Rig", "components": [{"type": "FollowCamera", "target": "Hero", "deadZone": [2, 1]}]},
        {"name": "Terrain", "components": [{"type": "TileGrid", "rows": ["##"]},
                                           {"type": "TilemapRenderer", "legend": {"#": "ground"}}]}
      ]})",
                                                                          "virtual/Drawing.json");
    ASSERT_EQ(error, "");
    engine::GameObject* hero = hw.Scene().FindByPath("Hero");
    ASSERT_NE(hero, nullptr);
    auto* sprite = hero->Get<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingLayer, "Foreground");
    EXPECT_EQ(sprite->orderInLayer, 3);
    EXPECT_TRUE(sprite->flipX);
    // The skin was applied when the hero was created.
    EXPECT_EQ(sprite->GetSprite(), hw.World().Svc().assets->GetSprite("hero_frost/idle"));
    auto* animator = hero->Get<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasParameter("Run"));
    animator->SetBool("Run", true);
    hw.Step(2);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_EQ(sprite->GetSprite(), hw.World().Svc().assets->GetSprite("hero_frost/run"));
    auto* fx = hero->Get<engine::ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->bursts.size(), 1u);
    EXPECT_EQ(fx->bursts[0].count, 6);
    EXPECT_FALSE(fx->IsPlaying());
    auto* follow = hw.Scene().FindByPath("Rig")->Get<engine::FollowCamera>();
    EXPECT_EQ(follow->target.Get(), hero);
    EXPECT_EQ(follow->deadZone, glm::vec2(2.0f, 1.0f));
    auto* tiles = hw.Scene().FindByPath("Terrain")->Get<engine::TilemapRenderer>();
    EXPECT_EQ(tiles->legend.kinds.at('#'), "ground");
}

TEST(DrawingInSceneFiles, AnUnknownSpriteRefusesTheFileWithTheReason) {
    HeadlessWorld hw;
    TestArt art(hw.World());
    art.WriteAtlas("hero_ember", {{"idle", kRed, kRed}});
    const std::string error = hw.World().Scenes().LoadSceneFromText(R"({
      "format": 1, "name": "Bad",
      "objects": [{"name": "Hero", "components": [{"type": "SpriteRenderer", "sprite": "hero_ember/jump"}]}]})",
                                                                          "virtual/Bad.json");
    EXPECT_NE(error.find("virtual/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("SpriteRenderer.sprite"), std::string::npos) << error;
    EXPECT_NE(error.find("has no sprite \"jump\""), std::string::npos) << error;
    EXPECT_EQ(hw.Scene().FindByPath("Hero"), nullptr);
}

}  // namespace
