/*
 * Turns a Tiled JSON map into a scene document: a list of objects with components, children and
 * prefab overrides. Read loads the map file and Translate runs one Translation over it, which
 * checks the map, gathers tilesets, a scene template and the flattened layers, and indexes the
 * map's objects before it builds anything. Tile layers become grid objects, object layers become
 * groups or root objects, and custom properties are merged in as field values. The results then go
 * into the template at its marker. Problems found on the way are thrown as a Failure and come back
 * as an error line.
 */
#include "engine/scene/TiledMapReader.h"

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <new>
#include <sstream>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/TileGrid.h"

namespace engine {

using nlohmann::json;

namespace {

// Tiled keeps flip flags in the top bits of a tile's global id.
constexpr std::uint32_t kGidMask = 0x1FFFFFFFu;
// The marker in a template's object list where the map's content goes.
constexpr const char* kContentMarker = "layers";

// Thrown by Translation::Fail with the finished error line. It does not derive from
// std::exception, so Translate needs a catch clause of its own for it.
struct Failure {
    std::string text;
};

/// What a tile stands for in the terrain grid.
struct TileMeaning {
    // 0 marks a tile without a "char" property; ReadTileset does not store such a tile.
    char glyph = 0;
    std::string sprite;
    bool solid = false;
};

/// One tileset of the map, by global id.
struct Tileset {
    // A tile's id inside the tileset is its global id minus this: with firstGid 101, global id 105
    // is tile 4.
    std::uint32_t firstGid = 0;
    std::string name;
    std::string atlas;
    // Keyed by the id inside the tileset, not the global id, as `classes` is too.
    std::map<std::uint32_t, TileMeaning> tiles;
    /// The class of each tile that has one: a tile object of that tile without a
    /// class of its own instantiates it.
    std::map<std::uint32_t, std::string> classes;
};

/// A field value property split up: `Sprite:SpriteRenderer.size[0]`.
struct FieldName {
    // Slash-separated names below the object that carries the property; empty means that object
    // itself.
    std::string objectPath;
    std::string type;
    std::string field;
    /// After the field: "[n]" indexes, ".m" members, in order.
    std::vector<std::string> steps;
};

// Splits at the first '.' and looks for the ':' only before it, so an object path cannot contain a
// dot. "Hero/Body:Mover.stops[2].x" gives the path "Hero/Body", the type "Mover", the field
// "stops" and the steps "[2]" and ".x". False means the name is no field value; `out` may then be
// partly filled and must not be used.
bool ParseFieldName(const std::string& name, FieldName& out) {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::size_t colon = name.rfind(':', dot);
    std::size_t typeStart = 0;
    if (colon != std::string::npos) {
        out.objectPath = name.substr(0, colon);
        typeStart = colon + 1;
    }
    out.type = name.substr(typeStart, dot - typeStart);
    if (out.type.empty()) return false;
    std::size_t i = dot + 1;
    std::size_t end = name.find_first_of(".[", i);
    out.field = name.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (out.field.empty()) return false;
    i = end;
    while (i != std::string::npos && i < name.size()) {
        if (name[i] == '[') {
            std::size_t close = name.find(']', i);
            if (close == std::string::npos || close == i + 1) return false;
            std::string digits = name.substr(i + 1, close - i - 1);
            // At most six digits, so the std::stoul in FieldValue cannot overflow; the real limit
            // on an index is checked there.
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return false;
            out.steps.push_back("[" + digits);
            i = close + 1;
        } else if (name[i] == '.') {
            std::size_t next = name.find_first_of(".[", i + 1);
            std::string member = name.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
            if (member.empty()) return false;
            out.steps.push_back("." + member);
            i = next;
        } else {
            return false;
        }
    }
    return true;
}

/// "1.5, -2" as numbers, or nothing when the text is not 2 to 4 numbers.
std::optional<json> NumberList(const std::string& text) {
    json out = json::array();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        std::size_t a = part.find_first_not_of(' ');
        std::size_t b = part.find_last_not_of(' ');
        // An empty part, as in "1,,2", refuses the whole text.
        if (a == std::string::npos) return std::nullopt;
        part = part.substr(a, b - a + 1);
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(part, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // stod stops at the first character it cannot use and accepts "inf" and "nan"; comparing
        // `used` refuses "2px", and the finite check refuses the other two.
        if (used != part.size() || !std::isfinite(v)) return std::nullopt;
        // Whole values are stored as integers, so "1.5, -2" becomes [1.5, -2] and not [1.5, -2.0];
        // below 1e15 the cast is exact.
        if (v == std::floor(v) && std::fabs(v) < 1e15) out.push_back(static_cast<long long>(v));
        else out.push_back(v);
    }
    if (out.size() < 2 || out.size() > 4) return std::nullopt;
    return out;
}

/// Tiled writes colours "#aarrggbb"; the scene files read "#rrggbbaa".
std::string SceneColour(const std::string& tiled) {
    // "#80ff0000" becomes "#ff000080": the alpha pair moves from the front to the end. Text of
    // another length, such as "#rrggbb", passes unchanged.
    if (tiled.size() == 9 && tiled[0] == '#') return "#" + tiled.substr(3) + tiled.substr(1, 2);
    return tiled;
}

/// Deep merge: objects key by key, arrays element by element (nulls keep what was).
void Merge(json& into, const json& from) {
    if (into.is_object() && from.is_object()) {
        // operator[] creates a missing key as null, which the recursive call then overwrites. A
        // null under an object key does replace the old value; only nulls in arrays are skipped.
        for (auto it = from.begin(); it != from.end(); ++it) Merge(into[it.key()], it.value());
        return;
    }
    if (into.is_array() && from.is_array()) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            // FieldValue pads a list with nulls up to the index it sets, so merging [null, null,
            // 5] into [1, 2, 3] gives [1, 2, 5], and into an empty list gives [null, null, 5].
            if (from[i].is_null()) continue;
            while (into.size() <= i) into.push_back(nullptr);
            Merge(into[i], from[i]);
        }
        return;
    }
    into = from;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// An empty path and "." both mean the object itself and give no parts. Empty parts in between are
// kept: "A//B" gives "A", "" and "B".
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    if (path.empty() || path == ".") return parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

/// One map turned into one scene document.
class Translation {
public:
    // Keeps references to `map` and `roots`, and later pointers into `map`, so both must outlive
    // the translation and the map must not change meanwhile. `types` may be null; values are then
    // translated without regard to the fields' types.
    Translation(const json& map, std::string file, std::filesystem::path folder, const AssetRoots& roots,
                const TypeRegistry* types)
        : map_(map), file_(std::move(file)), folder_(std::move(folder)), roots_(roots), types_(types) {}

