/*
 * Lays out the gallery book in page order, from the cover through heroes, enemies, hazards, level
 * art, particles, effects, interface and cutscene to the leftovers. Build asks one Picker for the
 * art of each sheet, and the Picker withholds whatever an earlier sheet already took, so moving a
 * call changes where art lands as well as when it appears. Names are read as underscore-separated
 * tokens: the first token is the family used for choosing and grouping, and pose words among the
 * tokens give the order within it. A sheet left with no art is skipped.
 */
#include "devtools/gallery/GalleryPlan.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "devtools/gallery/GalleryBackgrounds.h"
#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryCatalog.h"
#include "devtools/gallery/GalleryCover.h"
#include "devtools/gallery/GalleryEffects.h"
#include "devtools/gallery/GalleryPrefabEffects.h"
#include "devtools/gallery/GallerySampleEffects.h"
#include "devtools/gallery/GallerySheets.h"
#include "devtools/gallery/GalleryTerrain.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace gallery {

namespace {

// The position in this list is the sort rank, from 0 for "idle" to 14 for "explode". Matching is
// by whole token, so "attack1" does not count as "attack" and needs its own entry.
const std::vector<std::string> kPoses = {"idle", "walk",    "run",     "fly",    "jump", "fall",  "land",   "wallslide",
                                         "dash", "attack1", "attack2", "attack", "hurt", "death", "explode"};

// Splits at each underscore and keeps empty pieces: "brawler_attack1_2" gives "brawler",
// "attack1", "2". Even an empty name yields one empty token, because the loop runs once when the
// size is 0; Family relies on that when it calls front().
std::vector<std::string> Tokens(const std::string& name) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t cut = name.find('_', start);
        out.push_back(name.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return out;
}

std::string Family(const std::string& name) { return Tokens(name).front(); }

// A key that is not in the list gets order.size(), one past the last real rank, so unknown keys
// sort after all listed ones. With an empty list every key ranks 0, which is also the "not found"
// value.
std::size_t Rank(const std::vector<std::string>& order, const std::string& key) {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), key) - order.begin());
}

// Takes the lowest rank among all tokens, so the pose may stand anywhere in the name:
// "brawler_hurt_1" gives 12, the rank of "hurt". A name with two pose words follows the earlier
// one in kPoses, and a name with none gets 15.
std::size_t PoseRank(const std::string& name) {
    std::size_t best = kPoses.size();
    for (const std::string& t : Tokens(name)) best = std::min(best, Rank(kPoses, t));
    return best;
}

// False for an empty list, since 0 < 0 fails. The Picker therefore tests families.empty() first
// and treats that case as "take everything".
bool InFamilies(const std::string& name, const std::vector<std::string>& families) {
    return Rank(families, Family(name)) < families.size();
}

// Collects what one themed section takes from an atlas, and remembers it as placed.
class Picker {
public:
    // Both references are kept, so the picker must not outlive the library or the catalogue.
    Picker(engine::AssetLibrary& assets, const GalleryCatalog& catalog) : assets_(assets), catalog_(catalog) {}

    /// `poses`: a character's sprites, ordered idle, run, ... death.
    std::vector<const engine::Sprite*> Sprites(const std::string& atlas, const std::vector<std::string>& families,
                                               bool poses, bool wanted = true) {
        // The catalogue supplies the names and the atlas supplies the sprites. An atlas the
        // catalogue does not list gives an empty result without the library being asked for it,
        // and the caller's sheet then disappears.
        std::vector<const engine::Sprite*> out;
        const GalleryCatalog::AtlasEntry* entry = catalog_.FindAtlas(atlas);
        const engine::Atlas* a = entry ? assets_.GetAtlas(atlas) : nullptr;
        if (!a) return out;
        std::vector<std::string> names;
        // `wanted` false turns the family test round, which is how Build takes the objects that
        // are not hazards. With no families given, `wanted` has no effect.
        for (const std::string& n : entry->sprites)
            if ((families.empty() || InFamilies(n, families) == wanted) && !placedSprites_.count(atlas + "/" + n))
                names.push_back(n);
        Sort(names, families, poses);
        for (const std::string& n : names)
            if (const engine::Sprite* s = a->FindSprite(n)) {
                out.push_back(s);
                // Only a sprite that was found is marked as placed. The filter above looks for
                // atlas + "/" + name, so FullName() must have that same form or art would be shown
                // twice.
                placedSprites_.insert(s->FullName());
            }
        return out;
    }

