// Every JSON level converted to a Tiled map loads to the same scene: the same objects
// with the same field values, also once Tiled has read and written the map back, and
// the level's playthrough script gives the same trace; Tiled draws each map with its
// terrain and objects' pictures.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneManager.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"
#include "game/level/HeroCarry.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/PlayerMovement.h"
#include "tests/e2e/E2eRun.h"
#include "tests/fixtures/TestPaths.h"
#include "tools/mapconvert/SceneToMap.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test builds scenes in headless worlds or plays the game in child processes, then compares
// results that must not depend on whether a level came from JSON or from a converted map. Convert
// writes the map and its tileset into a temporary folder, MakeWorld gives a fresh world for each
// load, and SceneDump flattens a loaded scene into JSON so that two scenes can be compared by
// value. The drawing and re-export tests run Tiled's own command-line tools on the same map. The
// reload tests edit a level file on disk under a running world and decide themselves when its
// watcher may look.
const char* const kLevels[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};

// The assets folder is the sibling of the test data folder, so these tests read the real levels
// and not copies.
fs::path Assets() { return testing_support::TestDataDir().parent_path() / "assets"; }

// Everything a scene object is made of, children and every field of every behaviour.
json Dump(const engine::GameObject& o, const engine::TypeRegistry& types) {
    // Only local position and scale are taken, since a parent's transform is dumped with the
    // parent and the nesting keeps the rest.
    const engine::Transform& t = o.GetTransform();
    json d = {{"name", o.Name()}, {"tag", o.Tag()}, {"layer", o.Layer()}, {"active", o.ActiveSelf()},
              {"position", {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z}},
              {"scale", {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z}}};
    for (const auto& b : o.Behaviours()) {
        // A behaviour whose type is not registered is dumped as "?" without fields, so two such
        // behaviours compare equal whatever they hold.
        const engine::TypeInfo* type = types.TypeOf(*b);
        json c = {{"type", type ? type->name : "?"}};
        if (type)
            for (const engine::FieldInfo& f : type->fields) c[f.key] = f.write(*b);
        // Pushing onto a missing key makes the array, so an object without behaviours has no
        // "components" key at all; "children" below works the same way. Order counts in the
        // comparison, both here and among children.
        d["components"].push_back(c);
    }
    for (const engine::Transform* child : t.Children()) d["children"].push_back(Dump(child->Object(), types));
    return d;
}

// Roots are kept in scene order, because the tests compare them index by index.
json SceneDump(engine::World& w) {
    json roots = json::array();
    for (engine::GameObject* r : w.GetScene().Roots()) roots.push_back(Dump(*r, w.Types()));
    return roots;
}

std::unique_ptr<engine::World> MakeWorld() {
    engine::WorldOptions o;
    o.headless = true;
    o.mute = true;
    o.quietLog = true;
    o.captureLog = true;
    auto w = std::make_unique<engine::World>(o);
    // The types must be registered before a scene is loaded or dumped: Dump finds a behaviour's
    // name and fields in this registry, and Convert hands the same registry to the converter.
    game::RegisterGameTypes(w->Types());
    return w;
}

// Converts the level into `dir`/scenes/<level>.tmj and returns the map's path.
fs::path Convert(const std::string& level, const fs::path& dir, engine::World& w) {
    engine::JsonFile::Result scene = engine::JsonFile::Read(Assets() / "scenes" / (level + ".json"));
    engine::JsonFile::Result templ = engine::JsonFile::Read(Assets() / "scenes" / "templates" / "Level.json");
    // EXPECT is used here because ASSERT returns without a value and does not compile in a
    // function that returns a path.
    EXPECT_TRUE(scene.Ok() && templ.Ok()) << scene.error << templ.error;
    std::string artError;
    const auto art = tools::SceneToMap::Art::Load(EMBERLEAP_GENERATED_ASSETS, dir / "scenes", artError);
    EXPECT_EQ(artError, "");
    tools::SceneToMap::Output out = tools::SceneToMap::Convert(*scene.json, (*templ.json)["objects"], w.Types(), art);
    EXPECT_EQ(out.error, "");
    fs::create_directories(dir / "scenes");
    // Each stream is a temporary, closed at the end of its statement, so both files are complete
    // on disk before the caller loads the map or starts another program on it. The tileset goes
    // into the same folder as the map.
    std::ofstream(dir / "scenes" / (level + ".tmj")) << out.map.dump(1);
    std::ofstream(dir / "scenes" / tools::SceneToMap::kTilesetFile) << out.tileset.dump(1);
    return dir / "scenes" / (level + ".tmj");
}