    json Run();

private:
    struct MapObject {
        const json* source = nullptr;
        long long id = 0;
        std::string name;
        std::string prefab;
        // Where the object ends up in the scene. Object properties that refer to it and the list
        // of its polyline points are written with this path.
        std::string path;
        // True when the object only moves and adjusts a template object of the same name instead
        // of creating a new one.
        bool placement = false;
        bool roots = false;
        // The layer's offset in pixels, added to the object's position before the conversion to
        // world units.
        glm::dvec2 offset{0.0};
    };

    // Throws the line "file: where: reason"; an empty `where` leaves its part out. It does not
    // return, which is why callers use a value right after the check that guards it.
    [[noreturn]] void Fail(const std::string& where, const std::string& reason) const {
        throw Failure{file_ + ": " + (where.empty() ? "" : where + ": ") + reason};
    }
    static std::string ObjectWhere(const MapObject& o) { return "object " + std::to_string(o.id) + " " + Quote(o.name); }

    void CheckMap();
    void ReadTilesets();
    void ReadTileset(const json& entry, std::size_t index);
    const TileMeaning& TileAt(std::uint32_t gid, const std::string& where) const;
    /// The class of the tile `gid` in its tileset, or "".
    std::string TileClass(std::uint32_t gid) const;
    void ReadTemplate();
    void CollectLayers(const json& layers, int depth);
    void IndexObjects();

    json TileLayer(const json& layer);
    json ObjectFromMap(const MapObject& o, bool members);
    void Place(const MapObject& m);
    void ObjectGroup(const json& layer, std::vector<json>& out);

    double Number(const json& owner, const char* key, double fallback, const std::string& where) const;
    // Pixels to world units: one tile is one unit, and y flips because Tiled counts it downwards.
    // With 32-pixel tiles and the origin at 0, pixel (64, 96) becomes (2, -3).
    glm::dvec2 World(double px, double py) const {
        return {originX_ + px / tileWidth_, originY_ - py / tileHeight_};
    }
    json Position(glm::dvec2 p, const json* z) const;

    const json& Properties(const json& owner, const std::string& where) const;
    json PropertyValue(const json& prop, const std::string& typeName, bool whole, const std::string& where) const;
    void FieldValue(json& object, const FieldName& name, const json& prop, const std::string& where) const;
    void ApplyField(json& object, const FieldName& name, const json& fields, const std::string& where) const;
    json JsonText(const json& prop, const std::string& where) const;
    std::string TypeNameOf(const FieldName& name, const std::string& where) const;
    void Members(json& object, const json& props, const std::string& where, const MapObject* self);

    const json& map_;
    std::string file_;
    std::filesystem::path folder_;
    const AssetRoots& roots_;
    const TypeRegistry* types_;

    double tileWidth_ = 32;
    double tileHeight_ = 32;
    double originX_ = 0;
    double originY_ = 0;
    std::vector<Tileset> tilesets_;
    json template_ = json::array();
    std::vector<const json*> layers_;
    // Filled completely by IndexObjects before any layer is built; byId_ maps a map object's id to
    // its index here.
    std::vector<MapObject> objects_;
    std::map<long long, std::size_t> byId_;
    // Index of the next entry of objects_ that ObjectGroup takes.
    std::size_t objectCursor_ = 0;
};

// A missing key gives the fallback, but a key holding the wrong type is an error. The limit of 1e9
// keeps later sums and products of these values finite.
double Translation::Number(const json& owner, const char* key, double fallback, const std::string& where) const {
    auto it = owner.find(key);
    if (it == owner.end()) return fallback;
    if (!it->is_number()) Fail(where, std::string(key) + ": " + detail::TypeError("number", *it));
    double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail(where, std::string(key) + ": number out of range");
    return v;
}

json Translation::Position(glm::dvec2 p, const json* z) const {
    if (z) return json::array({p.x, p.y, *z});
    return json::array({p.x, p.y});
}

// Checks the list so that callers can read "name" and "value" without tests of their own: an entry
// is an object with a text name, a value and, if it has a type, a text one. The result refers into
// `owner` or to a static empty list, so it stays valid as long as the document does.
const json& Translation::Properties(const json& owner, const std::string& where) const {
    static const json kNone = json::array();
    auto it = owner.find("properties");
    if (it == owner.end()) return kNone;
    if (!it->is_array()) Fail(where, "properties: " + detail::TypeError("list of properties", *it));
    if (it->size() > TiledMapReader::kMaxProperties)
        Fail(where, "more than " + std::to_string(TiledMapReader::kMaxProperties) + " properties");
    for (const json& p : *it) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            Fail(where, "properties: each needs a name and a value");
        if (p.contains("type") && !p["type"].is_string())
            Fail(where, "property " + Quote(p["name"].get<std::string>()) + ": type: " +
                            detail::TypeError("text", p["type"]));
    }
    return *it;
}

// Has to run first: the later stages rely on map_ being an object and on the tile size and origin
// set here. A missing "type" or "orientation" is accepted; only a wrong value is refused.
void Translation::CheckMap() {
    if (!map_.is_object()) Fail("", std::string("expected a Tiled map object at the top, got ") + map_.type_name());
    if (auto t = map_.find("type"); t != map_.end() && *t != "map") Fail("", "type: expected \"map\", got " + JsonFile::Brief(*t));
    if (auto o = map_.find("orientation"); o != map_.end() && *o != "orthogonal")
        Fail("", "orientation: only orthogonal maps are read, got " + JsonFile::Brief(*o));
    if (auto inf = map_.find("infinite"); inf != map_.end() && inf->is_boolean() && inf->get<bool>())
        Fail("", "infinite maps are not read (uncheck Infinite in the map's properties)");
    tileWidth_ = Number(map_, "tilewidth", 32, "");
    tileHeight_ = Number(map_, "tileheight", 32, "");
    // World and the polyline code divide by these sizes, so zero must not get through.
    if (tileWidth_ < 1 || tileHeight_ < 1) Fail("", "tilewidth and tileheight must be at least 1 pixel");
    // Only the origin is taken here; ReadTemplate reads "template", and Run applies the rest as
    // field values once the layers are done.
    for (const json& p : Properties(map_, "")) {
        const std::string& name = p["name"].get_ref<const std::string&>();
        const json& v = p["value"];
        if (name == "originX" || name == "originY") {
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 1e9)
                Fail("", "property " + Quote(name) + ": " + detail::TypeError("number", v));
            (name == "originX" ? originX_ : originY_) = v.get<double>();
        }
    }
}

