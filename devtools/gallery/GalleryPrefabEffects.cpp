/*
 * Turns the prefab files on disk into replayable gallery effects. Find gathers the prefab names,
 * and PrefabReader walks the JSON of each, nested prefabs included, into a Contents. The component
 * types found there choose between two routes: instantiating the loaded prefab whole, or writing a
 * small new prefab that holds only its ParticleEffect components. Anchor, room and replay interval
 * are worked out from the JSON numbers without running the effect, with the defaults given to
 * value() standing in for settings a file leaves out.
 */
#include "devtools/gallery/GalleryPrefabEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include <glm/glm.hpp>

#include "devtools/gallery/GalleryCatalog.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneManager.h"

namespace gallery {

namespace {

using Json = nlohmann::json;

// Half the width of an ordinary effect stage and of a wide one (with a little
// overhang into the gap), world units at the game's scale.
constexpr float kStageReach = 2.6f;
// RoomOf compares with a strict "greater than", so a reach of exactly 5.0 still counts as wide and
// only more than that takes a page.
constexpr float kWideReach = 5.0f;

// One object of a prefab tree that holds a particle effect.
struct ParticleObject {
    std::string path;
    // A copy, because the parsed file it came from is gone once Read returns.
    Json object;
};

// What a prefab's tree holds, nested prefabs included.
struct Contents {
    // A set, so a type used many times is checked once and the names in a skip message come out
    // sorted.
    std::set<std::string> types;
    std::vector<ParticleObject> particles;
    /// Sprite names its SpriteRenderers start with.
    std::vector<std::string> sprites;
};

// Looks for "$type" first and falls back to "type". A missing or non-string value gives an empty
// string, which Walk ignores. The argument must be a JSON object, so callers test is_object()
// first.
std::string TypeOf(const Json& component) {
    const Json type = component.contains("$type") ? component["$type"] : component.value("type", Json());
    return type.is_string() ? type.get<std::string>() : std::string();
}

class PrefabReader {
public:
    explicit PrefabReader(const engine::AssetRoots& roots) : roots_(roots) {}

    // Adds to `out` instead of clearing it, which is how nested prefabs merge into the one that
    // holds them. On failure `error` is set and `out` keeps what was gathered up to then.
    bool Read(const std::string& name, const std::string& prefix, Contents& out, std::string& error) {
        // The name is entered before the file is opened, so a prefab that contains itself stops at
        // the second visit instead of recursing without end.
        if (!visiting_.insert(name).second) return true;  // a loop is the loader's to report
        auto path = roots_.Locate(engine::AssetRoots::PrefabFile(name));
        if (!path) {
            error = "prefab \"" + name + "\" not found";
            return false;
        }
        engine::JsonFile::Result file = engine::JsonFile::Read(*path);
        if (!file.Ok()) {
            error = file.error;
            return false;
        }
        // Checked first because at() throws when the key is missing.
        if (!file.json->is_object() || !file.json->contains("root")) {
            error = file.file + ": no \"root\" object";
            return false;
        }
        const bool ok = Walk(file.json->at("root"), prefix, out, error, 0);
        // Only prefabs still being read stay in the set, so the same prefab may appear twice side
        // by side in one tree.
        visiting_.erase(name);
        return ok;
    }

private:
    bool Walk(const Json& object, const std::string& path, Contents& out, std::string& error, int depth) {
        // Anything nested deeper than 64 levels is ignored without an error. The count starts
        // again at 0 inside each nested prefab.
        if (!object.is_object() || depth > 64) return true;
        // The nested prefab is read before this object's own components, so its particle effects
        // come first in the list, and Find describes a prefab by the first effect.
        if (auto p = object.find("prefab"); p != object.end() && p->is_string())
            if (!Read(p->get<std::string>(), path, out, error)) return false;
        if (auto c = object.find("components"); c != object.end() && c->is_array()) {
            bool particles = false;
            for (const auto& component : *c) {
                if (!component.is_object()) continue;
                const std::string type = TypeOf(component);
                if (type.empty()) continue;
                out.types.insert(type);
                // One flag per object, however many effects it carries; EffectsOf separates them
                // later.
                particles = particles || type == "ParticleEffect";
                if (type == "SpriteRenderer" && component.contains("sprite") && component["sprite"].is_string())
                    out.sprites.push_back(component["sprite"].get<std::string>());
            }
            // The stored copy includes the children, but EffectsOf looks only at the object's own
            // components, so effects on children are not counted twice.
            if (particles) out.particles.push_back({path, object});
        }
        if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
            for (const auto& child : *ch)
                if (!Walk(child, path + "/" + child.value("name", std::string("GameObject")), out, error, depth + 1))
                    return false;
        return true;
    }

