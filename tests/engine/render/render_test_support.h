#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/render/Renderer.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tests/fixtures/TestPaths.h"

namespace render_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

/// One sprite of a test atlas: a block of `w`×`h` pixels, its left half `left` and
/// its right half `right` (same colour = solid).
struct TestSprite {
    std::string name;
    Rgb left;
    Rgb right;
    int w = 32, h = 32;
    std::pair<float, float> pivot{0.5f, 0.5f};
};

/// Art written into a temporary asset folder that the world's asset library
/// searches first: atlases of coloured blocks, plain images and animator graphs.
class TestArt {
public:
    explicit TestArt(engine::World& world) : world_(world) {
        std::filesystem::create_directories(dir_.Path() / "atlases");
        std::filesystem::create_directories(dir_.Path() / "anim");
        std::filesystem::create_directories(dir_.Path() / "backgrounds");
        world_.Svc().assets->SetRoots({dir_.Path()});
    }

    const std::filesystem::path& Root() const { return dir_.Path(); }

    /// Writes a PNG of `w`×`h` whose columns are split into `left` and `right`.
    void WriteImage(const std::filesystem::path& relative, int w, int h, Rgb left, Rgb right) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, 255));
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir_.Path() / relative).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    /// Writes atlases/<name>.png with the sprites side by side and atlases/<name>.json
    /// listing them, plus `clips` (the JSON "clips" object) if given.
    void WriteAtlas(const std::string& name, const std::vector<TestSprite>& sprites,
                    const nlohmann::json& clips = nlohmann::json::object(), float pixelsPerUnit = 32.0f) {
        int width = 0, height = 1;
        for (const auto& s : sprites) {
            width += s.w;
            height = std::max(height, s.h);
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
        nlohmann::json j{{"format", 1}, {"image", name + ".png"}, {"pixelsPerUnit", pixelsPerUnit}};
        j["sprites"] = nlohmann::json::object();
        int x = 0;
        for (const auto& s : sprites) {
            SDL_Rect l{x, 0, s.w / 2, s.h}, r{x + s.w / 2, 0, s.w - s.w / 2, s.h};
            SDL_FillRect(surface, &l, SDL_MapRGBA(surface->format, s.left.r, s.left.g, s.left.b, 255));
            SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, s.right.r, s.right.g, s.right.b, 255));
            j["sprites"][s.name] = {{"rect", {x, 0, s.w, s.h}}, {"pivot", {s.pivot.first, s.pivot.second}}};
            x += s.w;
        }
        j["clips"] = clips;
        ASSERT_EQ(IMG_SavePNG(surface, (dir_.Path() / "atlases" / (name + ".png")).string().c_str()), 0);
        SDL_FreeSurface(surface);
        WriteText("atlases/" + name + ".json", j.dump(2));
    }

    void WriteText(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((dir_.Path() / relative).parent_path());
        std::ofstream out(dir_.Path() / relative, std::ios::binary);
        out << text;
    }

private:
    engine::World& world_;
    testing_support::TempDir dir_;
};

/// The colour of view pixel (x, y) of the renderer's offscreen surface.
inline Rgb PixelAt(engine::Renderer& renderer, int x, int y) {
    SDL_Surface* s = renderer.OffscreenSurface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1};
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

/// A headless world drawing into a 1280×720 offscreen surface, with test art.
class RenderWorld : public ::testing::Test {
protected:
    RenderWorld() : art_(hw_.World()) {
        std::string error;
        EXPECT_TRUE(Renderer().UseOffscreenTarget(engine::Renderer::kViewWidth, engine::Renderer::kViewHeight, &error))
            << error;
    }

    engine::World& World() { return hw_.World(); }
    engine::Scene& Scene() { return hw_.Scene(); }
    engine::Renderer& Renderer() { return *hw_.World().Svc().renderer; }
    engine::AssetLibrary& Assets() { return *hw_.World().Svc().assets; }
    TestArt& Art() { return art_; }
    void Step(int frames = 1) { hw_.Step(frames); }
    void Draw() { Renderer().Render(Scene(), 1.0f); }
    Rgb Pixel(int x, int y) { return PixelAt(Renderer(), x, y); }

    testing_support::HeadlessWorld hw_;
    TestArt art_;
};

}  // namespace render_test