void Translation::ReadTilesets() {
    auto it = map_.find("tilesets");
    if (it == map_.end()) return;
    if (!it->is_array()) Fail("", "tilesets: " + detail::TypeError("list", *it));
    if (it->size() > TiledMapReader::kMaxTilesets)
        Fail("", "more than " + std::to_string(TiledMapReader::kMaxTilesets) + " tilesets");
    for (std::size_t i = 0; i < it->size(); ++i) ReadTileset((*it)[i], i);
}

void Translation::ReadTileset(const json& entry, std::size_t index) {
    std::string where = "tileset " + std::to_string(index);
    if (!entry.is_object()) Fail(where, detail::TypeError("object", entry));
    auto first = entry.find("firstgid");
    // 0 stands for an empty cell in tile data, so ids start at 1; the upper bound keeps the flip
    // bits free.
    if (first == entry.end() || !first->is_number_unsigned() || first->get<std::uint64_t>() < 1 ||
        first->get<std::uint64_t>() > kGidMask)
        Fail(where, "firstgid: expected a whole number from 1");
    Tileset set;
    set.firstGid = static_cast<std::uint32_t>(first->get<std::uint64_t>());
    // Owns the parsed external file while `doc` points into it, so it has to live until the end of
    // the function.
    JsonFile::Result external;
    const json* doc = &entry;
    if (auto source = entry.find("source"); source != entry.end()) {
        if (!source->is_string()) Fail(where, "source: " + detail::TypeError("text", *source));
        where = "tileset " + Quote(source->get<std::string>());
        // The path is relative to the map's folder. Only "firstgid" comes from the map's own
        // entry; name, properties and tiles are read from the external file.
        external = JsonFile::Read(folder_ / source->get<std::string>());
        if (!external.Ok()) Fail(where, external.error);
        doc = external.json.get();
        if (!doc->is_object()) Fail(where, "expected a tileset object");
    }
    if (auto n = doc->find("name"); n != doc->end() && n->is_string()) set.name = n->get<std::string>();
    for (const json& p : Properties(*doc, where))
        if (p["name"] == "atlas") {
            if (!p["value"].is_string()) Fail(where, "property \"atlas\": " + detail::TypeError("text", p["value"]));
            set.atlas = p["value"].get<std::string>();
        }
    if (auto tiles = doc->find("tiles"); tiles != doc->end()) {
        if (!tiles->is_array()) Fail(where, "tiles: " + detail::TypeError("list", *tiles));
        for (const json& t : *tiles) {
            if (!t.is_object() || !t.contains("id") || !t["id"].is_number_unsigned() ||
                t["id"].get<std::uint64_t>() > kGidMask)
                Fail(where, "tiles: each needs a whole-number id");
            auto id = static_cast<std::uint32_t>(t["id"].get<std::uint64_t>());
            std::string tileWhere = where + ": tile " + std::to_string(id);
            // "class" is tried last, so a non-empty "class" wins over "type".
            for (const char* key : {"type", "class"})
                if (auto c = t.find(key); c != t.end() && c->is_string() && !c->get<std::string>().empty())
                    set.classes[id] = c->get<std::string>();
            TileMeaning meaning;
            for (const json& p : Properties(t, tileWhere)) {
                const std::string& name = p["name"].get_ref<const std::string&>();
                const json& v = p["value"];
                if (name == "char") {
                    // size() counts bytes, so a character outside ASCII is refused as well: a grid
                    // row holds one byte per cell. '.' is what TileLayer writes for an empty cell,
                    // and TileGrid does not treat '.' or ' ' as solid.
                    if (!v.is_string() || v.get<std::string>().size() != 1 || v == "." || v == " ")
                        Fail(tileWhere, "property \"char\": expected one character other than '.' and ' ', got " +
                                            JsonFile::Brief(v));
                    meaning.glyph = v.get<std::string>()[0];
                } else if (name == "sprite") {
                    if (!v.is_string()) Fail(tileWhere, "property \"sprite\": " + detail::TypeError("text", v));
                    meaning.sprite = v.get<std::string>();
                } else if (name == "solid") {
                    if (!v.is_boolean()) Fail(tileWhere, "property \"solid\": " + detail::TypeError("bool", v));
                    meaning.solid = v.get<bool>();
                }
            }
            // A tile without "char" is dropped together with its sprite and solid flag. That is no
            // error until a tile layer uses the tile and TileAt fails.
            if (meaning.glyph) set.tiles[id] = meaning;
        }
    }
    tilesets_.push_back(std::move(set));
}

