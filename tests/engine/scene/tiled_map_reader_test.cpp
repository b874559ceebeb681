// Tiled maps as scenes: tile layers become terrain, objects prefab instances with
// typed field values and references, polylines paths, and a level template
// surrounds the map; bad maps are refused with the map, the object and the reason.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TileGrid.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// One component with a field for each kind of value the tests set from a map: number, whole
// number, text, vector, colour, reference and list of references. The defaults differ from the
// values the maps give, so a field that was never set shows up in the comparisons.
class Probe : public Behaviour {
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    glm::vec2 size{0.0f};
    Color tint;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    // The strings given here are the names that property keys in the map use, such as
    // "Probe.count" or "Lid:Probe.label". The expected error texts repeat them, so a rename has to
    // reach those too.
    static void Describe(TypeBuilder& t) {
        t.Field("speed", &Probe::speed);
        t.Field("count", &Probe::count);
        t.Field("label", &Probe::label);
        t.Field("size", &Probe::size);
        t.Field("tint", &Probe::tint);
        t.Field("target", &Probe::target);
        t.Field("targets", &Probe::targets);
    }
};

// An ofstream does not create folders, so the parents come first. The stream is a temporary and
// closes at the end of the statement, so the whole text is in the file before a load reads it.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Ids in a tileset are local. The map's firstgid of 1 is added to them, so 1 in the layer data is
// "#", 2 is "=", and gid 3 is the tile whose class is Crate, which has no char and serves only as
// an object.
const char* kTileset = R"({"type": "tileset", "name": "terrain", "tilewidth": 32, "tileheight": 32, "tilecount": 3,
  "tiles": [
    {"id": 0, "properties": [{"name": "char", "type": "string", "value": "#"},
                             {"name": "sprite", "type": "string", "value": "ground"},
                             {"name": "solid", "type": "bool", "value": true}]},
    {"id": 1, "properties": [{"name": "char", "type": "string", "value": "="},
                             {"name": "solid", "type": "bool", "value": true}]},
    {"id": 2, "type": "Crate"}]})";

// The entry {"map": "layers"} marks where the map's own objects go: after Manager and before Goal.
// The order of the roots in the first test depends on it.
const char* kTemplate = R"({"format": 1, "objects": [
  {"name": "Manager", "components": [{"type": "Probe"}]},
  {"map": "layers"},
  {"name": "Goal", "components": [{"type": "Probe", "label": "goal"}]}]})";

// Both the root and its child Lid carry a Probe, so a test can tell a property for the instance
// itself ("Probe.speed") from one for a child ("Lid:Probe.label").
const char* kCrate = R"({"format": 1, "root": {"name": "Crate", "components": [{"type": "Probe"}],
  "children": [{"name": "Lid", "components": [{"type": "Probe"}]}]}})";

// A small map: origin (-2, 5), so pixel (x, y) is world (-2 + x / 32, 5 - y / 32).
std::string Map(const std::string& crateProperties = "", const std::string& extraObject = "") {
    // The two arguments are spliced in as raw JSON, crateProperties at the end of CrateA's
    // property list and extraObject after CrateB in the Crates layer. Each must therefore start
    // with a comma; left empty, they give the good map.
    return R"({"type": "map", "orientation": "orthogonal", "infinite": false, "width": 3, "height": 2,
  "tilewidth": 32, "tileheight": 32,
  "properties": [{"name": "originX", "type": "float", "value": -2},
                 {"name": "originY", "type": "float", "value": 5},
                 {"name": "Manager:Probe.label", "type": "string", "value": "tuned"}],
  "tilesets": [{"firstgid": 1, "source": "terrain.tsj"}],
  "layers": [
    {"id": 1, "type": "tilelayer", "name": "Terrain", "width": 3, "height": 2, "data": [0, 1, 0, 1, 1, 2],
     "properties": [{"name": "layer", "type": "int", "value": 9},
                    {"name": "TilemapCollider.friction", "type": "float", "value": 0.25}]},
    {"id": 2, "type": "objectgroup", "name": "Crates", "objects": [
      {"id": 1, "name": "CrateA", "type": "Crate", "point": true, "x": 32, "y": 64, "properties": [
        {"name": "Probe.speed", "type": "float", "value": 2.5},
        {"name": "Probe.count", "type": "int", "value": 4},
        {"name": "Probe.size", "type": "string", "value": "3, 1"},
        {"name": "Probe.tint", "type": "color", "value": "#80ff0000"},
        {"name": "Probe.target", "type": "object", "value": 2},
        {"name": "Probe.targets[0]", "type": "object", "value": 2},
        {"name": "Probe.targets[1]", "type": "string", "value": "Goal"},
        {"name": "Lid:Probe.label", "type": "string", "value": "lid"})" +
           crateProperties + R"(]},
      {"id": 2, "name": "CrateB", "type": "Crate", "x": 64, "y": 0, "width": 64, "height": 32})" +
           extraObject + R"(]},
    {"id": 3, "type": "objectgroup", "name": "Actors",
     "properties": [{"name": "roots", "type": "bool", "value": true}], "objects": [
      {"id": 3, "name": "Mover", "type": "Crate", "x": 0, "y": 96,
       "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": -32}],
       "properties": [{"name": "path", "type": "string", "value": "Probe.targets"}]},
      {"id": 4, "name": "Goal", "point": true, "x": 160, "y": 32}]}]})";
}

