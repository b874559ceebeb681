// levelshots OUT_DIR: paints the title-card picture of every level of the build list.
// Each level is loaded headless with the game's types and run for a second, so the
// camera has settled on the hero and the level's creatures are awake; then, with its
// interface hidden, it is drawn at the view's size and box-filtered to half size
// (smoother than the renderer's nearest scaling) into OUT_DIR/atlases.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/ads/LevelTitleCard.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSettleFrames = 60;
constexpr int kWidth = engine::Renderer::kViewWidth;
constexpr int kHeight = engine::Renderer::kViewHeight;

// The average of each 2x2 block of `pixels` (ARGB, kWidth x kHeight) as a surface.
SDL_Surface* HalfSize(const std::vector<std::uint32_t>& pixels) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kWidth / 2, kHeight / 2, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < kHeight / 2; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < kWidth / 2; ++x) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint32_t p = pixels[(2 * y + dy) * kWidth + 2 * x + dx];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xffu;
                }
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c) value |= ((sum[c] + 2) / 4) << (8 * c);
            row[x] = value;
        }
    }
    return out;
}

bool Shoot(const std::string& scene, const fs::path& atlases) {
    engine::WorldOptions options;
    options.quietLog = true;
    engine::World world(options);
    game::RegisterGameTypes(world.Types());
    if (!world.Scenes().LoadInitial(scene)) {
        std::fprintf(stderr, "levelshots: cannot load %s\n", scene.c_str());
        return false;
    }
    for (int i = 0; i < kSettleFrames; ++i) world.Step(1.0f / 60.0f);
    for (engine::Canvas* canvas : world.GetScene().FindBehaviours<engine::Canvas>()) canvas->Object().SetActive(false);

    engine::Renderer& renderer = *world.Svc().renderer;
    std::string error;
    if (!renderer.UseOffscreenTarget(kWidth, kHeight, &error)) {
        std::fprintf(stderr, "levelshots: %s\n", error.c_str());
        return false;
    }
    renderer.Render(world.GetScene());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    if (SDL_RenderReadPixels(renderer.Target(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4) != 0) {
        std::fprintf(stderr, "levelshots: %s: cannot read the picture back (%s)\n", scene.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* half = HalfSize(pixels);
    // Named as the title card looks for it: "<atlas>/<sprite>".
    const std::string art = game::LevelTitleCard::ArtFor(scene);
    const std::string atlas = art.substr(0, art.find('/'));
    const std::string sprite = art.substr(art.find('/') + 1);
    const fs::path png = atlas + ".png";
    const bool saved = half && IMG_SavePNG(half, (atlases / png).c_str()) == 0;
    if (half) SDL_FreeSurface(half);
    if (!saved) {
        std::fprintf(stderr, "levelshots: cannot write %s (%s)\n", (atlases / png).c_str(), IMG_GetError());
        return false;
    }
    const nlohmann::json sheet = {
        {"format", 1},
        {"image", png.string()},
        {"pixelsPerUnit", 32},
        {"sprites", {{sprite, {{"rect", {0, 0, kWidth / 2, kHeight / 2}}, {"pivot", {0.5, 0.5}}}}}},
        {"clips", nlohmann::json::object()}};
    std::ofstream out(atlases / (atlas + ".json"));
    out << sheet.dump(2) << '\n';
    if (!out) {
        std::fprintf(stderr, "levelshots: cannot write %s\n", (atlases / (atlas + ".json")).c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelshots OUT_DIR\n");
        return 2;
    }
    const fs::path atlases = fs::path(argv[1]) / "atlases";
    std::error_code ec;
    fs::create_directories(atlases, ec);
    std::vector<std::string> levels;
    {
        engine::WorldOptions options;
        options.quietLog = true;
        engine::World world(options);
        for (const std::string& scene : world.Scenes().BuildList().Scenes())
            if (scene.rfind("Level", 0) == 0) levels.push_back(scene);
    }
    int failed = 0;
    for (const std::string& level : levels) failed += Shoot(level, atlases) ? 0 : 1;
    std::printf("levelshots: %zu of %zu levels painted\n", levels.size() - static_cast<std::size_t>(failed),
                levels.size());
    return failed == 0 ? 0 : 1;
}