// The owning tileset is the one with the largest firstGid not above `gid`: with tilesets starting
// at 1 and 101, id 105 belongs to the second as tile 4, in whatever order the map lists them.
// `gid` must already be free of flip bits.
std::string Translation::TileClass(std::uint32_t gid) const {
    const Tileset* best = nullptr;
    for (const Tileset& t : tilesets_)
        if (t.firstGid <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
    if (!best) return {};
    auto it = best->classes.find(gid - best->firstGid);
    return it == best->classes.end() ? std::string() : it->second;
}

// Picks the tileset as TileClass does, but a tile without a stored meaning is an error here, since
// the grid needs a character for the cell. The reference points into tilesets_, which does not
// change after ReadTilesets.
const TileMeaning& Translation::TileAt(std::uint32_t gid, const std::string& where) const {
    const Tileset* best = nullptr;
    for (const Tileset& t : tilesets_)
        if (t.firstGid <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
    if (!best) Fail(where, "tile " + std::to_string(gid) + " is in no tileset of the map");
    auto it = best->tiles.find(gid - best->firstGid);
    if (it == best->tiles.end())
        Fail(where, "tile " + std::to_string(gid - best->firstGid) + " of tileset " + Quote(best->name) +
                        " has no \"char\" property");
    return it->second;
}

void Translation::ReadTemplate() {
    std::string name = TiledMapReader::kDefaultTemplate;
    for (const json& p : Properties(map_, ""))
        if (p["name"] == "template") {
            if (!p["value"].is_string()) Fail("", "property \"template\": " + detail::TypeError("text", p["value"]));
            name = p["value"].get<std::string>();
        }
    // An empty "template" property asks for no template: template_ stays an empty list and the
    // scene holds the map's content alone. A map without the property gets the default name.
    if (name.empty()) return;
    std::string relative = "scenes/templates/" + name + ".json";
    if (!AssetRoots::IsSafeName(name)) Fail("", "property \"template\": " + Quote(name) + " is not a usable name");
    auto path = roots_.Locate(relative);
    if (!path) Fail("", "template " + Quote(name) + " not found (no " + relative + " in " + roots_.Describe() + ")");
    JsonFile::Result read = JsonFile::Read(*path);
    if (!read.Ok()) Fail("", "template: " + read.error);
    const json& doc = *read.json;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        Fail("", "template " + read.file + ": expected {\"format\": 1, \"objects\": [...]}");
    // A copy, since placements and map properties change the template's objects.
    template_ = doc["objects"];
}

// Walks the layer tree depth first and keeps only layers that are not groups, so the later stages
// see one flat list in document order. The depth limit bounds the recursion.
void Translation::CollectLayers(const json& layers, int depth) {
    if (!layers.is_array()) Fail("", "layers: " + detail::TypeError("list of layers", layers));
    if (depth > 16) Fail("", "group layers nested deeper than 16 levels");
    for (const json& layer : layers) {
        if (!layer.is_object()) Fail("", "layers: " + detail::TypeError("layer object", layer));
        if (layers_.size() >= TiledMapReader::kMaxLayers)
            Fail("", "more than " + std::to_string(TiledMapReader::kMaxLayers) + " layers");
        auto type = layer.find("type");
        if (type != layer.end() && *type == "group") {
            if (auto inner = layer.find("layers"); inner != layer.end()) CollectLayers(*inner, depth + 1);
            continue;
        }
        layers_.push_back(&layer);
    }
}

std::string LayerName(const json& layer) {
    auto n = layer.find("name");
    return n != layer.end() && n->is_string() ? n->get<std::string>() : std::string();
}

// Records each object's name, prefab, scene path and offset before anything is built, so that an
// object property may refer to an object in a later layer. ObjectGroup walks the result by
// position, so both must visit layers and objects in the same order.
void Translation::IndexObjects() {
    // Only the template's top-level objects can be placed by a map object, not their children.
    std::map<std::string, bool> templateRoots;
    for (const json& t : template_)
        if (t.is_object() && t.contains("name") && t["name"].is_string()) templateRoots[t["name"].get<std::string>()] = true;
    for (const json* layer : layers_) {
        if ((*layer)["type"] != "objectgroup") continue;
        std::string layerName = LayerName(*layer);
        std::string where = "layer " + Quote(layerName);
        bool roots = false;
        for (const json& p : Properties(*layer, where))
            if (p["name"] == "roots") {
                if (!p["value"].is_boolean()) Fail(where, "property \"roots\": " + detail::TypeError("bool", p["value"]));
                roots = p["value"].get<bool>();
            }
        glm::dvec2 offset{Number(*layer, "offsetx", 0, where), Number(*layer, "offsety", 0, where)};
        auto list = layer->find("objects");
        if (list == layer->end()) continue;
        if (!list->is_array()) Fail(where, "objects: " + detail::TypeError("list", *list));
        for (const json& o : *list) {
            if (objects_.size() >= TiledMapReader::kMaxObjects)
                Fail("", "more than " + std::to_string(TiledMapReader::kMaxObjects) + " objects");
            if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer())
                Fail(where, "objects: each needs a whole-number id");
            MapObject m;
            m.source = &o;
            m.id = o["id"].get<long long>();
            m.roots = roots;
            m.offset = offset;
            if (auto n = o.find("name"); n != o.end()) {
                if (!n->is_string()) Fail(ObjectWhere(m), "name: " + detail::TypeError("text", *n));
                m.name = n->get<std::string>();
            }
            // Tiled 1.8 calls the class "type"; later versions write "class".
            for (const char* key : {"type", "class"})
                if (auto c = o.find(key); c != o.end()) {
                    if (!c->is_string()) Fail(ObjectWhere(m), std::string(key) + ": " + detail::TypeError("text", *c));
                    if (!c->get<std::string>().empty()) m.prefab = c->get<std::string>();
                }
            if (auto gid = o.find("gid"); gid != o.end()) {
                if (!gid->is_number_unsigned()) Fail(ObjectWhere(m), "gid: expected a tile number");
                // The object's own class goes before its tile's class. The mask takes off the flip
                // flags, which are not part of the id.
                if (m.prefab.empty()) m.prefab = TileClass(static_cast<std::uint32_t>(gid->get<std::uint64_t>() & kGidMask));
            }
            // '/' separates the names in an object path, so a name containing one could not be
            // addressed.
            if (m.name.find('/') != std::string::npos)
                Fail(ObjectWhere(m), "object names cannot contain '/'");
            // An object with "components" or "children" of its own builds something new, so it
            // does not count as a placement even when its name matches a template object.
            bool structured = false;
            for (const json& p : Properties(o, ObjectWhere(m)))
                structured = structured || p["name"] == "components" || p["name"] == "children";
            m.placement = m.prefab.empty() && !structured && templateRoots.count(m.name) > 0;
            std::string effective = m.name.empty() ? (m.prefab.empty() ? "GameObject" : m.prefab) : m.name;
            // Objects normally sit under a group named after their layer: "Door" in layer "Props"
            // gets "Props/Door". In a "roots" layer, or when it places a template object, its path
            // is just "Door".
            m.path = (roots || m.placement) ? effective : layerName + "/" + effective;
            if (!byId_.emplace(m.id, objects_.size()).second)
                Fail(ObjectWhere(m), "a second object with id " + std::to_string(m.id));
            objects_.push_back(std::move(m));
        }
    }
}

json Translation::JsonText(const json& prop, const std::string& where) const {
    const std::string& name = prop["name"].get_ref<const std::string&>();
    if (!prop["value"].is_string()) Fail(where, name + ": expected JSON text");
    JsonFile::Result parsed = JsonFile::Parse(prop["value"].get<std::string>(), name);
    if (!parsed.Ok()) Fail(where, parsed.error);
    if (!parsed.json->is_array()) Fail(where, name + ": expected a JSON list");
    return *parsed.json;
}

// An empty result means the type is unknown, which happens without a registry; PropertyValue then
// goes by the Tiled type alone. With a registry, a misspelt type or field name is reported here.
std::string Translation::TypeNameOf(const FieldName& name, const std::string& where) const {
    if (!types_) return {};
    const TypeInfo* type = types_->Find(name.type);
    if (!type) Fail(where, name.type + "." + name.field + ": unknown behaviour type " + Quote(name.type));
    const FieldInfo* field = type->FindField(name.field);
    if (!field) Fail(where, name.type + "." + name.field + ": unknown field");
    return field->typeName;
}

// Works in two steps: the Tiled type decides what the raw value must be, then the field's type
// decides what it is turned into. `whole` is false when the name had steps such as "[0]"; the
// field's type then describes the list and not the element, so the second step is skipped.
json Translation::PropertyValue(const json& prop, const std::string& typeName, bool whole,
                                const std::string& where) const {
    const std::string& name = prop["name"].get_ref<const std::string&>();
    std::string tiledType = prop.contains("type") ? prop["type"].get<std::string>() : "string";
    const json& v = prop["value"];
    auto wrong = [&](const char* expected) {
        Fail(where, name + ": a " + tiledType + " property holding " + JsonFile::Brief(v) + " (expected " +
                        expected + ")");
    };
    json value;
    if (tiledType == "bool") {
        if (!v.is_boolean()) wrong("bool");
        value = v;
    } else if (tiledType == "int") {
        if (!v.is_number_integer()) wrong("whole number");
        value = v;
    } else if (tiledType == "float") {
        if (!v.is_number()) wrong("number");
        value = v;
    } else if (tiledType == "string" || tiledType == "file") {
        if (!v.is_string()) wrong("text");
        value = v;
    } else if (tiledType == "color") {
        if (!v.is_string()) wrong("colour");
        // A colour property left unset holds empty text and becomes null.
        value = v.get<std::string>().empty() ? json(nullptr) : json(SceneColour(v.get<std::string>()));
    } else if (tiledType == "object") {
        if (!v.is_number_integer()) wrong("object id");
        long long id = v.get<long long>();
        // 0 is Tiled's value for "no object"; it becomes an empty path.
        if (id == 0) {
            value = "";
        } else {
            auto it = byId_.find(id);
            if (it == byId_.end()) Fail(where, name + ": refers to object " + std::to_string(id) + ", which the map does not have");
            value = objects_[it->second].path;
        }
    } else {
        Fail(where, name + ": " + tiledType + " properties are not read; give each field its own property");
    }
    if (!whole || typeName.empty()) {
        // List elements and members are typed by the builder; numbers written as
        // text ("1.5, 2") stand for the vectors and colours lists hold.
        if (value.is_string())
            if (auto numbers = NumberList(value.get<std::string>())) return *numbers;
        return value;
    }
    const std::string t = typeName;
    auto mismatch = [&](const std::string& expected) {
        Fail(where, name + ": expected " + expected + " for a field of type " + t + ", got a " + tiledType +
                        " property " + JsonFile::Brief(v));
    };
    if (t == "number") {
        if (!value.is_number()) mismatch("an int or float property");
    } else if (t == "integer") {
        if (value.is_number_float()) {
            double d = value.get<double>();
            // An integer field takes 3.0 as 3 but refuses 3.5 and sizes beyond 2147483647. The
            // range check has to come before the cast, which is undefined for a double that does
            // not fit.
            if (d != std::floor(d) || std::fabs(d) > 2147483647.0) mismatch("a whole number");
            value = static_cast<long long>(d);
        } else if (!value.is_number_integer()) {
            mismatch("an int property");
        }
    } else if (t == "bool") {
        if (!value.is_boolean()) mismatch("a bool property");
    } else if (t == "text" || t == "spawn template name") {
        // An object property has become a path by now, which is text too, so the Tiled type is
        // checked to keep it out of text fields.
        if (!value.is_string() || tiledType == "object") mismatch("a string property");
    } else if (t.rfind("vector", 0) == 0) {
        std::optional<json> numbers = value.is_string() ? NumberList(value.get<std::string>()) : std::nullopt;
        if (!numbers) mismatch("numbers as text, \"x, y\"");
        value = *numbers;
    } else if (t.rfind("colour", 0) == 0) {
        if (!value.is_string() && !value.is_null()) mismatch("a color property or \"r, g, b, a\"");
        // Text that does not start with '#' must be numbers, so "1, 0, 0, 1" becomes [1, 0, 0, 1].
        // The null of an unset colour passes through.
        if (value.is_string() && value.get<std::string>().rfind('#', 0) != 0) {
            std::optional<json> numbers = NumberList(value.get<std::string>());
            if (!numbers) mismatch("a color property or \"r, g, b, a\"");
            value = *numbers;
        }
    } else if (t.rfind("object path", 0) == 0) {
        if (!value.is_string()) mismatch("an object property or an object path");
    } else if (t == "list" || t == "list of bound calls") {
        mismatch("one property per element, " + name + "[0], " + name + "[1], ...");
    } else if (value.is_string()) {
        // Field types not named above still get a list when the text reads as 2 to 4 numbers;
        // other text stays text.
        if (auto numbers = NumberList(value.get<std::string>())) value = *numbers;
    }
    return value;
}

// Follows the object path down through "children" and merges `fields` into the component of the
// named type; it does not add a missing component. Where the walk meets a prefab, whose inner
// objects are not in this document, the fields go to its "overrides" instead: on a prefab,
// "Body:Mover.speed" is stored under the key "Body:Mover", and "Mover.speed" under ".:Mover".
void Translation::ApplyField(json& object, const FieldName& name, const json& fields, const std::string& where) const {
    std::vector<std::string> parts = SplitPath(name.objectPath);
    json* at = &object;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        json* child = nullptr;
        if (auto c = at->find("children"); c != at->end() && c->is_array())
            for (json& candidate : *c)
                if (candidate.is_object() && candidate.value("name", std::string()) == parts[i]) {
                    child = &candidate;
                    break;
                }
        // Children written beside a prefab were tried first, so only a name not found among them
        // is taken to lie inside the prefab, along with the rest of the path.
        if (!child && at->contains("prefab")) {
            std::string inside;
            for (std::size_t k = i; k < parts.size(); ++k) inside += (inside.empty() ? "" : "/") + parts[k];
            Merge((*at)["overrides"][inside + ":" + name.type], fields);
            return;
        }
        if (!child) Fail(where, name.objectPath + ": no child object " + Quote(parts[i]));
        at = child;
    }
    if (at->contains("prefab")) {
        Merge((*at)["overrides"][".:" + name.type], fields);
        return;
    }
    if (auto list = at->find("components"); list != at->end() && list->is_array())
        for (json& c : *list) {
            if (!c.is_object()) continue;
            bool dollar = c.contains("$type");
            // "$type" goes first: where it is present, "type" is an ordinary field of the
            // behaviour.
            const json& type = dollar ? c["$type"] : c.value("type", json());
            if (type != name.type) continue;
            if (!dollar && fields.contains("type")) {
                // The field "type" needs the behaviour's own type name out of its way.
                c["$type"] = c["type"];
                c.erase("type");
            }
            Merge(c, fields);
            return;
        }
    Fail(where, name.type + "." + name.field + ": the object has no " + name.type + " component");
}

