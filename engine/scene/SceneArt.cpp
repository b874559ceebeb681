/*
 * Walks a scene or prefab document as plain JSON and gathers the art its component fields name.
 * Object follows prefab instances and children, Components and Overrides pair a type name with its
 * values, and Fields passes each value to the matching field's art hook, which adds to art_.
 * Collect moves art_ out when the walk ends.
 */
#include "engine/scene/SceneArt.h"

#include "engine/scene/PrefabCache.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

using nlohmann::json;

ArtNames SceneArt::Collect(const json& doc) {
    if (!doc.is_object()) return {};
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
        for (const json& o : *objects) Object(o, 0, 0);
    if (auto root = doc.find("root"); root != doc.end()) Object(*root, 0, 0);
    return std::move(art_);
}

void SceneArt::Object(const json& object, int depth, int nesting) {
    if (!object.is_object() || depth >= SceneBuilder::kMaxObjectDepth) return;
    // An instance builds its prefab's objects first, then its own components and
    // the overrides; the art is listed in that order.
    auto prefab = object.find("prefab");
    if (prefab != object.end()) {
        // An unusable reference or too many nested prefabs drops the whole instance, including its
        // own components and children.
        if (!prefab->is_string() || nesting >= SceneBuilder::kMaxPrefabNesting) return;
        const std::string name = prefab->get<std::string>();
        // Each prefab is walked once, which also ends a cycle of prefabs that contain each other.
        // Its root takes the instance's place in the tree, so depth stays the same and only
        // nesting grows.
        if (prefabsSeen_.insert(name).second)
            if (PrefabCache::Lookup found = prefabs_.Find(name); found.doc)
                Object(found.doc->Root(), depth, nesting + 1);
    }
    if (auto c = object.find("components"); c != object.end()) Components(*c);
    if (auto o = object.find("overrides"); prefab != object.end() && o != object.end()) Overrides(*o);
    if (auto c = object.find("children"); c != object.end() && c->is_array())
        for (const json& child : *c) Object(child, depth + 1, nesting);
}

void SceneArt::Components(const json& list) {
    if (!list.is_array()) return;
    for (const json& c : list) {
        if (!c.is_object()) continue;
        // "$type" frees "type" for behaviours that have a field of that name.
        const char* typeKey = c.contains("$type") ? "$type" : "type";
        auto type = c.find(typeKey);
        if (type != c.end() && type->is_string()) Fields(type->get<std::string>(), c, typeKey);
    }
}

void SceneArt::Overrides(const json& overrides) {
    if (!overrides.is_object()) return;
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        if (auto colon = it.key().rfind(':'); colon != std::string::npos && it->is_object())
            Fields(it.key().substr(colon + 1), *it, nullptr);
}

void SceneArt::Fields(const std::string& typeName, const json& values, const char* skipKey) {
    const TypeInfo* type = types_.Find(typeName);
    if (!type) return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // skipKey is null for overrides, where the type comes from the key and every member is a
        // field.
        if (skipKey && it.key() == skipKey) continue;
        if (const FieldInfo* field = type->FindField(it.key()); field && field->art) field->art(*it, art_);
    }
}

}  // namespace engine
