/*
 * Runs the whole art generation: it paints the atlases in memory, saves them, and then writes the
 * icons, backgrounds, manifest and preview pictures. Each write goes through one reporting helper,
 * and the first failure ends the run with the files written so far left in place. Later steps
 * reuse earlier results: the cutscene and icon atlases are painted from the hero atlas, and the
 * previews are put together from the finished atlases and backgrounds.
 */
#include "ArtRun.h"

#include "Atlas.h"
#include "BackgroundArt.h"
#include "CutsceneArt.h"
#include "EnemyArt.h"
#include "HeroArt.h"
#include "IconSizes.h"
#include "Manifest.h"
#include "Mockup.h"
#include "ObjectArt.h"
#include "ParticleArt.h"
#include "PngFile.h"
#include "PreviewSheet.h"
#include "TileArt.h"
#include "TitleArt.h"
#include "UiArt.h"

#include <cstdio>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Hands ok straight back so a write can be wrapped inside an if. The error text is taken by
// reference and read only here, after the write has filled it, so passing both in one call works
// in whatever order the arguments are evaluated.
bool Report(bool ok, const std::string& error) {
    if (!ok) std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return ok;
}

// Stacks pictures vertically on a dark ground, for the previews.
Image Stack(const std::vector<const Image*>& images) {
    // First pass finds the canvas size: the widest picture, and the sum of the heights with 4
    // pixels after each one, the last included. Two pictures 360 high give 2 x 364 = 728. The
    // second pass must use the same step of 4.
    int w = 0, h = 0;
    for (const Image* im : images) {
        w = std::max(w, im->Width());
        h += im->Height() + 4;
    }
    Image out(w, h, Hex(0x3a3246));
    int y = 0;
    for (const Image* im : images) {
        out.Draw(*im, 0, y);
        y += im->Height() + 4;
    }
    return out;
}

// Composes one pretend game screen. The theme number selects three neighbouring backgrounds, so
// theme 2 takes entries 6, 7 and 8, drawn far to near.
Image MockupScreen(const Atlas& tiles, const Atlas& hero, const Atlas& enemies, const Atlas& objects,
                   const Atlas& ui, const std::vector<NamedImage>& bg, int theme, bool stone) {
    Mockup m(640, 360);
    m.Background(bg[theme * 3].image, 40);
    if (theme == 0) m.Background(bg[9].image, 140);
    m.Background(bg[theme * 3 + 1].image, 20);
    m.Background(bg[theme * 3 + 2].image, 0);
    const char s = stone ? 'S' : '#';
    // The level is a text map of 20 columns, one character per tile. Over 640 pixels that makes 32
    // pixels a tile, so row 8 starts at y = 256, where the figures on the ground are placed.
    std::string r7(20, ' '), r8(20, s);
    for (int c = 9; c < 12; ++c) r7[c] = '=';
    std::vector<std::string> rows = {"", "", "", "", "", "", "            " + std::string(3, s), r7, "", r8, r8, r8};
    // The text built for row 6 is only 15 characters long and is padded to the full 20 columns.
    rows[6].resize(20, ' ');
    rows[8] = std::string(6, s) + "   " + std::string(11, s);
    // Raises the ground by one tile over columns 15 to 19, which is x = 480 onward. The figures
    // placed there stand at y = 224 for that reason. Writing by index is possible because row 7 is
    // already 20 characters long.
    for (int c = 15; c < 20; ++c) rows[7][c] = s;
    m.Terrain(tiles, rows, 0);
    if (stone) {
        m.Sprite(tiles, "deco_crystal_0", 150, 256);
        m.Sprite(tiles, "deco_crystal_1", 330, 256);
        m.Sprite(tiles, "deco_torch_1", 360, 256);
        m.Sprite(tiles, "deco_skull", 590, 224);
    } else {
        m.Sprite(tiles, "deco_grass_0", 150, 256);
        m.Sprite(tiles, "deco_mushroom_0", 320, 256);
        m.Sprite(tiles, "deco_sign", 350, 256);
        m.Sprite(tiles, "deco_grass_2", 500, 224);
        m.Sprite(objects, "plant_flower", 560, 224);
    }
    m.Sprite(objects, "checkpoint_active_1", 40, 256);
    m.Sprite(hero, "attack1_2", 110, 256);
    m.Sprite(enemies, "brawler_walk_1", 170, 256, true);
    m.Sprite(objects, "coin_0", 330, 210);
    m.Sprite(objects, "coin_2", 350, 210);
    m.Sprite(objects, "coin_4", 370, 210);
    m.Sprite(enemies, stone ? "bat_fly_0" : "swarmbat_fly_0", 440, 150);
    m.Sprite(enemies, "spiker_walk_2", 520, 224, true);
    m.Sprite(objects, "saw_0", 250, 300);
    m.Sprite(objects, "spikes_4", 400, 288);
    m.Sprite(objects, "spikes_4", 432, 288);
    m.Sprite(objects, "goal_1", 600, 224);
    m.Sprite(enemies, "missile_fly_0", 300, 120, true);
    // Interface at half size so it lines up with the 640 x 360 picture.
    auto halve = [](const Image& im) {
        // Keeps every second pixel without blending, so pixel (3, 2) comes from (6, 4) and no new
        // colours appear. An odd last row or column is dropped by the integer division.
        Image o(im.Width() / 2, im.Height() / 2);
        for (int y = 0; y < o.Height(); ++y) {
            for (int x = 0; x < o.Width(); ++x) o.Set(x, y, im.Get(x * 2, y * 2));
        }
        return o;
    };
    // Draws two full hearts and a half one at x = 8, 26 and 44.
    for (int i = 0; i < 3; ++i) m.Overlay(halve(ui.SpriteImage(i < 2 ? "heart_full" : "heart_half")), 8 + i * 18, 8);
    m.Overlay(halve(ui.SpriteImage("coin_icon")), 570, 8);
    m.Overlay(halve(ui.SpriteImage("icon_pause")), 612, 8);
    m.Overlay(halve(ui.SpriteImage("ctrl_left")), 10, 296);
    m.Overlay(halve(ui.SpriteImage("ctrl_right")), 76, 296);
    m.Overlay(halve(ui.SpriteImage("ctrl_attack")), 446, 296);
    m.Overlay(halve(ui.SpriteImage("ctrl_dash")), 512, 296);
    m.Overlay(halve(ui.SpriteImage("ctrl_jump_pressed")), 578, 296);
    return m.Screen().Scaled(2);
}

}  // namespace

