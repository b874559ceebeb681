/*
 * Turns a scene document into a Tiled map and a terrain tileset, writing the template's part of
 * the scene only as differences. Convert starts a Conversion, whose Run pairs the template's
 * entries with the first and last root objects and takes the roots between them as the level. Run
 * hands out ids first, then builds the terrain layer, the object layers and the template
 * differences. That order matters: property values look up ids, coordinates need the terrain's
 * origin, and picture numbers start after the terrain tiles. What a map cannot express is thrown
 * as Unconvertible, and Convert turns it into an error text. Art::Load collects the picture data
 * beforehand.
 */
#include "tools/mapconvert/SceneToMap.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/TileGrid.h"
#include "tools/mapconvert/TerrainTileset.h"

namespace tools {

using nlohmann::json;

namespace {

// Pixels per scene unit. It must agree with the tile width and height Run writes into the map,
// since one terrain cell is one unit.
constexpr double kTile = 32.0;
// Behind the map in Tiled, where the game draws its parallax layers: a daylight sky.
constexpr const char* kSky = "#9cc9e6";

// Thrown from any depth of a conversion to give it up with a reason for the user; Convert catches
// it.
struct Unconvertible {
    std::string reason;
};

json Property(const std::string& name, const char* type, json value) {
    return json{{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// Decides which lists become one text property: those of two to four numbers. A list of one or
// five numbers is split into indexed properties by Flatten instead.
bool AllNumbers(const json& a) {
    if (!a.is_array() || a.size() < 2 || a.size() > 4) return false;
    for (const json& e : a)
        if (!e.is_number()) return false;
    return true;
}

// [1, 2.5] becomes "1, 2.5". A single number gives just its own text, because iterating over a
// json scalar yields the scalar once.
std::string NumberText(const json& a) {
    std::string out;
    for (const json& e : a) out += (out.empty() ? "" : ", ") + e.dump();
    return out;
}

/// One conversion; the paths of the map's objects are known before any value is written.
class Conversion {
public:
    Conversion(const json& scene, const json& templ, const engine::TypeRegistry& types, const SceneToMap::Art& art)
        : scene_(scene), template_(templ), types_(types), art_(art) {}

    SceneToMap::Output Run();

private:
    // An object that gets an id in the map. The pointer leads into the scene document, and Run
    // also compares it to tell a group from a lone root.
    struct Placed {
        const json* object;
        std::string path;
        long long id;
    };

    // The registered type name of a component's field, or empty when the type or the field is
    // unknown; Flatten then goes by the value alone.
    std::string TypeName(const std::string& type, const std::string& field) const {
        const engine::TypeInfo* info = types_.Find(type);
        const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
        return f ? f->typeName : std::string();
    }
    void Flatten(const std::string& name, const json& value, const std::string& typeName, bool whole,
                 json& props) const;
    void FieldProperties(const std::string& prefix, const std::string& type, const json& fields, json& props) const;
    json MapObject(const Placed& p);
    json TileLayer(const json& terrain);
    void TemplateDifferences(const json& expected, const json& actual, const std::string& path, json& props,
                             json& placements);

    // The inputs are held by reference and must outlive the conversion.
    const json& scene_;
    const json& template_;
    const engine::TypeRegistry& types_;
    const SceneToMap::Art& art_;
    // Object path to map id, for the level's objects only. Template objects are not entered, so
    // references to them stay plain path strings.
    std::map<std::string, long long> ids_;
    // Set by TileLayer. MapObject and the tileset list in Run both count from it, so the terrain
    // must be converted first.
    int terrainTileCount_ = 0;
    json tileset_;
    long long nextId_ = 1;
    double originX_ = 0;
    double originY_ = 0;
    int width_ = 1;
    int height_ = 1;
};

// Writes one value as one or more properties, since a property here holds a single value. Lists
// and objects are taken apart by recursion: {"a": [1, 2], "b": true} under "T.f" gives "T.f.a" =
// "1, 2" and "T.f.b" = true. The whole flag is true for a complete field, whose registered type is
// known, and false for the parts of one.
void Conversion::Flatten(const std::string& name, const json& value, const std::string& typeName, bool whole,
                         json& props) const {
    // A starts-with test, so a type name may carry more text after "object path". A path without
    // an id in the map stays a string.
    if (whole && typeName.rfind("object path", 0) == 0 && value.is_string()) {
        auto it = ids_.find(value.get<std::string>());
        if (it != ids_.end()) props.push_back(Property(name, "object", it->second));
        else props.push_back(Property(name, "string", value));
        return;
    }
    // Integers are tested before numbers in general, because is_number accepts both and would make
    // each of them a float.
    if (value.is_boolean()) {
        props.push_back(Property(name, "bool", value));
    } else if (value.is_number_integer()) {
        props.push_back(Property(name, "int", value));
    } else if (value.is_number()) {
        props.push_back(Property(name, "float", value));
    } else if (value.is_string()) {
        // Parts of a list or object have no registered type, so a string that equals a known path
        // is taken as a reference. A complete field that is not an object path skips the lookup
        // and stays text even if it happens to match.
        auto it = whole ? ids_.end() : ids_.find(value.get<std::string>());
        if (it != ids_.end()) props.push_back(Property(name, "object", it->second));
        else props.push_back(Property(name, "string", value));
    } else if (AllNumbers(value)) {
        props.push_back(Property(name, "string", NumberText(value)));
    } else if (value.is_array()) {
        // An empty list would produce no property at all and vanish from the map, so it is
        // refused; the same goes for an empty object below.
        if (value.empty()) throw Unconvertible{name + ": an empty list has no properties"};
        for (std::size_t i = 0; i < value.size(); ++i)
            Flatten(name + "[" + std::to_string(i) + "]", value[i], "", false, props);
    } else if (value.is_object()) {
        if (value.empty()) throw Unconvertible{name + ": an empty object has no properties"};
        for (auto it = value.begin(); it != value.end(); ++it) Flatten(name + "." + it.key(), it.value(), "", false, props);
    } else {
        throw Unconvertible{name + ": null has no property"};
    }
}

// Names each property by prefix, type and field: prefix "Body:", type "Mover" and field "speed"
// give "Body:Mover.speed". Callers remove members that are no fields, such as "type", beforehand.
void Conversion::FieldProperties(const std::string& prefix, const std::string& type, const json& fields,
                                 json& props) const {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        Flatten(prefix + type + "." + it.key(), it.value(), TypeName(type, it.key()), true, props);
}

/// A prefab instance's children that are only its path's points, and the field naming them.
bool PathPoints(const json& o, const std::string& path, std::string& field, json& points, std::string& names) {
    // The children qualify only if they hold nothing but a name and a position, and some override
    // field lists exactly their paths in the same order. Otherwise the caller writes them out as
    // JSON text. The output arguments mean something only when the result is true.
    auto children = o.find("children");
    auto overrides = o.find("overrides");
    if (children == o.end() || overrides == o.end() || children->empty()) return false;
    // What the field must equal: for the instance "Row/Bat" with children A and B it is
    // ["Row/Bat/A", "Row/Bat/B"].
    json expected = json::array();
    for (const json& c : *children) {
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "name" && it.key() != "position") return false;
        if (!c.contains("name")) return false;
        expected.push_back(path + "/" + c["name"].get<std::string>());
    }
    for (auto k = overrides->begin(); k != overrides->end(); ++k)
        for (auto f = k.value().begin(); f != k.value().end(); ++f)
            if (f.value() == expected) {
                // The last colon separates the object path from the component type, so
                // "Body:Mover" splits into "Body" and "Mover". The path "." means the instance
                // itself and leaves no prefix.
                std::string key = k.key();
                std::string objectPath = key.substr(0, key.rfind(':'));
                std::string type = key.substr(key.rfind(':') + 1);
                field = (objectPath == "." || objectPath.empty() ? "" : objectPath + ":") + type + "." + f.key();
                points = json::array();
                bool lettered = true;
                for (std::size_t i = 0; i < children->size(); ++i) {
                    const json& c = (*children)[i];
                    json p = c.value("position", json::array({0, 0}));
                    // A polyline has only x and y, so a point with depth rules it out.
                    if (p.size() > 2 && p[2] != 0) return false;
                    // Points are relative to the instance, so the map's origin plays no part.
                    // Tiled's y grows downwards, hence the sign: (1, 2) becomes (32, -64).
                    points.push_back({{"x", p[0].get<double>() * kTile}, {"y", -p[1].get<double>() * kTile}});
                    std::string n = c["name"].get<std::string>();
                    // Children named A, B, C and so on in order need no record of their names; any
                    // other naming is returned as a list. The limit of 26 keeps the computed
                    // letter within the alphabet.
                    lettered = lettered && i < 26 && n == std::string(1, static_cast<char>('A' + i));
                    names += (names.empty() ? "" : ", ") + n;
                }
                if (lettered) names.clear();
                return true;
            }
    return false;
}

// Builds the Tiled object for one placed scene object. It relies on the ids, the origin and the
// terrain tile count being set already. Members with a Tiled counterpart go there, other known
// ones become properties, and an unknown member stops the conversion instead of being dropped.
json Conversion::MapObject(const Placed& p) {
    const json& o = *p.object;
    json m = {{"id", p.id}, {"name", o.value("name", std::string())}, {"visible", true}, {"rotation", 0}};
    json props = json::array();
    std::string prefab = o.value("prefab", std::string());
    m["type"] = prefab;
    json position = o.value("position", json::array({0, 0}));
    // Scene units become pixels from the terrain's origin with y flipped: with the origin at (-10,
    // 5), the position (-8, 3) lands at (64, 64).
    m["x"] = (position[0].get<double>() - originX_) * kTile;
    m["y"] = (originY_ - position[1].get<double>()) * kTile;
    m["width"] = 0;
    m["height"] = 0;
    if (position.size() > 2 && position[2] != 0) props.push_back(Property("z", "float", position[2]));
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        // These members are handled outside the loop, because they depend on each other or have a
        // fixed place in the map object.
        if (key == "prefab" || key == "name" || key == "position" || key == "overrides" || key == "children") continue;
        // Flipping the y axis also reverses the sense of a turn, so a plain angle changes its
        // sign.
        if (key == "rotation") {
            // Turns about other axes than z are Euler angles Tiled cannot show.
            if (v.is_number()) m["rotation"] = -v.get<double>();
            else props.push_back(Property("rotation", "string", NumberText(v)));
        } else if (key == "tag") {
            props.push_back(Property("tag", "string", v));
        } else if (key == "layer") {
            props.push_back(Property("layer", v.is_string() ? "string" : "int", v));
        } else if (key == "active" || key == "persistent") {
            props.push_back(Property(key, "bool", v));
        } else if (key == "scale") {
            props.push_back(Property("scale", "string", NumberText(v)));
        } else if (key == "components") {
            props.push_back(Property("components", "string", v.dump()));
        } else {
            throw Unconvertible{p.path + ": member " + key};
        }
    }
    std::string pathField, names;
    json points;
    // Only prefab instances can become polylines. For other objects the children are kept as text.
    bool path = !prefab.empty() && PathPoints(o, p.path, pathField, points, names);
    if (path) {
        m["polyline"] = points;
        props.push_back(Property("path", "string", pathField));
        if (!names.empty()) props.push_back(Property("points", "string", names));
    } else {
        if (o.contains("children")) props.push_back(Property("children", "string", o["children"].dump()));
        // Tile numbers run on across the tilesets: the terrain takes 1 up to its count and the
        // pictures follow. With 12 terrain tiles, picture id 4 gets 1 + 12 + 4 = 17. A prefab
        // without a picture becomes a point.
        auto picture = art_.pictures.find(prefab);
        if (picture != art_.pictures.end()) {
            // A tile object of the prefab's picture; its anchor is the instance's position.
            m["gid"] = 1 + terrainTileCount_ + picture->second.id;
            m["width"] = picture->second.width;
            m["height"] = picture->second.height;
        } else {
            m["point"] = true;
        }
    }
    if (auto overrides = o.find("overrides"); overrides != o.end())
        for (auto k = overrides->begin(); k != overrides->end(); ++k) {
            std::string key = k.key();
            std::string objectPath = key.substr(0, key.rfind(':'));
            std::string type = key.substr(key.rfind(':') + 1);
            std::string prefix = objectPath == "." || objectPath.empty() ? "" : objectPath + ":";
            // A copy, since the point list may be taken out of it while the scene is read-only.
            // For the path field "Body:Mover.stops" the name to erase starts at 5 + 5 + 1 = 11,
            // which leaves "stops".
            json fields = k.value();
            // The polyline gives the point list.
            if (path && pathField.rfind(prefix + type + ".", 0) == 0) fields.erase(pathField.substr(prefix.size() + type.size() + 1));
            FieldProperties(prefix, type, fields, props);
        }
    if (!props.empty()) m["properties"] = props;
    return m;
}

// Converts the terrain object and, besides returning its layer, sets the tileset, its tile count
// and the map's size for the rest of the conversion. The three components are addressed by index,
// so their number and order are checked first.
json Conversion::TileLayer(const json& terrain) {
    const json& comps = terrain["components"];
    if (comps.size() != 3 || comps[0].value("type", "") != "TileGrid" || comps[1].value("type", "") != "TilemapCollider" ||
        comps[2].value("type", "") != "TilemapRenderer")
        throw Unconvertible{"the terrain must hold a TileGrid, a TilemapCollider and a TilemapRenderer"};
    const json& grid = comps[0];
    // The map has one tile per cell and a fixed tile size, so cells of another size would put the
    // terrain out of step with the objects.
    if (grid.value("cellSize", 1.0) != 1.0) throw Unconvertible{"terrain cells other than one unit"};
    const json& rows = grid["rows"];
    std::string solid = grid.value("solid", std::string("#="));
    json legend = comps[2].value("legend", json::object());
    // Collects each character the terrain may use: the solid ones, the legend's keys and those
    // found in the rows. Dots and spaces in the rows are empty cells. With solid "#=" and a legend
    // of "#" and "~" this is "#=~", and the later check refuses "=" for want of a sprite, even if
    // no row uses it.
    std::string glyphs = solid;
    for (auto it = legend.begin(); it != legend.end(); ++it)
        if (glyphs.find(it.key()) == std::string::npos) glyphs += it.key();
    // The widest row sets the width, and each row must match it because a tile layer is a full
    // rectangle.
    std::size_t w = 0;
    for (const json& r : rows) w = std::max(w, r.get<std::string>().size());
    for (const json& r : rows) {
        if (r.get<std::string>().size() != w) throw Unconvertible{"terrain rows of different lengths"};
        for (char c : r.get<std::string>())
            if (c != '.' && c != ' ' && glyphs.find(c) == std::string::npos) glyphs += c;
    }
    const std::string atlas = comps[2].value("atlas", std::string(SceneToMap::kTerrainAtlas));
    if (atlas != SceneToMap::kTerrainAtlas)
        throw Unconvertible{"the terrain draws from atlas " + atlas + "; maps show terrain from " + SceneToMap::kTerrainAtlas};
    TerrainTileset pieces(art_, atlas, legend, solid, comps[2].value("platforms", std::string()));
    // The tileset reports a failure in its error member, not by throwing, so it is checked before
    // the tileset is used.
    if (!pieces.error.empty()) throw Unconvertible{pieces.error};
    for (char c : glyphs)
        if (!legend.contains(std::string(1, c)))
            throw Unconvertible{std::string("terrain character '") + c + "' has no sprite in the legend to show it with"};
    tileset_ = pieces.Document();
    terrainTileCount_ = pieces.TileCount();
    // The grid is built in full before the first lookup, since each cell's tile is asked for with
    // the whole grid at hand. The data is a flat list, row after row with x running fastest.
    engine::TileGrid cells;
    for (const json& r : rows) cells.rows.push_back(r.get<std::string>());
    cells.solid = solid;
    json data = json::array();
    for (int y = 0; y < cells.Height(); ++y)
        for (int x = 0; x < cells.Width(); ++x) data.push_back(pieces.CellTile(cells, x, y));
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(rows.size());
    // The position is left out because it becomes the map's origin. Other members without a place
    // in the layer stop the conversion.
    json props = json::array();
    for (auto it = terrain.begin(); it != terrain.end(); ++it)
        if (it.key() == "layer") props.push_back(Property("layer", it->is_string() ? "string" : "int", *it));
        else if (it.key() == "tag") props.push_back(Property("tag", "string", *it));
        else if (it.key() != "name" && it.key() != "position" && it.key() != "components")
            throw Unconvertible{"terrain member " + it.key()};
    // The collider and the renderer keep their remaining fields as layer properties. The type is
    // already part of the property name, the atlas is known to be the fixed one, and the legend
    // has gone into the tileset.
    for (std::size_t i = 1; i < 3; ++i) {
        json fields = comps[i];
        fields.erase("type");
        fields.erase("atlas");
        fields.erase("legend");
        FieldProperties("", comps[i]["type"].get<std::string>(), fields, props);
    }
    json layer = {{"type", "tilelayer"}, {"name", terrain.value("name", "Terrain")}, {"width", w}, {"height", rows.size()},
                  {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"data", data}};
    if (!props.empty()) layer["properties"] = props;
    return layer;
}

// Compares an object of the scene with its template and records only what differs: a moved root as
// a point object, changed component and override fields as map properties. Children are compared
// in pairs by index. A difference that has no such form throws.
void Conversion::TemplateDifferences(const json& expected, const json& actual, const std::string& path, json& props,
                                     json& placements) {
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        const std::string& key = it.key();
        if (expected.contains(key) && expected[key] == *it) continue;
        // Only a root has a path without a slash, so a moved child falls through to the error at
        // the end of the chain.
        if (key == "position" && path.find('/') == std::string::npos) {
            // The id comes from the same counter as the level's objects, so it stays unique in the
            // map.
            Placed p{&actual, path, nextId_++};
            json m = {{"id", p.id}, {"name", path}, {"type", ""}, {"point", true}, {"visible", true}, {"rotation", 0},
                      {"width", 0}, {"height", 0},
                      {"x", ((*it)[0].get<double>() - originX_) * kTile}, {"y", (originY_ - (*it)[1].get<double>()) * kTile}};
            placements.push_back(m);
        } else if (key == "overrides") {
            // A template without overrides counts as an empty set, which makes each override of
            // the level a difference.
            json given = expected.value("overrides", json::object());
            for (auto k = it->begin(); k != it->end(); ++k) {
                json fields = json::object();
                for (auto f = k.value().begin(); f != k.value().end(); ++f)
                    if (!given.contains(k.key()) || !given[k.key()].contains(f.key()) || given[k.key()][f.key()] != *f)
                        fields[f.key()] = *f;
                std::string objectPath = k.key().substr(0, k.key().rfind(':'));
                std::string type = k.key().substr(k.key().rfind(':') + 1);
                // For the root "Player", the key "Body:Mover" gives properties such as
                // "Player/Body:Mover.speed", and the key ".:Mover" gives "Player:Mover.speed".
                std::string where = objectPath == "." || objectPath.empty() ? path : path + "/" + objectPath;
                FieldProperties(where + ":", type, fields, props);
            }
        } else if (key == "components" && expected.contains(key) && expected[key].size() == it->size()) {
            // Components are matched by position, so equal counts are required above and equal
            // types below; otherwise fields of unrelated components would be compared. The type
            // may stand under "$type" or "type", and the former wins.
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& a = (*it)[i];
                const json& e = expected[key][i];
                std::string type = a.contains("$type") ? a["$type"].get<std::string>() : a.value("type", std::string());
                json fields = json::object();
                for (auto f = a.begin(); f != a.end(); ++f)
                    if ((!e.contains(f.key()) || e[f.key()] != *f)) fields[f.key()] = *f;
                fields.erase("type");
                fields.erase("$type");
                if ((e.contains("$type") ? e["$type"] : e.value("type", json())) != type)
                    throw Unconvertible{path + ": components differ from the template's"};
                FieldProperties(path + ":", type, fields, props);
            }
        } else if (key == "children" && expected.contains(key) && expected[key].size() == it->size()) {
            for (std::size_t i = 0; i < it->size(); ++i)
                TemplateDifferences(expected[key][i], (*it)[i], path + "/" + (*it)[i].value("name", ""), props, placements);
        } else {
            throw Unconvertible{path + ": " + key + " differs from the template's"};
        }
    }
    // The loop above sees only what the level has. A member the level lacks cannot be written as a
    // property, so it is refused here.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (!actual.contains(it.key())) throw Unconvertible{path + ": the template has " + it.key() + " and the level not"};
}

// Runs the whole conversion. The template's entry with a "map" member marks where the level's own
// objects belong; the entries before and after it must match the scene's first and last roots.
SceneToMap::Output Conversion::Run() {
    const json& objects = scene_["objects"];
    std::size_t marker = 0;
    while (marker < template_.size() && !(template_[marker].is_object() && template_[marker].contains("map"))) ++marker;
    if (marker == template_.size()) throw Unconvertible{"the template has no {\"map\": \"layers\"} entry"};
    std::size_t after = template_.size() - marker - 1;
    // With five template entries and the marker at index 2, two entries follow it. In a scene of
    // nine roots, 0 and 1 pair with the entries before the marker, 7 and 8 with those after it,
    // and 2 to 6 are the level.
    if (objects.size() < marker + after) throw Unconvertible{"fewer root objects than the template has"};
    auto name = [](const json& o) { return o.value("name", o.value("prefab", std::string("GameObject"))); };
    std::vector<std::pair<const json*, const json*>> pairs;
    for (std::size_t i = 0; i < marker; ++i) pairs.emplace_back(&template_[i], &objects[i]);
    for (std::size_t i = 0; i < after; ++i)
        pairs.emplace_back(&template_[marker + 1 + i], &objects[objects.size() - after + i]);
    // Pairs are formed by position alone; comparing the names catches a scene whose roots were
    // added, removed or reordered around the level.
    for (auto [t, o] : pairs)
        if (name(*t) != name(*o)) throw Unconvertible{"root " + name(*o) + " stands where the template has " + name(*t)};

    json layers = json::array();
    std::size_t first = marker, last = objects.size() - after;
    // The terrain must be the level's first root. Its position is the origin for all coordinates,
    // so it is read before any object is written.
    if (first < last && objects[first].contains("components") && !objects[first].contains("prefab") &&
        !objects[first]["components"].empty() && objects[first]["components"][0].value("type", "") == "TileGrid") {
        json p = objects[first].value("position", json::array({0, 0}));
        originX_ = p[0].get<double>();
        originY_ = p[1].get<double>();
    }
    // Ids and paths first: references may point forwards.
    std::vector<std::vector<Placed>> groups;
    for (std::size_t i = first; i < last; ++i) {
        const json& o = objects[i];
        // A group is a bare container at the origin with exactly one member besides its children.
        // Its children then become the layer's objects with their own positions, which would be
        // off if the group were shifted.
        bool group = !o.contains("prefab") && !o.contains("components") && o.contains("children") &&
                     o.value("position", json::array({0, 0})) == json::array({0, 0}) && o.size() == 2;
        std::vector<Placed> placed;
        if (group) {
            for (const json& c : o["children"]) placed.push_back({&c, name(o) + "/" + name(c), nextId_++});
        } else {
            placed.push_back({&o, name(o), nextId_++});
        }
        // If two objects share a path, the later one's id stays and references lead to it.
        for (const Placed& p : placed) ids_[p.path] = p.id;
        groups.push_back(std::move(placed));
    }
    long long layerId = 1;
    std::size_t g = 0;
    // The index g moves along with i, also past the terrain, because the first pass made an entry
    // for each root, the terrain included.
    for (std::size_t i = first; i < last; ++i, ++g) {
        const json& o = objects[i];
        if (i == first && originX_ == o.value("position", json::array({0, 0}))[0] && o.contains("components") &&
            !o["components"].empty() && o["components"][0].value("type", "") == "TileGrid" && !o.contains("prefab")) {
            json layer = TileLayer(o);
            layer["id"] = layerId++;
            layers.push_back(layer);
            continue;
        }
        // The entry of a lone root points at the root itself, while a group's entries point at its
        // children. This also recognises groups with one child or none.
        bool group = groups[g].size() != 1 || groups[g][0].object != &o;
        json list = json::array();
        for (const Placed& p : groups[g]) list.push_back(MapObject(p));
        json layer = {{"id", layerId++}, {"type", "objectgroup"}, {"name", group ? name(o) : std::string("Objects")},
                      {"draworder", "index"}, {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0}, {"objects", list}};
        // Marks a layer whose objects are roots of the scene, as opposed to a group, whose name is
        // the layer's name.
        if (!group) layer["properties"] = json::array({Property("roots", "bool", true)});
        layers.push_back(layer);
    }
    json mapProps = json::array({Property("originX", "float", originX_), Property("originY", "float", originY_)});
    json placements = json::array();
    // Comes after the level because moved template objects need the origin and changed fields may
    // refer to the level's ids.
    for (auto [t, o] : pairs) TemplateDifferences(*t, *o, name(*o), mapProps, placements);
    if (!placements.empty())
        layers.push_back({{"id", layerId++}, {"type", "objectgroup"}, {"name", "Template"}, {"draworder", "index"},
                          {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0}, {"objects", placements},
                          {"properties", json::array({Property("roots", "bool", true)})}});
    // The tileset is still null if no root went through TileLayer; without terrain the map would
    // have neither tiles nor a size.
    if (tileset_.is_null()) throw Unconvertible{"the level has no terrain right after the template's first objects"};
    // Built last, when both counters have passed every id handed out, so they can serve as the
    // next free ids. The first number of the second tileset must match the one MapObject counts
    // from.
    json map = {{"type", "map"},          {"version", "1.8"},          {"tiledversion", "1.8.2"},
                {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"infinite", false},
                {"width", width_},        {"height", height_},         {"tilewidth", 32},
                {"tileheight", 32},       {"compressionlevel", -1},    {"backgroundcolor", kSky},    {"nextlayerid", layerId},
                {"nextobjectid", nextId_}, {"properties", mapProps},
                {"tilesets", json::array({{{"firstgid", 1}, {"source", SceneToMap::kTilesetFile}},
                                          {{"firstgid", 1 + terrainTileCount_}, {"source", art_.prefabTileset}}})},
                {"layers", layers}};
    return {map, tileset_, ""};
}

// The size of a PNG picture from its header, without decoding it.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    // A PNG starts with 8 signature bytes, then the length and name of its first chunk, so the
    // width stands at byte 16 and the height at byte 20. A file shorter than 24 bytes fails the
    // read.
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return false;
    // PNG numbers have the highest byte first: 00 00 01 00 is 256. The bytes are unsigned, so none
    // is sign-extended when shifted.
    auto big = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    width = big(16);
    height = big(20);
    return width > 0 && height > 0;
}