class TiledMapTest : public ::testing::Test {
protected:
    // Puts the tileset beside the map, which names it by a relative path, and registers Probe
    // before any load, since the template and the prefab refer to it by type name.
    void SetUp() override {
        Write(dir_.Path() / "scenes" / "terrain.tsj", kTileset);
        Write(dir_.Path() / "scenes" / "templates" / "Level.json", kTemplate);
        Write(dir_.Path() / "prefabs" / "Crate.json", kCrate);
        WorldOptions o;
        o.captureLog = true;
        o.quietLog = true;
        o.sceneRoots = {dir_.Path()};
        world_ = std::make_unique<World>(o);
        world_->Types().Register<Probe>("Probe");
    }

    // Returns the loader's error text, which is empty on success. Every call overwrites the same
    // Map.tmj, so one test can load several maps in turn.
    std::string Load(const std::string& map) {
        Write(dir_.Path() / "scenes" / "Map.tmj", map);
        return world_->Scenes().LoadSceneFromFile(dir_.Path() / "scenes" / "Map.tmj");
    }
    // Gives a reference in every case, so a test can read fields without a null check. A missing
    // object is recorded as a failure and the shared static Probe stands in, which lets the
    // remaining expectations still run.
    Probe& ProbeAt(const std::string& path) {
        GameObject* o = world_->GetScene().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        static Probe none;
        return o && o->Get<Probe>() ? *o->Get<Probe>() : none;
    }
    // The position is relative to the parent. A missing object gives -99 on each axis, which no
    // test expects, so the comparison fails instead of dereferencing null.
    glm::vec3 At(const std::string& path) {
        GameObject* o = world_->GetScene().FindByPath(path);
        return o ? o->GetTransform().LocalPosition() : glm::vec3(-99.0f);
    }

    // Declared before world_, so it is destroyed after it: the folder outlives the World that
    // loads from it.
    testing_support::TempDir dir_;
    std::unique_ptr<World> world_;
};

TEST_F(TiledMapTest, LayersObjectsAndTemplateBecomeTheScene) {
    ASSERT_EQ(Load(Map()), "");
    std::vector<std::string> roots;
    for (GameObject* r : world_->GetScene().Roots()) roots.push_back(r->Name());
    // Crates stays as a parent object, while the Actors layer has roots set to true, so Mover
    // stands at the top level and no Actors object appears. The map's Goal adds no second root.
    EXPECT_EQ(roots, (std::vector<std::string>{"Manager", "Terrain", "Crates", "Mover", "Goal"}));
    // The map's own property "Manager:Probe.label" reaches into an object that comes from the
    // template.
    EXPECT_EQ(ProbeAt("Manager").label, "tuned");

    GameObject* terrain = world_->GetScene().FindByPath("Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Layer(), 9);
    EXPECT_EQ(At("Terrain"), glm::vec3(-2, 5, 0));
    const TileGrid* grid = terrain->Get<TileGrid>();
    ASSERT_NE(grid, nullptr);
    // The data is row by row, three columns wide: 0, 1, 0 gives ".#." and 1, 1, 2 gives "##=".
    // Zero is an empty cell and becomes a dot.
    EXPECT_EQ(grid->rows, (std::vector<std::string>{".#.", "##="}));
    EXPECT_EQ(grid->solid, "#=");

    Probe& a = ProbeAt("Crates/CrateA");
    // Pixel (32, 64) is one tile right and two down: -2 + 1 = -1 and 5 - 2 = 3.
    EXPECT_EQ(At("Crates/CrateA"), glm::vec3(-1, 3, 0));
    EXPECT_FLOAT_EQ(a.speed, 2.5f);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.size, glm::vec2(3, 1));
    EXPECT_FLOAT_EQ(a.tint.r, 1.0f);
    // Tiled writes colours with alpha first, so in #80ff0000 the 80 is alpha (128 of 255) and ff
    // is red.
    EXPECT_NEAR(a.tint.a, 128.0f / 255.0f, 1e-6);
    GameObject* b = world_->GetScene().FindByPath("Crates/CrateB");
    // The reference is by object id, and CrateB comes after CrateA in the file, so a reference may
    // point forward.
    EXPECT_EQ(a.target.Get(), b);
    ASSERT_EQ(a.targets.size(), 2u);
    EXPECT_EQ(a.targets[0].Get(), b);
    // A string value names its target instead of giving an id.
    EXPECT_EQ(a.targets[1].Get(), world_->GetScene().FindByPath("Goal"));
    EXPECT_EQ(ProbeAt("Crates/CrateA/Lid").label, "lid");
    // A box stands for its centre.
    EXPECT_EQ(At("Crates/CrateB"), glm::vec3(1, 4.5, 0));

    // The polyline's points are children of the instance, in order, and its path.
    EXPECT_EQ(At("Mover"), glm::vec3(-2, 2, 0));
    Probe& mover = ProbeAt("Mover");
    // The "path" property names the list field to fill. The starting point at (0, 0) counts as
    // well, hence three entries.
    ASSERT_EQ(mover.targets.size(), 3u);
    EXPECT_EQ(mover.targets[2].Get(), world_->GetScene().FindByPath("Mover/C"));
    // Points are relative to the instance, so the origin is not added: (64, -32) becomes (2, 1),
    // with y turned over.
    EXPECT_EQ(At("Mover/C"), glm::vec3(2, 1, 0));

    // An unclassed object named after a template object places it.
    EXPECT_EQ(At("Goal"), glm::vec3(3, 4, 0));
    EXPECT_EQ(ProbeAt("Goal").label, "goal");
}

