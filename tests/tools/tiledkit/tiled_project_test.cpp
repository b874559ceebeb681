// What the build writes for the Tiled editor: the project's property types and the
// object types list every prefab with its fields typed as the behaviours describe
// them and valued as the prefab sets them, and the prefab tileset's pictures stand
// each prefab's root at their centre.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/JsonFile.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kTiled = fs::path(EMBERLEAP_GENERATED_ASSETS) / "tiled";

json Read(const fs::path& path) {
    engine::JsonFile::Result r = engine::JsonFile::Read(path);
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.Ok() ? *r.json : json();
}

// name -> {type, value} of one class or object type.
std::map<std::string, json> Members(const json& list) {
    std::map<std::string, json> out;
    for (const json& m : list) out[m["name"].get<std::string>()] = {m["type"], m["value"]};
    return out;
}

TEST(TiledProject, EveryPrefabIsAClassWithItsFieldsTypesAndValues) {
    const json project = Read(kTiled / "emberleap.tiled-project");
    const json objectTypes = Read(kTiled / project.value("objectTypesFile", std::string()));
    std::map<std::string, json> classes, types;
    for (const json& t : project["propertyTypes"]) {
        EXPECT_EQ(t["type"], "class") << t["name"];
        classes[t["name"].get<std::string>()] = t["members"];
    }
    for (const json& t : objectTypes) types[t["name"].get<std::string>()] = t["properties"];
    const fs::path prefabs = testing_support::TestDataDir().parent_path() / "assets" / "prefabs";
    for (const auto& entry : fs::directory_iterator(prefabs)) {
        const std::string name = entry.path().stem().string();
        EXPECT_TRUE(classes.count(name)) << name;
        EXPECT_EQ(classes[name], types[name]) << name;
    }
    const auto coin = Members(classes["Coin"]);
    // The prefab's own values, the behaviours' defaults, and a child's field by its path.
    EXPECT_EQ(coin.at("Coin.coinParticle"), json({"string", "CoinBurst"}));
    EXPECT_EQ(coin.at("CircleCollider.isTrigger"), json({"bool", true}));
    EXPECT_EQ(coin.at("CircleCollider.friction"), json({"float", 0.4}));
    EXPECT_EQ(coin.at("Visual:SpriteRenderer.orderInLayer"), json({"int", 5}));
    EXPECT_EQ(coin.at("Coin.visual"), json({"object", 0}));
    EXPECT_EQ(coin.at("CircleCollider.offset"), json({"string", "0.0, 0.0"}));
    EXPECT_EQ(Members(classes["Gear"]).at("Gear.time")[0], "float");
}

TEST(TiledProject, PrefabPicturesStandTheRootAtTheirCentre) {
    const json tileset = Read(kTiled / "prefabs.tsj");
    EXPECT_EQ(tileset["objectalignment"], "center");
    std::set<std::string> named;
    for (const json& tile : tileset["tiles"]) {
        named.insert(tile["type"].get<std::string>());
        SDL_Surface* picture = IMG_Load((kTiled / tile["image"].get<std::string>()).string().c_str());
        ASSERT_NE(picture, nullptr) << tile["image"];
        EXPECT_EQ(picture->w, tile["imagewidth"]);
        EXPECT_EQ(picture->h, tile["imageheight"]);
        SDL_FreeSurface(picture);
    }
    for (const char* prefab : {"Coin", "Spiker", "Bat", "Player", "Checkpoint", "Saw", "MovingPlatform"})
        EXPECT_TRUE(named.count(prefab)) << prefab;
    // The coin's pivot is its middle, so its picture is the sprite itself; the hero's
    // is at its feet, so its picture is twice its height with the hero in the top half.
    auto pixelAlpha = [](const fs::path& png, int x, int y) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        EXPECT_NE(loaded, nullptr) << png;
        if (!loaded) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        int a = p[3];
        SDL_FreeSurface(s);
        return a;
    };
    SDL_Surface* player = IMG_Load((kTiled / "pictures" / "Player.png").string().c_str());
    ASSERT_NE(player, nullptr);
    const int w = player->w, h = player->h;
    SDL_FreeSurface(player);
    EXPECT_EQ(pixelAlpha(kTiled / "pictures" / "Player.png", w / 2, h * 3 / 4), 0);
    EXPECT_GT(pixelAlpha(kTiled / "pictures" / "Player.png", w / 2, h / 2 - 4), 0);
    EXPECT_GT(pixelAlpha(kTiled / "pictures" / "Coin.png", 10, 10), 0);
}

}  // namespace