    std::vector<GalleryClipItem> Clips(const std::string& atlas, const std::vector<std::string>& families, float zoom,
                                       bool poses, bool wanted = true) {
        std::vector<GalleryClipItem> out;
        const GalleryCatalog::AtlasEntry* entry = catalog_.FindAtlas(atlas);
        const engine::Atlas* a = entry ? assets_.GetAtlas(atlas) : nullptr;
        if (!a) return out;
        std::vector<std::string> names;
        // Checked against the clips' own set, so a clip and a sprite that share a name do not hide
        // each other.
        for (const std::string& n : entry->clips)
            if ((families.empty() || InFamilies(n, families) == wanted) && !placedClips_.count(atlas + "/" + n))
                names.push_back(n);
        Sort(names, families, poses);
        for (const std::string& n : names)
            if (const engine::Clip* c = a->FindClip(n); c && !c->frames.empty()) {
                // A clip without frames is neither returned nor marked, as there would be nothing
                // to draw in its cell.
                out.push_back({c, zoom});
                placedClips_.insert(c->FullName());
            }
        return out;
    }

    /// The sprites of an atlas at least `minWidth` pixels wide.
    std::vector<const engine::Sprite*> Wide(const std::string& atlas, int minWidth) {
        // Selects by size instead of by name, so each sprite has to be looked up before it can be
        // tested. There is no sorting: the result keeps the catalogue's order.
        std::vector<const engine::Sprite*> out;
        const GalleryCatalog::AtlasEntry* entry = catalog_.FindAtlas(atlas);
        const engine::Atlas* a = entry ? assets_.GetAtlas(atlas) : nullptr;
        if (!a) return out;
        for (const std::string& n : entry->sprites)
            if (const engine::Sprite* s = a->FindSprite(n);
                s && s->w >= minWidth && !placedSprites_.count(s->FullName())) {
                out.push_back(s);
                placedSprites_.insert(s->FullName());
            }
        return out;
    }

    // For art drawn by pages that do not go through the picker. The name is stored as given, in
    // the "atlas/name" form.
    void MarkShown(const std::string& fullName) { placedSprites_.insert(fullName); }

private:
    // With `poses` the pose decides within a family; without it the names simply run in natural
    // order there. An empty family list makes all family ranks equal, leaving natural order alone.
    static void Sort(std::vector<std::string>& names, const std::vector<std::string>& families, bool poses) {
        if (poses) {
            GalleryPlan::SortByPose(names, families);
            return;
        }
        std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            const std::size_t fa = Rank(families, Family(a)), fb = Rank(families, Family(b));
            return fa != fb ? fa < fb : GalleryCatalog::NaturalLess(a, b);
        });
    }

    engine::AssetLibrary& assets_;
    const GalleryCatalog& catalog_;
    // These sets live as long as the picker, which is what lets the last loop of Build find the
    // art nobody took.
    std::set<std::string> placedSprites_;
    std::set<std::string> placedClips_;
};

std::string SkinTitle(const std::string& atlas) {
    // "hero_ember" becomes "ember", then "Ember". Without an underscore find gives npos, and npos
    // + 1 wraps to 0, so the whole name is kept.
    std::string skin = atlas.substr(atlas.find('_') + 1);
    // The cast to unsigned char is required because toupper is undefined for negative char values.
    if (!skin.empty()) skin[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(skin[0])));
    return skin;
}

void AddSection(GalleryBook& book, const std::string& title, const std::string& subtitle,
                const std::vector<const engine::Sprite*>& sprites, float zoom,
                const GallerySheetOptions& options = {}) {
    if (!sprites.empty()) GallerySheets::AddSprites(book, title, subtitle, sprites, zoom, options);
}

// Tiles show whole cells; an inner corner sits on the full tile of its kind, as the
// terrain lays it.
GallerySheetOptions TileSheet(engine::AssetLibrary& assets) {
    GallerySheetOptions options;
    options.trim = false;
    // The callback holds a reference to the library, so the options must not be used after the
    // library is gone.
    options.underlay = [&assets](const engine::Sprite& s) -> const engine::Sprite* {
        const auto cut = s.name.find("_inner_");
        if (cut == std::string::npos) return nullptr;
        // "ground_inner_1" is laid on "ground_15". Mask 15 is 1 + 2 + 4 + 8, a tile joined on all
        // four sides.
        return assets.GetSprite(s.atlas->Name() + "/" + s.name.substr(0, cut) + "_15");
    };
    return options;
}

