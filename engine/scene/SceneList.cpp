/*
 * Holds the ordered list of scene names and the aliases that map to them, and translates between
 * names, aliases and indexes. Loading checks the whole document against local copies and commits
 * them only at the end, so a failed load leaves the list empty rather than partly filled. Lookups
 * go through Canonical(), and they rely on the loading checks that every alias targets a listed
 * scene and none shares a listed name.
 */
#include "engine/scene/SceneList.h"

#include <algorithm>

#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"

namespace engine {

namespace {
// Lookups return references, so the "not found" result needs an object that outlives the call.
const std::string kNone;
}

bool SceneList::Load(const std::filesystem::path& file, std::string& error) {
    // Clearing before the read means that an unreadable file also drops the earlier list.
    scenes_.clear();
    aliases_.clear();
    JsonFile::Result r = JsonFile::Read(file);
    if (!r.Ok()) {
        error = r.error;
        return false;
    }
    return LoadJson(*r.json, r.file, error);
}

bool SceneList::LoadJson(const nlohmann::json& doc, const std::string& file, std::string& error) {
    scenes_.clear();
    aliases_.clear();
    std::vector<std::string> scenes;
    std::map<std::string, std::string> aliases;
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    if (!doc.is_object()) return fail(std::string("expected an object at the top, got ") + doc.type_name());
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "scenes" && it.key() != "aliases")
            return fail("unknown member \"" + it.key() + "\"");
    auto format = doc.find("format");
    if (format == doc.end()) return fail("format: missing");
    // The number must be stored as an integer, so 1.0 is refused as well as 2 or "1".
    if (!format->is_number_integer() || format->get<long long>() != 1)
        return fail("format: unsupported format " + JsonFile::Brief(*format) + " (this build reads 1)");
    auto list = doc.find("scenes");
    if (list == doc.end()) return fail("scenes: missing");
    if (!list->is_array()) return fail(std::string("scenes: expected a list of scene names, got ") + list->type_name());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        std::string where = "scenes: element " + std::to_string(i) + ": ";
        if (!e.is_string()) return fail(where + "expected a scene name, got " + e.type_name());
        std::string name = e.get<std::string>();
        // A slash is refused here in addition to the general name check, so listed scenes cannot
        // sit in subfolders.
        if (!AssetRoots::IsSafeName(name) || name.find('/') != std::string::npos)
            return fail(where + "invalid scene name \"" + name + "\"");
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end())
            return fail(where + "scene \"" + name + "\" is listed twice");
        scenes.push_back(name);
    }
    // Aliases are optional, but must be read after the scenes because both checks below search the
    // finished list.
    if (auto a = doc.find("aliases"); a != doc.end()) {
        if (!a->is_object()) return fail(std::string("aliases: expected an object, got ") + a->type_name());
        for (auto it = a->begin(); it != a->end(); ++it) {
            std::string where = "aliases: \"" + it.key() + "\": ";
            if (!it->is_string()) return fail(where + "expected a scene name, got " + it->type_name());
            std::string target = it->get<std::string>();
            // Since a target must be a listed scene, an alias cannot point to another alias, and
            // one lookup always resolves it.
            if (std::find(scenes.begin(), scenes.end(), target) == scenes.end())
                return fail(where + "scene \"" + target + "\" is not in the list");
            // Otherwise the alias could never take effect, as Canonical() tries listed names
            // first.
            if (std::find(scenes.begin(), scenes.end(), it.key()) != scenes.end())
                return fail(where + "the alias is itself a listed scene");
            aliases[it.key()] = target;
        }
    }
    scenes_ = std::move(scenes);
    aliases_ = std::move(aliases);
    return true;
}

// Returns the position in file order, or -1 if unknown. With scenes ["menu", "level1"] and alias
// "start" for "level1", "start" gives 1. The search needs no end check because a non-empty
// canonical name is in scenes_.
int SceneList::IndexOf(const std::string& nameOrAlias) const {
    const std::string& name = Canonical(nameOrAlias);
    if (name.empty()) return -1;
    auto it = std::find(scenes_.begin(), scenes_.end(), name);
    return static_cast<int>(it - scenes_.begin());
}

const std::string& SceneList::NameAt(int index) const {
    if (index < 0 || index >= Count()) return kNone;
    return scenes_[static_cast<std::size_t>(index)];
}

// The returned reference points into this object's own storage, so a later Load() or LoadJson()
// invalidates it; copy the name to keep it longer.
const std::string& SceneList::Canonical(const std::string& nameOrAlias) const {
    for (const auto& s : scenes_)
        if (s == nameOrAlias) return s;
    auto it = aliases_.find(nameOrAlias);
    return it == aliases_.end() ? kNone : it->second;
}

}  // namespace engine
