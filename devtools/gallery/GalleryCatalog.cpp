/*
 * Turns the manifest into lists of atlases and backgrounds that pages can walk or search by name.
 * Load finds and parses the file, and FromJson checks its structure, passing each sprite or clip
 * list to ReadNames, which sorts it with NaturalLess. The first fault it rejects sets `error` and
 * discards everything read so far, so a caller never gets a partial catalog.
 */
#include "devtools/gallery/GalleryCatalog.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/AssetLibrary.h"
#include "engine/scene/JsonFile.h"

namespace gallery {

namespace {

bool ReadNames(const nlohmann::json& list, const std::string& where, std::vector<std::string>& out,
               std::string& error) {
    // FromJson passes null when the key is absent, so an atlas may leave out its sprites or clips.
    if (list.is_null()) return true;
    if (!list.is_array()) {
        error = where + " must be a list of names";
        return false;
    }
    for (const auto& n : list) {
        if (!n.is_string() || n.get<std::string>().empty()) {
            error = where + " holds " + engine::JsonFile::Brief(n) + ", not a name";
            return false;
        }
        out.push_back(n.get<std::string>());
    }
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return GalleryCatalog::NaturalLess(a, b); });
    // unique drops only equal neighbours, so it relies on the sort above.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

}  // namespace

std::optional<GalleryCatalog> GalleryCatalog::Load(const engine::AssetLibrary& assets, std::string& error) {
    auto path = assets.Find("manifest.json");
    if (!path) {
        error = "manifest.json: not found in the asset folders (build the generate_assets target)";
        return std::nullopt;
    }
    engine::JsonFile::Result file = engine::JsonFile::Read(*path);
    if (!file.Ok()) {
        error = file.error;
        return std::nullopt;
    }
    return FromJson(*file.json, path->string(), error);
}

std::optional<GalleryCatalog> GalleryCatalog::FromJson(const nlohmann::json& manifest, const std::string& file,
                                                       std::string& error) {
    // The order of the tests matters: operator[] on a const object is undefined for a missing key,
    // so contains must come first.
    if (!manifest.is_object() || !manifest.contains("atlases") || !manifest["atlases"].is_object()) {
        error = file + ": \"atlases\" must be an object of atlas entries";
        return std::nullopt;
    }
    GalleryCatalog catalog;
    // nlohmann::json keeps object keys in plain text order by default, so atlases and backgrounds
    // follow that order, "a10" before "a2", unlike the names inside an atlas.
    for (const auto& [name, entry] : manifest["atlases"].items()) {
        const std::string where = file + ": atlases." + name;
        // Needed before the value() calls below, which throw on anything but an object.
        if (!entry.is_object()) {
            error = where + " must be an object";
            return std::nullopt;
        }
        AtlasEntry atlas{name, {}, {}};
        if (!ReadNames(entry.value("sprites", nlohmann::json()), where + ".sprites", atlas.sprites, error) ||
            !ReadNames(entry.value("clips", nlohmann::json()), where + ".clips", atlas.clips, error))
            return std::nullopt;
        catalog.atlases_.push_back(std::move(atlas));
    }
    // The whole section is optional; without it the catalog just has no backgrounds.
    if (manifest.contains("backgrounds")) {
        const auto& backgrounds = manifest["backgrounds"];
        if (!backgrounds.is_object()) {
            error = file + ": \"backgrounds\" must be an object of background entries";
            return std::nullopt;
        }
        for (const auto& [name, entry] : backgrounds.items()) {
            const std::string where = file + ": backgrounds." + name;
            if (!entry.is_object() || !entry.contains("image") || !entry["image"].is_string()) {
                error = where + " must name its \"image\"";
                return std::nullopt;
            }
            BackgroundEntry bg{name, entry["image"].get<std::string>(), 0, 0};
            // The size is optional too: anything but a pair of integers leaves 0×0 and is no
            // error.
            const auto size = entry.value("size", nlohmann::json());
            if (size.is_array() && size.size() == 2 && size[0].is_number_integer() && size[1].is_number_integer()) {
                bg.width = size[0].get<int>();
                bg.height = size[1].get<int>();
            }
            catalog.backgrounds_.push_back(std::move(bg));
        }
    }
    return catalog;
}

// Returns null for an unknown name. The pointer leads into the catalog's own vector, so it lasts
// no longer than the catalog.
const GalleryCatalog::AtlasEntry* GalleryCatalog::FindAtlas(std::string_view name) const {
    for (const auto& a : atlases_)
        if (a.name == name) return &a;
    return nullptr;
}

const GalleryCatalog::BackgroundEntry* GalleryCatalog::FindBackground(std::string_view name) const {
    for (const auto& b : backgrounds_)
        if (b.name == name) return &b;
    return nullptr;
}

// Walks both names in step, comparing digit runs as numbers and other characters by code. "run_2"
// and "run_10" agree up to the digits, where "2" is shorter than "10" and so comes first.
bool GalleryCatalog::NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            // Compare digit runs by value: strip leading zeros, then length, then text.
            std::string_view ra = a.substr(i, ei - i), rb = b.substr(j, ej - j);
            while (ra.size() > 1 && ra.front() == '0') ra.remove_prefix(1);
            while (rb.size() > 1 && rb.front() == '0') rb.remove_prefix(1);
            // With leading zeros gone, the longer run is the larger number, and runs of equal
            // length compare correctly as text. Nothing is converted to an integer, so long runs
            // cannot overflow.
            if (ra.size() != rb.size()) return ra.size() < rb.size();
            if (ra != rb) return ra < rb;
            // Each side skips its own run, since the lengths may differ: "01" and "1" are equal in
            // value.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one name runs out, the one with less left comes first: "run" before "run_2". Equal
    // names give false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

}  // namespace gallery