// Each creature's clips start a row of their own.
std::vector<GalleryClipItem> RowPerFamily(std::vector<GalleryClipItem> clips) {
    // Compares neighbours only, so the clips must already be grouped by family, as the picker's
    // sort leaves them. The first clip keeps its default, and the argument is a copy, so the
    // caller's list is untouched.
    for (std::size_t i = 1; i < clips.size(); ++i)
        clips[i].newRow = Family(clips[i].clip->name) != Family(clips[i - 1].clip->name);
    return clips;
}

void AddSection(GalleryBook& book, const std::string& title, const std::string& subtitle,
                const std::vector<GalleryClipItem>& clips, float maxZoom = 0.0f) {
    if (!clips.empty()) GallerySheets::AddClips(book, title, subtitle, clips, maxZoom);
}

}  // namespace

void GalleryPlan::SortByPose(std::vector<std::string>& names, const std::vector<std::string>& families) {
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // The rank in `families` comes first: with {"brawler", "spiker"}, "brawler_death_3"
        // precedes "spiker_idle_0" although death is the later pose.
        const std::size_t fa = Rank(families, Family(a)), fb = Rank(families, Family(b));
        if (fa != fb) return fa < fb;
        const std::size_t pa = PoseRank(a), pb = PoseRank(b);
        // Families the list does not name keep together, in name order (with no list,
        // every name is a pose of its own: "attack1_2").
        if (fa == families.size() && Family(a) != Family(b) && (pa == pb || !families.empty()))
            return GalleryCatalog::NaturalLess(Family(a), Family(b));
        // With no families "idle_3" has pose rank 0 and "attack1_0" has 9, so idle leads.
        if (pa != pb) return pa < pb;
        return GalleryCatalog::NaturalLess(a, b);
    });
}