TEST_F(TiledMapTest, ATileObjectIsAnInstanceOfItsTilesClassAtItsAnchor) {
    // Its box is only its picture's size: the object stands at x, y.
    ASSERT_EQ(Load(Map("", R"(, {"id": 9, "name": "Dropped", "gid": 3, "x": 64, "y": 32, "width": 20, "height": 40},
        {"id": 10, "name": "Flipped", "gid": 2147483651, "x": 0, "y": 0, "width": 20, "height": 40,
         "properties": [{"name": "Probe.label", "type": "string", "value": "own"}]})")),
              "");
    // Gid 3 less the firstgid of 1 is tile 2, a Crate. The position is -2 + 2 = 0 and 5 - 1 = 4,
    // with no shift by half the box as for CrateB.
    EXPECT_EQ(At("Crates/Dropped"), glm::vec3(0, 4, 0));
    ASSERT_NE(world_->GetScene().FindByPath("Crates/Dropped/Lid"), nullptr);
    // 2147483651 is 2^31 + 3. The top bit is Tiled's flag for a horizontal flip and must be
    // cleared before the tile is looked up.
    EXPECT_EQ(At("Crates/Flipped"), glm::vec3(-2, 5, 0));
    EXPECT_EQ(ProbeAt("Crates/Flipped").label, "own");
}

TEST_F(TiledMapTest, BadMapsAreRefusedWithTheMapTheObjectAndTheReason) {
    struct Case {
        const char* what;
        std::string map;
        const char* expected;
    };
    // Each map has one thing wrong. The expected text is only a part of the message, and the loop
    // checks the map's path apart from it.
    const Case cases[] = {
        {"unknown prefab class", Map("", R"(, {"id": 9, "name": "Odd", "type": "Crat", "point": true, "x": 0, "y": 0})"),
         "object 9 \"Odd\": unknown prefab class \"Crat\""},
        {"wrong property type", Map(R"(, {"name": "Probe.count", "type": "string", "value": "four"})"),
         "object 1 \"CrateA\": Probe.count: expected an int property"},
        {"unknown field", Map(R"(, {"name": "Probe.sped", "type": "float", "value": 1})"),
         "object 1 \"CrateA\": Probe.sped: unknown field"},
        {"dangling reference", Map(R"(, {"name": "Probe.targets[2]", "type": "object", "value": 77})"),
         "object 1 \"CrateA\": Probe.targets[2]: refers to object 77, which the map does not have"},
        {"tile outside every tileset", R"({"tilewidth": 32, "tileheight": 32, "properties": [{"name": "template", "type": "string", "value": ""}],
            "layers": [{"type": "tilelayer", "name": "T", "width": 1, "height": 1, "data": [5]}]})",
         "layer \"T\": column 0, row 0: tile 5 is in no tileset of the map"},
        {"compressed tiles", R"({"layers": [{"type": "tilelayer", "name": "T", "width": 1, "height": 1, "encoding": "base64", "data": "AAAA"}]})",
         "set the layer format to CSV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_->GetLog().ClearCaptured();
        std::string error = Load(c.map);
        EXPECT_NE(error.find((dir_.Path() / "scenes" / "Map.tmj").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A refused map leaves no objects behind, not even those that were valid before the bad
        // one.
        EXPECT_EQ(world_->GetScene().Roots().size(), 0u);
    }
    // The game goes on: a good map loads after the bad ones.
    EXPECT_EQ(Load(Map()), "");
}

}  // namespace