class MapConversion : public testing::TestWithParam<const char*> {};

// Two separate worlds are used so that nothing from the JSON load can leak into the map's scene.
TEST_P(MapConversion, TheMapBuildsTheSameObjects) {
    testing_support::TempDir dir;
    auto fromJson = MakeWorld();
    ASSERT_EQ(fromJson->Scenes().LoadSceneFromFile(Assets() / "scenes" / (std::string(GetParam()) + ".json")), "");
    auto fromMap = MakeWorld();
    fs::path map = Convert(GetParam(), dir.Path(), *fromMap);
    ASSERT_EQ(fromMap->Scenes().LoadSceneFromFile(map), "");
    json a = SceneDump(*fromJson);
    json b = SceneDump(*fromMap);
    // Equal sizes are asserted first, because the loop below indexes both arrays by the size of
    // the first. Comparing root by root lets a failure name the object that differs.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "root " << i << ": " << a[i]["name"];

    // Tiled itself reads the map and writes it back; the re-export builds the same too.
    const fs::path again = map.parent_path() / "Reexported.tmj";
    // Qt's offscreen platform lets Tiled run without a display. Its error output goes to a file,
    // which becomes the failure message if the exit status is not 0.
    const std::string tiled = "QT_QPA_PLATFORM=offscreen tiled --export-map json " + map.string() + " " +
                              again.string() + " 2>" + (dir.Path() / "tiled.txt").string();
    ASSERT_EQ(std::system(tiled.c_str()), 0) << e2e::ReadText(dir.Path() / "tiled.txt");
    auto fromExport = MakeWorld();
    ASSERT_EQ(fromExport->Scenes().LoadSceneFromFile(again), "");
    // EXPECT_TRUE on the comparison keeps a failure short, where EXPECT_EQ would print both whole
    // scenes.
    EXPECT_TRUE(SceneDump(*fromExport) == a) << "the map Tiled wrote back builds another scene";
}

TEST_P(MapConversion, TiledDrawsTheMapWithItsPictures) {
    testing_support::TempDir dir;
    auto w = MakeWorld();
    const fs::path map = Convert(GetParam(), dir.Path(), *w);
    const json doc = json::parse(e2e::ReadText(map));
    const fs::path png = dir.Path() / "map.png";
    const std::string draw = "QT_QPA_PLATFORM=offscreen tmxrasterizer " + map.string() + " " + png.string() + " 2>" +
                             (dir.Path() / "tmxrasterizer.txt").string();
    ASSERT_EQ(std::system(draw.c_str()), 0) << e2e::ReadText(dir.Path() / "tmxrasterizer.txt");
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to RGBA32 fixes every pixel at 4 bytes, which the x * 4 offset and the 32-bit
    // read below rely on, whatever format the PNG was loaded in.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    // The picture must cover the whole map at full scale: tiles across times tile width, and tiles
    // down times tile height.
    EXPECT_EQ(picture->w, doc["width"].get<int>() * doc["tilewidth"].get<int>());
    EXPECT_EQ(picture->h, doc["height"].get<int>() * doc["tileheight"].get<int>());
    // Terrain, coins and creatures in their own colours, not one flat fill.
    std::set<std::uint32_t> colours;
    // Every third pixel of every third row is sampled, about a ninth of the picture, and both
    // loops stop as soon as 64 colours are found. Rows are stepped by pitch because a surface's
    // rows may be padded beyond width * 4.
    for (int y = 0; y < picture->h && colours.size() < 64; y += 3)
        for (int x = 0; x < picture->w && colours.size() < 64; x += 3)
            colours.insert(*reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                                   y * picture->pitch + x * 4));
    SDL_FreeSurface(picture);
    // The size is checked before each insert, so the set never grows past 64 and passing means it
    // reached exactly 64.
    EXPECT_GE(colours.size(), 64u);
}

