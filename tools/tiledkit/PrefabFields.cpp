/*
 * Flattens a prefab's object tree into one list of Tiled properties. Of starts Collect on a
 * made-up instance, and Collect goes depth first: the referenced prefab's root, then the overrides
 * laid over the entries it added, then the object's own components and children. TiledType picks
 * the property type for each value, and values that fit none are left out. The shared `error`
 * string ends the walk, since Collect returns at once when it is set.
 */
#include "tools/tiledkit/PrefabFields.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFile.h"

namespace tools {

using nlohmann::json;

namespace {

// Deeper prefab nesting than this is a loop the scene loader refuses anyway.
constexpr int kMaxDepth = 16;

std::string NumberList(const json& a) {
    std::string out;
    for (const json& e : a) out += (out.empty() ? "" : ", ") + e.dump();
    return out;
}

bool NumberArray(const json& a) {
    if (!a.is_array() || a.size() < 2 || a.size() > 4) return false;
    for (const json& e : a)
        if (!e.is_number()) return false;
    return true;
}

}  // namespace

// The typeName test comes first, since a path written as a string would otherwise become a string
// property. Null, objects and arrays other than two to four numbers give an empty type, which
// Collect takes as a cue to skip the value.
std::string PrefabFields::TiledType(const std::string& typeName, const json& value, json& tiledValue) {
    if (typeName.rfind("object path", 0) == 0) {
        // An object property points at a map object; the prefab's own paths mean
        // nothing in a map, so the default points nowhere.
        tiledValue = 0;
        return "object";
    }
    if (value.is_boolean()) {
        tiledValue = value;
        return "bool";
    }
    if (value.is_number()) {
        tiledValue = value;
        if (value.is_number_float()) {
            // Fields are single precision: 0.4 rather than 0.4000000059604645.
            char text[32];
            std::snprintf(text, sizeof text, "%.7g", value.get<double>());
            tiledValue = std::strtod(text, nullptr);
        }
        // The declared type decides: a whole 3 in a field not declared integer is still a float.
        return typeName == "integer" ? "int" : "float";
    }
    if (value.is_string()) {
        tiledValue = value;
        return "string";
    }
    if (NumberArray(value)) {
        tiledValue = NumberList(value);
        return "string";
    }
    return {};
}

// `error` must be empty on entry, or nothing is collected. After a failure the array can hold part
// of the fields, so check `error` before using it.
json PrefabFields::Of(const std::string& name, std::string& error) const {
    json out = json::array();
    json instance = {{"prefab", name}};
    Collect(instance, "", 0, out, error);
    return out;
}

void PrefabFields::Collect(const json& object, const std::string& path, int depth, json& out, std::string& error) const {
    if (!error.empty()) return;
    if (depth > kMaxDepth) {
        error = path + ": prefabs nested deeper than " + std::to_string(kMaxDepth);
        return;
    }
    if (auto prefab = object.find("prefab"); prefab != object.end() && prefab->is_string()) {
        auto file = roots_.Locate(engine::AssetRoots::PrefabFile(prefab->get<std::string>()));
        if (!file) {
            error = "prefab " + prefab->dump() + " not found";
            return;
        }
        engine::JsonFile::Result doc = engine::JsonFile::Read(*file);
        if (!doc.Ok() || !doc.json->contains("root")) {
            error = doc.Ok() ? file->string() + ": no root" : doc.error;
            return;
        }
        // The instance's own overrides come before the prefab's values.
        std::size_t before = out.size();
        // Nested instances apply their overrides inside this call, so those of the outer instance
        // come later and win.
        Collect((*doc.json)["root"], path, depth + 1, out, error);
        if (auto overrides = object.find("overrides"); overrides != object.end() && overrides->is_object())
            for (auto k = overrides->begin(); k != overrides->end(); ++k) {
                std::string key = k.key();
                std::string at = key.substr(0, key.rfind(':'));
                std::string type = key.substr(key.rfind(':') + 1);
                // At path "Turret", the key "Arm/Hand:Health" gives the prefix
                // "Turret/Arm/Hand:Health."; ".:Health" means the instance's root and gives
                // "Turret:Health.".
                std::string prefix = at == "." || at.empty() ? path : (path.empty() ? at : path + "/" + at);
                prefix = (prefix.empty() ? "" : prefix + ":") + type + ".";
                // Only entries from `before` on are searched, so objects collected ahead of this
                // instance keep their values even under an equal name. An override that matches no
                // entry is dropped.
                for (auto f = k->begin(); f != k->end(); ++f)
                    for (std::size_t i = before; i < out.size(); ++i)
                        if (out[i]["name"] == prefix + f.key()) {
                            json v;
                            if (!TiledType(FieldTypeName(type, f.key()), *f, v).empty()) out[i]["value"] = v;
                        }
            }
    }
    std::set<std::string> seen;
    for (const json& c : object.value("components", json::array())) {
        std::string type = c.value("type", c.value("$type", std::string()));
        const engine::TypeInfo* info = types_.Find(type);
        // A second component of the same type on one object would repeat the property names, so
        // the first wins. Types that are unregistered or have no `create` are skipped without an
        // error.
        if (!info || !seen.insert(type).second || !info->create) continue;
        std::unique_ptr<engine::Behaviour> fresh = info->create();
        std::string prefix = (path.empty() ? "" : path + ":") + type + ".";
        for (const engine::FieldInfo& f : info->fields) {
            // A field the prefab leaves out takes the value that a newly created behaviour writes.
            json given = c.contains(f.key) ? c[f.key] : f.write(*fresh);
            json v;
            std::string tiled = TiledType(f.typeName, given, v);
            if (tiled.empty()) continue;
            out.push_back({{"name", prefix + f.key}, {"type", tiled}, {"value", v}});
        }
    }
    for (const json& child : object.value("children", json::array())) {
        std::string childName = child.value("name", child.value("prefab", std::string("GameObject")));
        // Child levels count towards kMaxDepth just as prefab levels do.
        Collect(child, path.empty() ? childName : path + "/" + childName, depth + 1, out, error);
    }
}

std::string PrefabFields::FieldTypeName(const std::string& type, const std::string& field) const {
    const engine::TypeInfo* info = types_.Find(type);
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    return f ? f->typeName : std::string();
}

}  // namespace tools