// The atlas builders throw on a duplicate or unknown name and nothing here catches that, so such a
// mistake leaves as an exception while a failed write returns false.
bool RunAll(const std::filesystem::path& root) {
    std::string error;
    Atlas tiles = BuildTilesAtlas();
    Atlas ember = BuildHeroAtlas(EmberSkin());
    Atlas frost = BuildHeroAtlas(FrostSkin());
    Atlas verdant = BuildHeroAtlas(VerdantSkin());
    Atlas enemies = BuildEnemiesAtlas();
    Atlas objects = BuildObjectsAtlas();
    Atlas particles = BuildParticlesAtlas();
    Atlas ui = BuildUiAtlas();
    Atlas cutscene = BuildCutsceneAtlas(ember, enemies);
    Atlas title = BuildTitleAtlas();
    Atlas icon = BuildIconAtlas(ember);
    // Points at the locals above without const, because saving an atlas also packs it and stores
    // the sprite positions.
    const std::vector<Atlas*> all = {&tiles, &ember,     &frost, &verdant,  &enemies, &objects,
                                     &particles, &ui, &cutscene, &title, &icon};
    for (Atlas* a : all) {
        if (!Report(a->Save(root, error), error)) return false;
    }
    // The window and launcher icon also as a plain picture, for SDL_SetWindowIcon.
    if (!Report(SavePng(icon.SpriteImage("icon"), root / "icon.png", error), error)) return false;
    // The launcher icon in the sizes a desktop's icon theme wants (installed by `make install`).
    if (!Report(SaveIconSizes(icon.SpriteImage("icon"), root, error), error)) return false;
    const std::vector<NamedImage> backgrounds = BuildBackgrounds();
    for (const NamedImage& b : backgrounds) {
        if (!Report(SavePng(b.image, root / "backgrounds" / (b.name + ".png"), error), error)) return false;
    }
    // A vector of Atlas pointers does not convert to one of const Atlas pointers, so the pointers
    // are copied across.
    const std::vector<const Atlas*> listed(all.begin(), all.end());
    if (!Report(SaveText(ManifestJson(listed, backgrounds), root / "manifest.json", error), error)) return false;

    // Previews for people: contact sheets and made-up game screens.
    const auto preview = root / "preview";
    const Image sheet = ContactSheet({&tiles, &ember, &frost, &verdant, &enemies, &objects, &particles, &ui}, 1000, 2);
    if (!Report(SavePng(sheet, preview / "sheet.png", error), error)) return false;
    std::vector<const Image*> bgs;
    // These pointers stay valid because the backgrounds vector is const and never reallocates.
    for (const NamedImage& b : backgrounds) bgs.push_back(&b.image);
    if (!Report(SavePng(Stack(bgs), preview / "backgrounds.png", error), error)) return false;
    const Image story = ContactSheet({&cutscene, &title, &icon}, 1320, 1);
    if (!Report(SavePng(story, preview / "story.png", error), error)) return false;
    const char* themes[3] = {"forest", "cave", "dusk"};
    // The loop number doubles as the background theme, so the names must keep the order of the
    // backgrounds. For t = 1 that means "cave", stone terrain and the ember hero; only t = 2 uses
    // the verdant one.
    for (int t = 0; t < 3; ++t) {
        const Image screen = MockupScreen(tiles, t == 2 ? verdant : ember, enemies, objects, ui, backgrounds, t, t == 1);
        if (!Report(SavePng(screen, preview / (std::string("mockup_") + themes[t] + ".png"), error), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace artgen