TEST_P(MapConversion, ThePlaythroughTraceIsTheSame) {
    const std::string level = GetParam();
    std::string lower = level;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    // "Level1" becomes "level1", the base name of both the script and its expectations.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto scripts = testing_support::TestDataDir() / "e2e" / "scripts";
    const auto expect = json::parse(e2e::ReadText(scripts / (lower + ".json")));
    testing_support::TempDir dir;
    auto w = MakeWorld();
    // The map goes to assets/scenes under the temporary folder, so that folder can be passed as
    // --assets to the second run.
    Convert(level, dir.Path() / "assets", *w);
    std::string traces[2];
    // Run 0 plays the JSON level from the default assets and run 1 the converted map. Each has its
    // own data folder and first skips the cutscene there, so both begin from the same saved
    // progress and no save carries over from one to the other.
    for (int i = 0; i < 2; ++i) {
        const fs::path data = dir.Path() / ("data" + std::to_string(i));
        fs::create_directories(data);
        auto skip = e2e::WriteScript(data, "skip.txt", "5 tap button:Canvas/Skip\n");
        ASSERT_EQ(e2e::RunGame(data, "--scene cutScene --frames 90 --input " + skip.string()).exitCode, 0);
        const fs::path trace = data / "trace.jsonl";
        // The frame count comes from the level's expectation file, so both runs cover the script's
        // full length.
        std::string args = "--scene " + level + " --frames " + std::to_string(expect["frames"].get<int>()) +
                           " --input " + (scripts / (lower + ".txt")).string() + " --trace " + trace.string();
        if (i == 1) args += " --assets " + (dir.Path() / "assets").string();
        auto r = e2e::RunGame(data, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        traces[i] = e2e::ReadText(trace);
    }
    // Two empty traces would compare equal, so an empty one must fail first.
    ASSERT_FALSE(traces[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]) << "the map's playthrough differs from the JSON level's";
}

// A designer saves the level (a JSON scene or a Tiled map) while the game runs with
// --watch: the next look at the files rebuilds it with the hero where it was; a file
// that does not load keeps the running level and its error on screen.
class LiveReload : public testing::TestWithParam<const char*> {};

TEST_P(LiveReload, ASavedLevelReloadsKeepingTheHeroAndABrokenOneKeepsTheLevel) {
    // The parameter is both the file kind and the test's name suffix; it decides how the level
    // gets into the folder, where the coin is found and how it is moved.
    const bool map = std::string(GetParam()) == "tmj";
    testing_support::TempDir dir;
    auto w = MakeWorld();
    fs::path file = dir.Path() / "scenes" / "Level1.json";
    if (map) {
        file = Convert("Level1", dir.Path(), *w);
    } else {
        fs::create_directories(file.parent_path());
        fs::copy_file(Assets() / "scenes" / "Level1.json", file);
    }
    json doc = json::parse(e2e::ReadText(file));
    // The first coin, as the file says it and as the scene names it.
    json* coin = nullptr;
    if (map) {
        for (json& layer : doc["layers"])
            if (layer["name"] == "Coins") coin = &layer["objects"][0];
    } else {
        for (json& o : doc["objects"])
            if (o.value("name", "") == "Coins") coin = &o["children"][0];
    }
    ASSERT_NE(coin, nullptr);
    const std::string coinPath = "Coins/" + (*coin)["name"].get<std::string>();
    // The file is replaced whole, and closed before the lambda returns, so the next step sees the
    // finished text.
    auto save = [&](const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; };

    ASSERT_EQ(w->Scenes().LoadSceneFromFile(file), "");
    w->WatchScene(game::HeroCarry(*w));
    bool look = false;
    // The watcher looks only when this returns true, and the exchange resets the flag, so setting
    // look grants exactly one look. That makes the reload independent of real time.
    w->Watcher()->SetDue([&look] { return std::exchange(look, false); });
    for (int i = 0; i < 30; ++i) w->Step(1.0f / 60.0f);
    auto* hero = w->GetScene().FindBehaviour<game::PlayerMovement>();
    ASSERT_NE(hero, nullptr);
    // Position, health and coins are set at run time, so finding them after the reload shows that
    // they were carried over and not read from the file.
    hero->MoveTo({7.5f, 4.0f});
    hero->health = 40.0f;
    w->Store().SetInt(game::GlobalDbValue::global_coin, 123);
    // The position is copied as a number and the coin is looked up by path again later, since a
    // reload rebuilds the objects and a kept pointer would dangle. The hero pointer is not used
    // after the reload for the same reason.
    const float coinX = w->GetScene().FindByPath(coinPath)->GetTransform().Position().x;

    // Map coordinates are in pixels and scene positions in units: 64 pixels equal 2 units at 32
    // pixels per unit, so both branches must move the coin by the same +2.
    if (map) (*coin)["x"] = (*coin)["x"].get<double>() + 64;
    else (*coin)["position"][0] = (*coin)["position"][0].get<double>() + 2;
    save(doc.dump(1));
    // The file has already changed, but look is still false, so this step must not reload.
    w->Step(1.0f / 60.0f);
    EXPECT_EQ(w->Watcher()->Reloads(), 0u) << "reloaded before the watcher looked";
    look = true;
    w->Step(1.0f / 60.0f);
    ASSERT_EQ(w->Watcher()->Reloads(), 1u) << w->Scenes().ReloadError();
    w->Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(w->GetScene().FindByPath(coinPath)->GetTransform().Position().x, coinX + 2);
    json run = game::DescribeRun(*w);
    // The hero is simulated during the steps since MoveTo, so the position is checked with a
    // tolerance, not exactly.
    EXPECT_NEAR(run["player"]["x"].get<double>(), 7.5, 0.1);
    EXPECT_NEAR(run["player"]["y"].get<double>(), 4.0, 0.1);
    EXPECT_EQ(run["player"]["health"], 40.0);
    EXPECT_EQ(run["coins"], 123);
    EXPECT_TRUE(run["progressNotice"].is_null()) << run;

    // The JSON breaks off inside the array, so it cannot be parsed as either kind of level. The
    // failed attempt must leave the reload count at 1 and the coin findable.
    save("{\"format\": 1, \"objects\": [");
    look = true;
    w->Step(1.0f / 60.0f);
    w->Step(1.0f / 60.0f);
    EXPECT_EQ(w->Watcher()->Reloads(), 1u);
    ASSERT_NE(w->GetScene().FindByPath(coinPath), nullptr) << "the running level was lost";
    run = game::DescribeRun(*w);
    ASSERT_TRUE(run["progressNotice"].is_string()) << run;
    // rfind with start 0 returns 0 only if the notice begins with this text; the parse error that
    // follows is left open.
    EXPECT_EQ(run["progressNotice"].get<std::string>().rfind("Not reloaded: " + file.string(), 0), 0u) << run;

    // This is the same text as the first good save, yet it must count as a second reload and clear
    // the notice.
    save(doc.dump(1));
    look = true;
    w->Step(1.0f / 60.0f);
    w->Step(1.0f / 60.0f);
    EXPECT_EQ(w->Watcher()->Reloads(), 2u);
    EXPECT_TRUE(game::DescribeRun(*w)["progressNotice"].is_null());
}

// The parameter becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(JsonAndMap, LiveReload, testing::Values("json", "tmj"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(EveryLevel, MapConversion, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