// Wraps the value in the structure its steps describe and hands that to ApplyField. Setting
// "Mover.stops[2].x" to 5 builds {"stops": [null, null, {"x": 5}]}. Merge skips the nulls, so
// several properties can fill one list in any order.
void Translation::FieldValue(json& object, const FieldName& name, const json& prop, const std::string& where) const {
    std::string typeName = TypeNameOf(name, where);
    json value = PropertyValue(prop, typeName, name.steps.empty(), where);
    // Build the field's value from the steps, then merge it into the object.
    json fields = json::object();
    // Points at the spot still to be filled: each step turns it into a list or an object and moves
    // on inside, and the value lands where the steps end.
    json* at = &fields[name.field];
    for (const std::string& step : name.steps) {
        if (step[0] == '[') {
            std::size_t index = std::stoul(step.substr(1));
            // Checked before the padding loop, so a large index is refused before a list of that
            // length is made.
            if (index >= kMaxFieldListLength) Fail(where, prop["name"].get<std::string>() + ": " + detail::ListTooLong(index + 1));
            *at = json::array();
            for (std::size_t i = 0; i <= index; ++i) at->push_back(nullptr);
            at = &(*at)[index];
        } else {
            *at = json::object();
            at = &(*at)[step.substr(1)];
        }
    }
    *at = std::move(value);
    ApplyField(object, name, fields, where);
}