// `file` as a map in `folder` names it: relative where it can be.
std::string Relative(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Works on the path text alone, so the target need not exist. From /p/maps, /p/gen/a.png
    // becomes ../gen/a.png. The relative path is empty where none can be formed, as between two
    // drives, and then the absolute one is used. Slashes are forward on every platform.
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(file, ec).lexically_normal();
    std::filesystem::path b = std::filesystem::absolute(folder, ec).lexically_normal();
    std::filesystem::path r = a.lexically_relative(b);
    return (r.empty() ? a : r).generic_string();
}

}  // namespace

// Reads the terrain atlas, the size of its picture and the prefab tileset. On a failure it sets
// the error and returns what it has so far; on success it leaves the error untouched, so the
// caller should pass in an empty one.
SceneToMap::Art SceneToMap::Art::Load(const std::filesystem::path& generatedAssets, const std::filesystem::path& mapFolder,
                                      std::string& error) {
    Art art;
    const std::filesystem::path atlas = generatedAssets / "atlases" / (std::string(kTerrainAtlas) + ".json");
    engine::JsonFile::Result doc = engine::JsonFile::Read(atlas);
    if (!doc.Ok()) {
        error = doc.error;
        return art;
    }
    art.terrainAtlas = *doc.json;
    const std::filesystem::path picture = atlas.parent_path() / art.terrainAtlas.value("image", std::string());
    if (!PngSize(picture, art.terrainImageWidth, art.terrainImageHeight)) {
        error = picture.string() + ": not a PNG picture";
        return art;
    }
    art.terrainImage = Relative(picture, mapFolder);
    const std::filesystem::path prefabs = generatedAssets / "tiled" / "prefabs.tsj";
    engine::JsonFile::Result tiles = engine::JsonFile::Read(prefabs);
    if (!tiles.Ok()) {
        error = tiles.error + " (the build writes it: cmake --build build)";
        return art;
    }
    art.prefabTileset = Relative(prefabs, mapFolder);
    // Pictures are found by prefab name, which the tiles carry as their type. Missing numbers
    // count as 0, and a later tile of the same type replaces an earlier one.
    for (const json& t : tiles.json->value("tiles", json::array()))
        art.pictures[t.value("type", std::string())] = {t.value("id", 0), t.value("imagewidth", 0), t.value("imageheight", 0)};
    art.prefabTileCount = tiles.json->value("tilecount", 0);
    return art;
}

// Failures come out as text with an empty map and tileset; an empty text means success. Besides
// the refusals of this code, it catches the JSON library's own exceptions, such as a string where
// a coordinate is read, so helpers can read values without checking each type.
SceneToMap::Output SceneToMap::Convert(const json& scene, const json& templateObjects,
                                       const engine::TypeRegistry& types, const Art& art) {
    try {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            return {{}, {}, "not a scene file"};
        Conversion c(scene, templateObjects, types, art);
        return c.Run();
    } catch (const Unconvertible& u) {
        return {{}, {}, u.reason};
    } catch (const json::exception& e) {
        return {{}, {}, std::string("unexpected value: ") + e.what()};
    }
}

}  // namespace tools