    const engine::AssetRoots& roots_;
    std::set<std::string> visiting_;
};

std::vector<Json> EffectsOf(const Json& object) {
    std::vector<Json> out;
    for (const auto& component : object.value("components", Json::array()))
        if (component.is_object() && TypeOf(component) == "ParticleEffect") out.push_back(component);
    return out;
}

// Gives a line such as "14 spark_0, living 0.45 s" for a burst of 14 of "particles/spark_0" with a
// lifetime of 0.45.
std::string Summary(const Json& effect) {
    // Burst counts are added up, so bursts of 8 and 6 read as 14. The count is tested before
    // `looping`, so a looping effect with bursts shows its number and not "stream of".
    int count = 0;
    if (auto b = effect.find("bursts"); b != effect.end() && b->is_array())
        for (const auto& burst : *b)
            if (burst.is_object()) count += burst.value("count", 0);
    std::string sprite = effect.value("sprite", std::string());
    if (auto slash = sprite.find('/'); slash != std::string::npos) sprite = sprite.substr(slash + 1);
    if (sprite.empty()) sprite = "squares";
    char life[32];
    std::snprintf(life, sizeof life, "%.2g s", static_cast<double>(effect.value("lifetime", 1.0f)));
    const std::string amount = count > 0                        ? std::to_string(count) + " "
                               : effect.value("looping", false) ? "stream of "
                                                                : "";
    return amount + sprite + ", living " + life;
}

// Falling effects start at the top, all-round bursts and flashes that stay put
// mid-air, the rest on the floor.
GalleryEffect::Anchor AnchorOf(const std::vector<Json>& effects) {
    // Each flag survives only if all the effects agree, so a mixed prefab ends up on the floor. An
    // empty list starts both as false and gives the floor too.
    bool allRound = !effects.empty(), falling = !effects.empty();
    for (const Json& e : effects) {
        const float spread = e.value("spread", 360.0f);
        // fmod keeps the sign of its argument, so 360 is added first: -90 becomes 270, which lies
        // in the downward range of 200 to 340 tested below.
        const float direction = std::fmod(e.value("direction", 90.0f) + 360.0f, 360.0f);
        const bool still = std::fabs(e.value("speedMax", 2.0f)) < 0.01f && std::fabs(e.value("speedMin", 1.0f)) < 0.01f;
        allRound = allRound && (spread >= 300.0f || still);
        falling = falling && spread < 300.0f && direction > 200.0f && direction < 340.0f;
    }
    // A motionless effect with a narrow downward cone sets both flags, so this order makes it hang
    // from the top.
    if (falling) return GalleryEffect::Anchor::Top;
    return allRound ? GalleryEffect::Anchor::Middle : GalleryEffect::Anchor::Floor;
}

// The room an effect needs, from how far its particles fly sideways, units.
GalleryEffect::Room RoomOf(const std::vector<Json>& effects) {
    // The largest reach among the effects decides. Speed 5 for 0.45 s in all directions from a
    // radius of 0.1 gives 2.25 + 0.1 = 2.35, an ordinary stage; speed 2 for 1 s from a radius of 1
    // gives 3, a wide one.
    float reach = 0.0f;
    for (const Json& e : effects) {
        const float life = e.value("lifetime", 1.0f);
        const float speed = std::max(std::fabs(e.value("speedMin", 1.0f)), std::fabs(e.value("speedMax", 2.0f)));
        // Capped because a cone of 180 degrees already reaches fully sideways: half of it is 90,
        // whose sine is 1. A spread of 360 therefore counts the same.
        const float halfCone = std::min(180.0f, e.value("spread", 360.0f)) * 0.5f;
        const float across = speed * std::fabs(std::sin(glm::radians(std::min(90.0f, halfCone))));
        reach = std::max(reach, e.value("radius", 0.0f) + across * life);
    }
    if (reach > kWideReach) return GalleryEffect::Room::Page;
    return reach > kStageReach ? GalleryEffect::Room::Wide : GalleryEffect::Room::Stage;
}

// Effects that run on by themselves show once per visit; others replay after
// they have played out.
float IntervalOf(const std::vector<Json>& effects) {
    // A single looping effect makes the whole prefab run on, shown by an interval of 0. Otherwise
    // the longest duration plus lifetime counts: 0.5 + 0.45 gives 0.95, and with the 0.6 pause
    // 1.55 s. The result is held between 1.5 and 4.
    float longest = 0.0f;
    for (const Json& e : effects) {
        if (e.value("looping", false)) return 0.0f;
        longest = std::max(longest, e.value("duration", 1.0f) + e.value("lifetime", 1.0f));
    }
    return std::clamp(longest + 0.6f, 1.5f, 4.0f);
}

// A picture hung from its middle (a bat's death) would sink through a floor line.
bool DrawsCentredSprite(const Contents& contents, engine::AssetLibrary* assets) {
    // Without a library the pivots are unknown, and the anchor chosen from the particles stands.
    if (!assets) return false;
    for (const std::string& name : contents.sprites)
        if (const engine::Sprite* s = assets->GetSprite(name); s && s->pivot.y > 0.25f) return true;
    return false;
}

}  // namespace

bool GalleryPrefabEffects::IsDrawingType(const std::string& type) {
    // One type outside this set is enough to send a prefab down the particles-only route in Find.
    // Adding a type here lets its code run inside the gallery.
    static const std::set<std::string> drawing = {"ParticleEffect", "SpriteRenderer", "Animator",
                                                  "DestroyAfter",   "GhostFade",      "ChangeSortingLayer"};
    return drawing.count(type) != 0;
}

GalleryPrefabEffects::Result GalleryPrefabEffects::Find(engine::Scene& scene, engine::SceneManager& scenes,
                                                        const engine::TypeRegistry& types,
                                                        engine::AssetLibrary* assets) {
    Result result;
    std::vector<std::string> names;
    for (const auto& folder : scenes.Roots().Folders()) {
        std::error_code ec;
        // With the error code passed in, a folder that has no "prefabs" directory gives an empty
        // loop instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder / "prefabs", ec)) {
            if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
            std::string name = entry.path().stem().string();
            // A name found in several folders is listed once; Locate later settles which file is
            // read.
            if (engine::AssetRoots::IsSafeName(name) && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    }
    // Directory iteration has no defined order, so sorting keeps the pages the same from one
    // machine to the next.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return GalleryCatalog::NaturalLess(a, b); });
    // The spawners run long after this function has returned, so they capture this pointer by
    // value. The manager and the scene must both outlive the effects.
    engine::SceneManager* manager = &scenes;
    for (const std::string& name : names) {
        Contents contents;
        std::string error;
        // A new reader for each prefab, so names left from an earlier one cannot pass for a loop.
        PrefabReader reader(scenes.Roots());
        const bool read = reader.Read(name, "", contents, error);
        // Tested before the read result, so a failed read is reported only if particle effects had
        // been found by then.
        if (contents.particles.empty()) continue;
        if (!read) {
            result.skipped.push_back(name + ": " + error);
            continue;
        }
        // GallerySampleEffects compares its sprites with this set and drops a sample when all of
        // them are in it.
        for (const ParticleObject& p : contents.particles)
            for (const Json& e : EffectsOf(p.object))
                if (e.contains("sprite") && e["sprite"].is_string())
                    result.sprites.insert(e["sprite"].get<std::string>());
        const bool whole = std::all_of(contents.types.begin(), contents.types.end(), IsDrawingType);
        if (whole) {
            // Collects all missing types into one message, quoted and separated by commas, before
            // any attempt to load the prefab.
            std::string unknown;
            for (const std::string& type : contents.types)
                if (!types.Find(type)) unknown += (unknown.empty() ? "\"" : ", \"") + type + "\"";
            if (!unknown.empty()) {
                result.skipped.push_back(name + ": behaviour type " + unknown + " is not registered");
                continue;
            }
            engine::Prefab prefab = scenes.LoadPrefab(name);
            if (!prefab) {
                result.skipped.push_back(name + ": the prefab does not load");
                continue;
            }
            std::vector<Json> effects;
            for (const ParticleObject& p : contents.particles)
                for (const Json& e : EffectsOf(p.object)) effects.push_back(e);
            GalleryEffect effect;
            effect.name = name;
            // front() is valid here: `particles` is not empty, and Walk records an object only
            // when it holds at least one particle effect.
            effect.description = "prefab: " + Summary(effects.front());
            effect.anchor = AnchorOf(effects);
            // Only a floor anchor is overruled; effects already placed at the top or middle stay
            // there.
            if (effect.anchor == GalleryEffect::Anchor::Floor && DrawsCentredSprite(contents, assets))
                effect.anchor = GalleryEffect::Anchor::Middle;
            effect.interval = IntervalOf(effects);
            effect.room = RoomOf(effects);
            // The prefab handle is captured by value so that it is still held at each replay. The
            // quaternion is the identity, w first.
            effect.spawn = [&scene, prefab](engine::Transform& stage) {
                return scene.Instantiate(prefab, stage.Position(), glm::quat(1, 0, 0, 0), &stage);
            };
            result.effects.push_back(std::move(effect));
            continue;
        }
        // Only the particle effects of a prefab that carries game logic, together on
        // one stage: its other parts would run game code out of place.
        Json root = {{"name", name}, {"children", Json::array()}};
        std::vector<Json> effects;
        std::set<std::string> parts;
        for (const ParticleObject& p : contents.particles) {
            Json object = {{"name", p.object.value("name", std::string("Effect"))}, {"components", Json::array()}};
            // Taken by value, because the change below is meant for the new prefab only. The
            // effect is forced to play on awake since the logic that would have started it is not
            // included.
            for (Json e : EffectsOf(p.object)) {
                effects.push_back(e);
                e["playOnAwake"] = true;
                object["components"].push_back(e);
            }
            parts.insert(object["name"].get<std::string>());
            root["children"].push_back(std::move(object));
        }
        const std::string text = root.dump();
        const std::string source = engine::AssetRoots::PrefabFile(name) + " (its particle effects)";
        GalleryEffect effect;
        // Distinct object names are counted: one gives "Panel · Sparks", three give "Panel · 3
        // effects". Two objects of the same name count as one.
        effect.name =
            name + (parts.size() == 1 ? " · " + *parts.begin() : " · " + std::to_string(parts.size()) + " effects");
        effect.description = "in the prefab: " + Summary(effects.front());
        effect.anchor = AnchorOf(effects);
        effect.interval = IntervalOf(effects);
        effect.room = RoomOf(effects);
        // Captures the finished text, so each replay builds a fresh copy from it and the JSON tree
        // can go.
        effect.spawn = [manager, text, source](engine::Transform& stage) {
            return manager->InstantiateFromText(text, source, &stage);
        };
        result.effects.push_back(std::move(effect));
    }
    return result;
}

}  // namespace gallery