// Applies the custom properties of an object or a tile layer. Field values are only collected in
// the loop and applied at the end, because they may aim at components and children that other
// properties or the polyline add, whatever order the properties come in. `self` is null for a tile
// layer, where "path" and "points" count as unknown.
void Translation::Members(json& object, const json& props, const std::string& where, const MapObject* self) {
    std::vector<std::pair<FieldName, const json*>> fields;
    std::string pathField;
    std::vector<std::string> pointNames;
    for (const json& p : props) {
        const std::string& name = p["name"].get_ref<const std::string&>();
        const json& v = p["value"];
        FieldName field;
        if (ParseFieldName(name, field)) {
            fields.emplace_back(std::move(field), &p);
        } else if (name == "tag") {
            if (!v.is_string()) Fail(where, "tag: " + detail::TypeError("text", v));
            object["tag"] = v;
        } else if (name == "layer") {
            if (!v.is_string() && !v.is_number_integer()) Fail(where, "layer: expected a layer name or number");
            object["layer"] = v;
        } else if (name == "active" || name == "persistent") {
            if (!v.is_boolean()) Fail(where, name + ": " + detail::TypeError("bool", v));
            object[name] = v;
        } else if (name == "scale") {
            std::optional<json> numbers = v.is_string() ? NumberList(v.get<std::string>()) : std::nullopt;
            if (!numbers || numbers->size() > 3) Fail(where, "scale: expected \"sx, sy\" or \"sx, sy, sz\"");
            object["scale"] = *numbers;
        } else if (name == "rotation") {
            std::optional<json> numbers = v.is_string() ? NumberList(v.get<std::string>()) : std::nullopt;
            if (!numbers || numbers->size() != 3) Fail(where, "rotation: expected Euler degrees \"x, y, z\"");
            object["rotation"] = *numbers;
        } else if (name == "z") {
            if (!v.is_number()) Fail(where, "z: " + detail::TypeError("number", v));
            // Callers set the position before this runs, so z joins the x and y worked out there.
            if (object.contains("position")) object["position"] = json::array({object["position"][0], object["position"][1], v});
        } else if (name == "components" || name == "children") {
            json list = JsonText(p, where);
            // Appended, not assigned: a tile layer keeps its grid, collider and renderer, and the
            // property adds to them.
            for (json& e : list) object[name].push_back(std::move(e));
        } else if (name == "path" && self) {
            if (!v.is_string() || !ParseFieldName(v.get<std::string>(), field))
                Fail(where, "path: expected the list field of the points, \"<path>:<Type>.<field>\"");
            // Only checked and stored here; the points are made after the loop, when "points" has
            // been read too.
            pathField = v.get<std::string>();
        } else if (name == "points" && self) {
            if (!v.is_string()) Fail(where, "points: expected the points' names, \"A, B\"");
            std::stringstream in(v.get<std::string>());
            std::string part;
            while (std::getline(in, part, ',')) {
                std::size_t a = part.find_first_not_of(' ');
                std::size_t b = part.find_last_not_of(' ');
                // An empty name is kept so that the count still matches the polyline; it is
                // refused when its point is made.
                pointNames.push_back(a == std::string::npos ? std::string() : part.substr(a, b - a + 1));
            }
        } else {
            Fail(where, "unknown property " + Quote(name));
        }
    }
    if (self && self->source->contains("polyline")) {
        const json& line = (*self->source)["polyline"];
        if (!line.is_array() || line.size() > kMaxFieldListLength) Fail(where, "polyline: expected a list of points");
        if (pathField.empty()) Fail(where, "a polyline needs the property \"path\" naming the list field of its points");
        if (!pointNames.empty() && pointNames.size() != line.size())
            Fail(where, "points: " + std::to_string(pointNames.size()) + " names for " + std::to_string(line.size()) +
                            " points");
        json names = json::array();
        for (std::size_t i = 0; i < line.size(); ++i) {
            const json& pt = line[i];
            std::string w = where + ": polyline point " + std::to_string(i);
            if (!pt.is_object()) Fail(w, detail::TypeError("point {x, y}", pt));
            // Names from "points" are used when given; otherwise the points are called A to Z, and
            // index 26 goes on with "P27".
            std::string name = i < pointNames.size() ? pointNames[i]
                               : i < 26          ? std::string(1, static_cast<char>('A' + i))
                                                 : "P" + std::to_string(i + 1);
            if (name.empty() || name.find('/') != std::string::npos) Fail(w, "unusable point name " + Quote(name));
            // Polyline points are relative to their object, so only the scale and the y flip
            // apply, not the map's origin: with 32-pixel tiles, {64, -32} becomes (2, 1).
            json child = {{"name", name},
                          {"position", json::array({Number(pt, "x", 0, w) / tileWidth_, -Number(pt, "y", 0, w) / tileHeight_})}};
            object["children"].push_back(std::move(child));
            // The list field gets full scene paths, built on the path IndexObjects worked out, and
            // not the bare point names.
            names.push_back(self->path + "/" + name);
        }
        FieldName field;
        ParseFieldName(pathField, field);
        json fields = json::object();
        fields[field.field] = names;
        ApplyField(object, field, fields, where);
    }
    for (const auto& [field, prop] : fields) FieldValue(object, field, *prop, where);
}