void GalleryPlan::Build(GalleryBook& book, const GalleryCatalog& catalog, const Services& services) {
    engine::AssetLibrary& assets = services.assets;
    // One picker serves the whole book; a second one would not know what had been placed already.
    Picker pick(assets, catalog);

    GalleryCover::AddPage(book, assets);
    // The cover is built without the picker, so its two pictures are marked by hand. Otherwise the
    // "More art" loop would take them again.
    pick.MarkShown("title/logo");
    pick.MarkShown("icon/icon");

    std::vector<std::string> heroes;
    // rfind with position 0 can match only at the start, which makes it a prefix test. A new skin
    // needs just an atlas named "hero_..." to get its pages.
    for (const auto& a : catalog.Atlases())
        if (a.name.rfind("hero_", 0) == 0) heroes.push_back(a.name);
    for (const std::string& hero : heroes)
        AddSection(book, "Hero · " + SkinTitle(hero) + " — every pose",
                   hero + ": lit cell = frame on screen, red mark = a clip event's frame",
                   pick.Clips(hero, {}, 3.0f, true), 4.0f);
    // A second loop, so the pose sheets of all skins come before the first frame sheet. Clips and
    // sprites are tracked apart, so taking the clips above leaves the frames available.
    for (const std::string& hero : heroes)
        AddSection(book, "Hero · " + SkinTitle(hero) + " — every frame", hero + " at 2x, the game's scale",
                   pick.Sprites(hero, {}, true), 2.0f);

    // The list both filters and orders: brawler rows come first, then spiker rows.
    const std::vector<std::string> ground = {"brawler", "spiker"};
    AddSection(book, "Enemies — ground brawler and spiked crawler", "enemies: attack strike frames marked in red",
               RowPerFamily(pick.Clips("enemies", ground, 3.0f, true)), 4.0f);
    AddSection(book, "Enemies — bats and missiles", "enemies: attack strike frames marked in red",
               RowPerFamily(pick.Clips("enemies", {"bat", "swarmbat", "missile"}, 3.0f, true)), 4.0f);
    AddSection(book, "Enemies — every frame", "enemies at 2x, the game's scale",
               pick.Sprites("enemies", {"brawler", "spiker", "bat", "swarmbat", "missile"}, true), 2.0f);

    // Shared by the calls below: first to take the hazards, then with `wanted` false to take the
    // other objects.
    const std::vector<std::string> hazards = {"saw", "spikes", "flingpad", "wind"};
    AddSection(book, "Hazards — animations", "objects: saws, pulsing spikes, fling pads and wind",
               pick.Clips("objects", hazards, 3.0f, false), 4.0f);
    AddSection(book, "Hazards — every frame", "objects at 2x, the game's scale",
               pick.Sprites("objects", hazards, false), 2.0f);
    {
        // The final false asks for the families not in `hazards`. Tile and cutscene clips join the
        // same list so that they share one section.
        std::vector<GalleryClipItem> clips = pick.Clips("objects", hazards, 2.0f, false, false);
        for (const GalleryClipItem& c : pick.Clips("tiles", {}, 2.0f, false)) clips.push_back(c);
        // The cutscene's fire is drawn at reference size already.
        for (const GalleryClipItem& c : pick.Clips("cutscene", {}, 1.0f, false)) clips.push_back(c);
        AddSection(book, "Level objects and scenery — animations", "objects and tiles at 2x, the cutscene fire at 1x",
                   clips);
    }
    AddSection(book, "Level objects — every frame", "objects at 2x, the game's scale",
               pick.Sprites("objects", hazards, false, false), 2.0f);

    // The terrain page does not tell the picker what it uses, so the tile sheet after it still
    // lists the whole set.
    GalleryTerrain::AddPage(book, assets);
    AddSection(book, "Tiles — every sprite",
               "tiles at 2x: <kind>_<mask> (up 1, right 2, down 4, left 8), inner corners, decorations",
               pick.Sprites("tiles", {"ground", "stone", "platform", "deco"}, false), 2.0f, TileSheet(assets));

    GalleryBackgrounds::AddPages(book, catalog, assets);

    AddSection(book, "Particles — animations", "particles: flip-book clips", pick.Clips("particles", {}, 3.0f, false),
               4.0f);
    AddSection(book, "Particles — every sprite", "particles at 3x (the game draws them at 2x)",
               pick.Sprites("particles", {}, false), 3.0f);

    {
        // Without a scene manager or a type registry both stay empty. The samples are then
        // compared with an empty set of used sprites, so none is left out as already shown.
        GalleryPrefabEffects::Result found;
        engine::Prefab trail;
        if (services.scenes && services.types) {
            found = GalleryPrefabEffects::Find(services.scene, *services.scenes, *services.types, &assets);
            for (const std::string& why : found.skipped)
                if (services.log) services.log->Warning("Gallery: effect prefab " + why);
            // The type and the file are both checked before loading, so a game without this
            // after-image simply gets no such sample.
            if (services.types->Find("GhostFade") &&
                services.scenes->Roots().Locate(engine::AssetRoots::PrefabFile("GhostTrail")))
                trail = services.scenes->LoadPrefab("GhostTrail");
        }
        // Only the effects are moved out of `found`; its sprite set is still needed on the next
        // line.
        std::vector<GalleryEffect> effects = std::move(found.effects);
        for (GalleryEffect& e : GallerySampleEffects::Make(services.scene, assets, found.sprites, trail))
            effects.push_back(std::move(e));
        GalleryEffects::AddPages(book, "Effects — every particle effect",
                                 "the prefabs' effects replaying at the game's scale, then samples for the rest",
                                 effects);
    }
    {
        // Controls, buttons and bars, then the small icons on pages of their own, so
        // neither sets the other's grid.
        std::vector<const engine::Sprite*> large, small;
        // A border, or more than 48 pixels either way, sends a sprite to the large sheet. A
        // borderless 48×48 icon stays small, while 49×20 is large.
        for (const engine::Sprite* s : pick.Sprites("ui", {}, false))
            (s->HasBorder() || s->w > 48 || s->h > 48 ? large : small).push_back(s);
        const std::string subtitle = "ui at reference size (1280×720 pixels), drawn by the game's Image";
        if (!large.empty())
            GallerySheets::AddUiSprites(book, "User interface — controls, buttons and bars", subtitle, large);
        if (!small.empty()) GallerySheets::AddUiSprites(book, "User interface — icons", subtitle, small);
    }
    // Has to come before the fire frames: the next call takes every cutscene sprite still
    // unplaced, story pictures included.
    AddSection(book, "Cutscene — story pictures", "cutscene pictures at 0.75x (the game shows them full screen)",
               pick.Wide("cutscene", 320), 0.75f);
    AddSection(book, "Cutscene — fire frames", "cutscene at reference size", pick.Sprites("cutscene", {}, false), 1.0f);

    // Whatever the themed pages did not take.
    for (const auto& atlas : catalog.Atlases()) {
        // Runs for all atlases, including those used above. Where nothing is left the picker
        // returns an empty list and AddSection adds nothing.
        AddSection(book, "More art — " + atlas.name + " animations", atlas.name,
                   pick.Clips(atlas.name, {}, 2.0f, false));
        AddSection(book, "More art — " + atlas.name, atlas.name + " at 2x", pick.Sprites(atlas.name, {}, false), 2.0f);
    }
}

}  // namespace gallery