// Builds one scene object from a map object. `members` is false for a placement, which needs only
// the position and rotation; Place reads the properties itself.
json Translation::ObjectFromMap(const MapObject& m, bool members) {
    const json& o = *m.source;
    std::string where = ObjectWhere(m);
    for (const char* unread : {"text", "polygon"})
        if (o.contains(unread)) Fail(where, std::string(unread) + " objects are not read");
    double x = Number(o, "x", 0, where) + m.offset.x;
    double y = Number(o, "y", 0, where) + m.offset.y;
    double w = Number(o, "width", 0, where);
    double h = Number(o, "height", 0, where);
    double rotation = Number(o, "rotation", 0, where);
    // A tile object stands at its anchor (its tileset's object alignment); its size
    // is only its picture's.
    bool point = o.value("point", false) || o.contains("polyline") || o.contains("gid");
    if (!point && (w != 0 || h != 0)) {
        // A box stands for its centre; Tiled turns it about its top-left corner.
        double r = rotation * 3.14159265358979323846 / 180.0;
        // Half the size, turned by the rotation, leads from the corner to the centre: a 64x32 box
        // adds (32, 16) when unturned and (-16, 32) at 90 degrees.
        x += (w / 2) * std::cos(r) - (h / 2) * std::sin(r);
        y += (w / 2) * std::sin(r) + (h / 2) * std::cos(r);
    }
    json object = json::object();
    if (!m.prefab.empty()) {
        if (!AssetRoots::IsSafeName(m.prefab) || !roots_.Locate(AssetRoots::PrefabFile(m.prefab)))
            Fail(where, "unknown prefab class " + Quote(m.prefab) + " (no " + AssetRoots::PrefabFile(m.prefab) +
                            " in " + roots_.Describe() + ")");
        object["prefab"] = m.prefab;
    }
    if (!m.name.empty()) object["name"] = m.name;
    object["position"] = Position(World(x, y), nullptr);
    // Tiled counts rotation clockwise with y pointing down; the scene's y points up, so the sign
    // flips.
    if (rotation != 0) object["rotation"] = -rotation;
    if (members) Members(object, Properties(o, where), where, &m);
    return object;
}

// Takes the layer's entries from objects_ through objectCursor_. IndexObjects has already checked
// the layer's properties, which is why "roots" is read as a bool without a test.
void Translation::ObjectGroup(const json& layer, std::vector<json>& out) {
    std::string name = LayerName(layer);
    bool roots = false;
    for (const json& p : Properties(layer, "layer " + Quote(name)))
        if (p["name"] == "roots") roots = p["value"].get<bool>();
    // The group gets no position, since the layer's offset is already in the position of each
    // object.
    json group = {{"name", name}, {"children", json::array()}};
    auto list = layer.find("objects");
    std::size_t count = list != layer.end() && list->is_array() ? list->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const MapObject& m = objects_[objectCursor_++];
        // A placement changes the template and adds nothing to the layer's output, but it has used
        // up its entry in objects_ all the same.
        if (m.placement) {
            Place(m);
            continue;
        }
        json object = ObjectFromMap(m, true);
        if (roots) out.push_back(std::move(object));
        else group["children"].push_back(std::move(object));
    }
    if (!roots) out.push_back(std::move(group));
}

// Writes a map object's position and field values into the template object of the same name.
// IndexObjects marks a placement only when such an object exists, so `target` is found; if several
// share the name, the last one is taken.
void Translation::Place(const MapObject& m) {
    json* target = nullptr;
    for (json& t : template_)
        if (t.is_object() && t.value("name", std::string()) == m.name) target = &t;
    json placed = ObjectFromMap(m, false);
    (*target)["position"] = placed["position"];
    // ObjectFromMap leaves out a rotation of 0, so an unturned map object keeps the rotation the
    // template gives.
    if (placed.contains("rotation")) (*target)["rotation"] = placed["rotation"];
    for (const json& p : Properties(*m.source, ObjectWhere(m))) {
        FieldName field;
        if (!ParseFieldName(p["name"].get<std::string>(), field))
            Fail(ObjectWhere(m), "property " + Quote(p["name"].get<std::string>()) +
                                     ": an object placing a template object takes field values only");
        FieldValue(*target, field, p, ObjectWhere(m));
    }
}

// Turns a tile layer into one object with a TileGrid, a collider and a renderer. Each tile number
// becomes the character its tileset gives it, and the legend tells the renderer which sprite a
// character stands for.
json Translation::TileLayer(const json& layer) {
    std::string name = LayerName(layer);
    std::string where = "layer " + Quote(name);
    if (layer.contains("chunks")) Fail(where, "infinite maps are not read");
    if (auto e = layer.find("encoding"); e != layer.end() && *e != "csv")
        Fail(where, "tile data in " + JsonFile::Brief(*e) + " is not read (set the layer format to CSV)");
    double width = Number(layer, "width", 0, where);
    double height = Number(layer, "height", 0, where);
    // Compared as doubles before the casts below, which are undefined for a negative or far too
    // large value. The limits are those of TileGrid::RowsProblem.
    if (width < 0 || height < 0 || width != std::floor(width) || height != std::floor(height) ||
        width > static_cast<double>(TileGrid::kMaxColumns) || height > static_cast<double>(TileGrid::kMaxRows) ||
        width * height > static_cast<double>(TileGrid::kMaxCells))
        Fail(where, "a grid of " + detail::NumberText(width) + "x" + detail::NumberText(height) +
                        " tiles is larger than a terrain may be");
    auto w = static_cast<std::size_t>(width);
    auto h = static_cast<std::size_t>(height);
    auto data = layer.find("data");
    if (data == layer.end() || !data->is_array() || data->size() != w * h)
        Fail(where, "data: expected " + std::to_string(w * h) + " tile numbers");
    json rows = json::array();
    std::string solid;
    json legend = json::object();
    std::string atlas;
    // Tiles of all tilesets go in, whether this layer uses them or not, and the tilesets share one
    // set of characters. A character is solid if at least one tile with it is solid; for the
    // sprite and the atlas, the last one read wins.
    for (const Tileset& set : tilesets_)
        for (const auto& [id, meaning] : set.tiles) {
            std::string glyph(1, meaning.glyph);
            if (meaning.solid && solid.find(meaning.glyph) == std::string::npos) solid += glyph;
            if (!meaning.sprite.empty()) legend[glyph] = meaning.sprite;
            if (!set.atlas.empty()) atlas = set.atlas;
        }
    for (std::size_t row = 0; row < h; ++row) {
        std::string text(w, '.');
        for (std::size_t col = 0; col < w; ++col) {
            // The data is one list, row by row from the top: in a layer 10 wide, column 3 of row 2
            // is entry 23.
            const json& cell = (*data)[row * w + col];
            if (!cell.is_number_unsigned()) Fail(where, "data: expected tile numbers, got " + JsonFile::Brief(cell));
            // The mask drops the flip flags, so a flipped tile reads as the plain one: 0x80000005
            // becomes 5. A 0 is an empty cell and keeps its '.'.
            auto gid = static_cast<std::uint32_t>(cell.get<std::uint64_t>() & kGidMask);
            if (gid == 0) continue;
            text[col] = TileAt(gid, where + ": column " + std::to_string(col) + ", row " + std::to_string(row)).glyph;
        }
        rows.push_back(std::move(text));
    }
    // cellSize 1 agrees with World, where one tile is one unit.
    json grid = {{"type", "TileGrid"}, {"cellSize", 1}, {"solid", solid}, {"rows", std::move(rows)}};
    json renderer = {{"type", "TilemapRenderer"}, {"legend", legend}};
    if (!atlas.empty()) renderer["atlas"] = atlas;
    json object = {{"name", name},
                   {"position", Position(World(Number(layer, "offsetx", 0, where), Number(layer, "offsety", 0, where)),
                                         nullptr)},
                   {"components", json::array({grid, json{{"type", "TilemapCollider"}}, renderer})}};
    // Called once the three components exist, so that a layer property such as "TileGrid.cellSize"
    // finds its component.
    Members(object, Properties(layer, where), where, nullptr);
    return object;
}

// The order of the stages matters: tile classes come from the tilesets, placements are recognised
// by the template's names, and object paths must be known before a layer is translated.
json Translation::Run() {
    CheckMap();
    ReadTilesets();
    ReadTemplate();
    auto layers = map_.find("layers");
    if (layers == map_.end()) Fail("", "layers: missing");
    CollectLayers(*layers, 0);
    IndexObjects();

    std::vector<json> content;
    for (const json* layer : layers_) {
        auto type = layer->find("type");
        if (type == layer->end() || !type->is_string()) Fail("layer " + Quote(LayerName(*layer)), "type: missing");
        if (*type == "tilelayer") content.push_back(TileLayer(*layer));
        else if (*type == "objectgroup") ObjectGroup(*layer, content);
        else if (*type != "imagelayer") Fail("layer " + Quote(LayerName(*layer)), "unknown layer type " + JsonFile::Brief(*type));
    }
    // Applied after the layers, so where a placement and a map property set the same field of a
    // template object, the map property wins.
    for (const json& p : Properties(map_, "")) {
        const std::string& name = p["name"].get_ref<const std::string&>();
        if (name == "template" || name == "originX" || name == "originY") continue;
        FieldName field;
        if (!ParseFieldName(name, field)) Fail("", "unknown map property " + Quote(name));
        std::vector<std::string> parts = SplitPath(field.objectPath);
        if (parts.empty()) Fail("", "property " + Quote(name) + ": a map property starts with a template object's name, \"<object>:<Type>.<field>\"");
        json* target = nullptr;
        for (json& t : template_)
            if (t.is_object() && t.value("name", std::string()) == parts[0]) target = &t;
        if (!target) Fail("", "property " + Quote(name) + ": the template has no object " + Quote(parts[0]));
        // The first name has picked the template object, so the path is cut to what lies below it:
        // "Canvas/Score" becomes "Score", and "Canvas" becomes empty.
        field.objectPath = field.objectPath.substr(parts[0].size());
        if (!field.objectPath.empty()) field.objectPath = field.objectPath.substr(1);
        FieldValue(*target, field, p, "map property");
    }

    json objects = json::array();
    bool placed = false;
    for (json& t : template_) {
        // The marker is an object whose single key is "map". The map's content takes its place, so
        // the template decides what comes before and after it.
        if (t.is_object() && t.size() == 1 && t.value("map", std::string()) == kContentMarker) {
            for (json& c : content) objects.push_back(std::move(c));
            placed = true;
            continue;
        }
        objects.push_back(std::move(t));
    }
    // Without a marker, and so also without a template, the map's content goes at the end.
    if (!placed)
        for (json& c : content) objects.push_back(std::move(c));
    return json{{"format", 1}, {"objects", std::move(objects)}};
}

}  // namespace

// Passes on the map's own folder because external tilesets are named relative to it. A map that
// cannot be read or parsed gives back the result of that reading, error included.
JsonFile::Result TiledMapReader::Read(const std::filesystem::path& path, const AssetRoots& roots,
                                      const TypeRegistry* types) {
    JsonFile::Result file = JsonFile::Read(path);
    if (!file.Ok()) return file;
    JsonFile::Result out = Translate(*file.json, file.file, path.parent_path(), roots, types);
    out.bytes = file.bytes;
    return out;
}

// Turns a failed translation into text in `error`; `json` is set only once Run has finished. A
// Failure's text already begins with the file name, while the other handlers add it. bad_alloc has
// to be caught ahead of std::exception, its base class.
JsonFile::Result TiledMapReader::Translate(const json& map, const std::string& file, const std::filesystem::path& folder,
                                           const AssetRoots& roots, const TypeRegistry* types) {
    JsonFile::Result out;
    out.file = file;
    try {
        Translation translation(map, file, folder, roots, types);
        out.json = std::make_shared<const json>(translation.Run());
    } catch (const Failure& f) {
        out.error = f.text;
    } catch (const std::bad_alloc&) {
        out.error = file + ": out of memory while reading the map";
    } catch (const std::exception& e) {
        out.error = file + ": cannot read the map: " + e.what();
    }
    return out;
}

}  // namespace engine
