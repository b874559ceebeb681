// The JSON scene and prefab loader: every field type, prefab instances with
// overrides and internal references, spawn templates, and the refusal of bad files
// (one error line naming file, object, field and reason; nothing left behind).

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// The smallest behaviour a reference, an override or a bound call can aim at. A file can set id
// but not bumps, because Describe leaves bumps out, so a non-zero bumps proves that an operation
// really ran.
class Marker : public Behaviour {
public:
    int id = 0;
    int bumps = 0;
    void Bump() { ++bumps; }
    // Takes an argument so that bound calls are tested both with and without an "arg" value.
    void BumpBy(int n) { bumps += n; }
    // The loader finds members through the strings registered here. Renaming one breaks the JSON
    // in the tests and the error texts that quote it, even though the C++ still compiles.
    static void Describe(TypeBuilder& t) {
        t.Field("id", &Marker::id);
        t.Operation("Bump", &Marker::Bump);
        t.Operation("BumpBy", &Marker::BumpBy);
    }
};

// One member for each kind of value the loader converts: numbers, bool, text, vectors, colour,
// references, lists, bound calls and a spawn template. The initialisers of speed, count and label
// are checked by the "Defaults" object in ReadsEveryFieldType, so changing one means changing that
// test too.
class AllFields : public Behaviour {
public:
    float speed = 1.5f;
    int count = 3;
    bool flag = false;
    std::string label = "none";
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    Color tint;
    Ref<GameObject> target;
    // A reference to a behaviour rather than an object. The file still writes an object path, and
    // the loader picks the behaviour of this type on that object.
    Ref<Marker> marker;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> targets;
    CallList onFire;
    // A handle to a prefab, null when the file names none. Loading the field does not build the
    // prefab's objects.
    Prefab spawn;
    // Deliberately registered under the same key that normally selects a component's type, so that
    // the "$type" spelling has something to disambiguate.
    std::string type = "none";

    static void Describe(TypeBuilder& t) {
        t.Field("speed", &AllFields::speed);
        t.Field("count", &AllFields::count);
        t.Field("flag", &AllFields::flag);
        t.Field("label", &AllFields::label);
        t.Field("size", &AllFields::size);
        t.Field("offset", &AllFields::offset);
        t.Field("tint", &AllFields::tint);
        t.Field("target", &AllFields::target);
        t.Field("marker", &AllFields::marker);
        t.Field("numbers", &AllFields::numbers);
        t.Field("targets", &AllFields::targets);
        t.Field("onFire", &AllFields::onFire);
        t.Field("spawn", &AllFields::spawn);
        t.Field("type", &AllFields::type);
    }
};

// Records its hooks so a test can see that a refused file ran none.
class Hooked : public Behaviour {
public:
    // Shared by every Hooked in the process, so entries outlive a world and even a test. Whoever
    // asserts on it must clear it first; SetUp does so per test, and the loops below do it again
    // per case.
    static inline std::vector<std::string> journal;
    std::string label;
    // Writes the label as it stands when the hook runs. An entry such as "made:created" therefore
    // also proves that fields were filled from the file before the hooks were called.
    void OnCreated() override { journal.push_back(label + ":created"); }
    void OnEnabled() override { journal.push_back(label + ":enabled"); }
    static void Describe(TypeBuilder& t) { t.Field("label", &Hooked::label); }
};

// Holds the prefabs the tests refer to by name without writing them, such as Coin, Row, GoldCoin,
// Spawner and BadCoin. Changing those files changes the values expected here.
fs::path FixtureRoot() { return testing_support::TestDataDir() / "fixtures" / "scenes"; }

// Creates missing folders first, since an ofstream does not. Binary mode keeps the bytes exactly
// as given, with no newline translation, which matters for the test that depends on an exact file
// size.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Hooked::journal.clear(); }

    // A world whose data comes from `extra` (first) and then the shared fixtures.
    std::unique_ptr<World> MakeWorld(const std::vector<fs::path>& extra = {}) {
        WorldOptions o;
        // Errors() reads the captured lines, so without this every check on the number of errors
        // would see none.
        o.captureLog = true;
        o.quietLog = true;
        o.sceneRoots = extra;
        // Appended even when extra roots are given, so a scene can use a temporary prefab and a
        // shared one such as Coin together.
        o.sceneRoots.push_back(FixtureRoot());
        auto w = std::make_unique<World>(o);
        // The types must be registered before any load, because a component whose name is not
        // known makes the whole file fail with "unknown behaviour type".
        w->Types().Register<Marker>("Marker");
        w->Types().Register<AllFields>("AllFields");
        w->Types().Register<Hooked>("Hooked");
        // Lets a file that uses the name "OldMarker" produce an ordinary Marker.
        // ReadsEveryFieldType loads one this way and then finds it with Get<Marker>().
        w->Types().Alias("OldMarker", "Marker");
        // Drops whatever was logged while the world was being set up, so that later counts cover
        // the test's own loads.
        w->GetLog().ClearCaptured();
        return w;
    }

    // Returns copies of the error texts, in the order they were logged, so the result stays valid
    // after the log is cleared. Lines of other levels are skipped, which lets tests demand exactly
    // one error.
    static std::vector<std::string> Errors(World& w) {
        std::vector<std::string> out;
        for (const auto& line : w.GetLog().Captured())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // Looks an object up by its slash-separated path and returns its AllFields. The checks are
    // EXPECT and not ASSERT because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a reference.
    static AllFields& FieldsOf(World& w, const std::string& path) {
        GameObject* o = w.GetScene().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        AllFields* f = o ? o->Get<AllFields>() : nullptr;
        EXPECT_NE(f, nullptr) << path;
        return *f;
    }
};

// Holder comes first in the file and points at objects listed after it, so this also covers
// forward references: paths can be resolved only once the objects they name exist.
TEST_F(SceneLoaderTest, ReadsEveryFieldType) {
    auto w = MakeWorld();
    // Loading returns an empty string on success and the error text otherwise. The second argument
    // is a label for messages and a fallback for the scene name; no file of that name is read.
    std::string error = w->Scenes().LoadSceneFromText(R"({
      "format": 1, "name": "Fields",
      "objects": [
        {"name": "Holder", "components": [{"type": "AllFields",
          "speed": 2.5, "count": -7, "flag": true, "label": "hello",
          "size": [3, 4], "offset": [1, 2, 3], "tint": "#ff000080",
          "target": "Other/Child", "marker": "Other",
          "numbers": [1, 2, 3], "targets": ["Other", "Other/Child", "Holder"],
          "onFire": [{"target": "Other", "op": "Bump"},
                     {"target": "Other/Child", "op": "BumpBy", "type": "Marker", "arg": 5}],
          "spawn": "Coin"}]},
        {"name": "Other", "components": [{"type": "Marker", "id": 4}],
         "children": [{"name": "Child", "components": [{"type": "OldMarker", "id": 5}]}]},
        {"name": "Defaults", "components": [{"type": "AllFields", "offset": [7, 8]}]}
      ]})",
                                                      "text/Fields.json");
    ASSERT_EQ(error, "");
    EXPECT_TRUE(Errors(*w).empty());
    // The "name" member in the text wins here. ReadsObjectMembers leaves it out and gets the name
    // from the path instead.
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Fields");

    AllFields& f = FieldsOf(*w, "Holder");
    GameObject* other = w->GetScene().FindByPath("Other");
    GameObject* child = w->GetScene().FindByPath("Other/Child");
    ASSERT_TRUE(other && child);
    EXPECT_FLOAT_EQ(f.speed, 2.5f);
    EXPECT_EQ(f.count, -7);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.label, "hello");
    EXPECT_EQ(f.size, glm::vec2(3, 4));
    EXPECT_EQ(f.offset, glm::vec3(1, 2, 3));
    // The text is "#ff000080", two hex digits per channel in the order red, green, blue, alpha. ff
    // is 255, giving 1.0, and 80 is 128, giving 128/255 or about 0.502.
    EXPECT_FLOAT_EQ(f.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(f.tint.g, 0.0f);
    EXPECT_NEAR(f.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(f.target.Get(), child);
    // The file says just "Other". The field's type makes the loader look for a Marker on that
    // object.
    EXPECT_EQ(f.marker.Get(), other->Get<Marker>());
    EXPECT_EQ(f.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(f.targets.size(), 3u);
    EXPECT_EQ(f.targets[0].Get(), other);
    EXPECT_EQ(f.targets[1].Get(), child);
    // A list entry may name the object that holds the list. In a scene this is written as its full
    // path, since "." is refused there.
    EXPECT_EQ(f.targets[2].Get(), &f.Object());
    ASSERT_NE(f.spawn, nullptr);
    EXPECT_EQ(f.spawn->Name(), "Coin");

    // Runs both entries of the list. The first calls Bump on Other, adding 1. The second passes
    // its arg of 5 to BumpBy on Child, which was loaded under the alias but is matched by "type":
    // "Marker".
    f.onFire.Invoke();
    EXPECT_EQ(other->Get<Marker>()->bumps, 1);
    EXPECT_EQ(child->Get<Marker>()->bumps, 5);

    // Fields a file leaves out keep the member initialisers; [x, y] gives z = 0.
    AllFields& d = FieldsOf(*w, "Defaults");
    EXPECT_FLOAT_EQ(d.speed, 1.5f);
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.label, "none");
    EXPECT_EQ(d.offset, glm::vec3(7, 8, 0));
    // An unset reference tests false, and an unset template compares equal to nullptr.
    EXPECT_FALSE(d.target);
    EXPECT_EQ(d.spawn, nullptr);
}

// Covers what belongs to the object itself rather than its components, in both the short and the
// long notation: A uses two-number vectors and a single angle, while B uses three numbers for
// each.
TEST_F(SceneLoaderTest, ReadsObjectMembers) {
    auto w = MakeWorld();
    ASSERT_EQ(w->Scenes().LoadSceneFromText(R"({
      "format": 1,
      "objects": [
        {"name": "A", "tag": "Player", "layer": "Ignore Raycast", "active": false,
         "position": [1, 2], "rotation": 90, "scale": [2, 3],
         "children": [{"name": "B", "layer": 9, "position": [0, 1, 5], "rotation": [0, 0, 45],
                       "scale": [1, 2, 3]}]},
        {"name": "Plain"}
      ]})",
                                              "text/Members.json"),
              "");
    // With no "name" in the text, the scene takes the file name without folder and extension:
    // "text/Members.json" gives "Members".
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Members");
    GameObject* a = w->GetScene().FindByPath("A");
    GameObject* b = w->GetScene().FindByPath("A/B");
    GameObject* plain = w->GetScene().FindByPath("Plain");
    ASSERT_TRUE(a && b && plain);
    EXPECT_EQ(a->Tag(), "Player");
    // A layer can be given by name or by number. "Ignore Raycast" maps to 2, and B below uses the
    // plain number 9.
    EXPECT_EQ(a->Layer(), 2);
    EXPECT_FALSE(a->ActiveSelf());
    // B has no "active" member of its own. It is inactive in the hierarchy because its parent A
    // is.
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(a->GetTransform().LocalEulerZ(), 90.0f, 1e-3);
    // A missing z in a scale becomes 1, unlike a position, where it becomes 0. A zero here would
    // flatten the object.
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(2, 3, 1));
    EXPECT_EQ(b->Layer(), 9);
    EXPECT_EQ(b->GetTransform().LocalPosition(), glm::vec3(0, 1, 5));
    EXPECT_NEAR(b->GetTransform().LocalEulerZ(), 45.0f, 1e-3);
    EXPECT_EQ(b->GetTransform().LocalScale(), glm::vec3(1, 2, 3));
    EXPECT_EQ(plain->Tag(), "Untagged");
    EXPECT_EQ(plain->Layer(), 0);
    EXPECT_TRUE(plain->ActiveSelf());
}

// When "$type" is present it selects the behaviour, and "type" is then read like any other field.
// Without it, "type" would be taken as the behaviour name and the field could not be set.
TEST_F(SceneLoaderTest, DollarTypeFreesTheTypeKeyForAField) {
    auto w = MakeWorld();
    ASSERT_EQ(w->Scenes().LoadSceneFromText(
                  R"({"format": 1, "objects": [{"name": "F", "components": [
                        {"$type": "AllFields", "type": "MoveTowards", "count": 2}]}]})",
                  "text/Dollar.json"),
              "");
    AllFields& f = FieldsOf(*w, "F");
    EXPECT_EQ(f.type, "MoveTowards");
    EXPECT_EQ(f.count, 2);
}

// Three instances of one prefab, each changed differently, so that a value leaking from one to
// another shows up. Override keys have the form "path:Type" with the path relative to the prefab
// root; "." and an empty path both mean the root itself, and CoinA and CoinB use one each.
TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndResolveTheirOwnReferences) {
    auto w = MakeWorld();
    ASSERT_EQ(w->Scenes().LoadSceneFromText(R"({
      "format": 1,
      "objects": [
        {"name": "Player", "tag": "Player"},
        {"name": "Coins", "children": [
          {"prefab": "Coin", "name": "CoinA", "position": [3, 4], "layer": "Default",
           "overrides": {"Sprite:Marker": {"id": 7}, ".:AllFields": {"label": "gold", "targets": []}},
           "components": [{"type": "Marker", "id": 99}],
           "children": [{"name": "Extra"}]},
          {"prefab": "Coin", "name": "CoinB",
           "overrides": {":AllFields": {"target": "Player", "targets": ["Player", "Coins/CoinA/Extra"]}}},
          {"prefab": "Coin"}
        ]}
      ]})",
                                              "text/Prefabs.json"),
              "");
    EXPECT_TRUE(Errors(*w).empty());
    Scene& s = w->GetScene();
    GameObject* a = s.FindByPath("Coins/CoinA");
    GameObject* b = s.FindByPath("Coins/CoinB");
    // The third instance gives no name, so it keeps the name of the prefab's root, "Coin".
    GameObject* plain = s.FindByPath("Coins/Coin");
    ASSERT_TRUE(a && b && plain);

    // Instance members override the prefab root's; the rest comes from the prefab.
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(3, 4, 0));
    // "Default" is layer 0 and replaces the prefab's 9, which the untouched instance still shows
    // two lines down. The tag is not overridden and stays "Coin".
    EXPECT_EQ(a->Layer(), 0);
    EXPECT_EQ(a->Tag(), "Coin");
    EXPECT_EQ(plain->Layer(), 9);
    // Moving the instance root changes nothing in the child's local position, which still comes
    // from the prefab.
    EXPECT_EQ(s.FindByPath("Coins/CoinA/Sprite")->GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0));

    AllFields& fa = *a->Get<AllFields>();
    AllFields& fb = *b->Get<AllFields>();
    AllFields& fc = *plain->Get<AllFields>();
    // References inside the prefab find the objects of their own instance.
    EXPECT_EQ(fa.target.Get(), s.FindByPath("Coins/CoinA/Sprite"));
    EXPECT_EQ(fa.marker.Get(), s.FindByPath("Coins/CoinA/Sprite")->Get<Marker>());
    EXPECT_EQ(fc.target.Get(), s.FindByPath("Coins/Coin/Sprite"));
    // The prefab's own list has two entries. CoinA empties it and CoinB replaces it, so this
    // instance is the one that shows the original.
    ASSERT_EQ(fc.targets.size(), 2u);
    EXPECT_EQ(fc.targets[1].Get(), s.FindByPath("Coins/Coin/Sprite/Glow"));
    // Override values written in the scene find objects of the scene.
    EXPECT_EQ(fb.target.Get(), s.FindByPath("Player"));
    ASSERT_EQ(fb.targets.size(), 2u);
    EXPECT_EQ(fb.targets[0].Get(), s.FindByPath("Player"));
    // Extra is a child that the scene adds to a different instance. Finding it requires scene
    // references to be resolved after the instances and their added children have been built.
    EXPECT_EQ(fb.targets[1].Get(), s.FindByPath("Coins/CoinA/Extra"));
    // CoinB overrides target but not marker, so marker still points into its own Sprite.
    // Overriding one field leaves the others of that behaviour alone.
    EXPECT_EQ(fb.marker.Get(), s.FindByPath("Coins/CoinB/Sprite")->Get<Marker>());
    // An overridden list replaces the prefab's (and its references) entirely.
    EXPECT_EQ(fa.label, "gold");
    // An empty list is a real value and clears the prefab's entries; it is not treated as "nothing
    // given".
    EXPECT_TRUE(fa.targets.empty());
    EXPECT_EQ(fb.label, "coin");
    EXPECT_EQ(s.FindByPath("Coins/CoinA/Sprite")->Get<Marker>()->id, 7);
    EXPECT_EQ(s.FindByPath("Coins/CoinB/Sprite")->Get<Marker>()->id, 1);
    // Extra components and children land on the instance root.
    ASSERT_NE(a->Get<Marker>(), nullptr);
    // CoinA now has two Markers: the added one on the root with id 99, and the prefab's on Sprite,
    // whose id the override set to 7. Neither may receive the other's value.
    EXPECT_EQ(a->Get<Marker>()->id, 99);
    EXPECT_NE(s.FindByPath("Coins/CoinA/Extra"), nullptr);
    // Bound calls inside the prefab target the instance's own objects.
    fa.onFire.Invoke();
    // Both instances come from the same prefab, so a call bound to a shared target would show up
    // as a bump on CoinB.
    EXPECT_EQ(s.FindByPath("Coins/CoinA/Sprite")->Get<Marker>()->bumps, 1);
    EXPECT_EQ(s.FindByPath("Coins/CoinB/Sprite")->Get<Marker>()->bumps, 0);
}

// Row contains instances of Coin, and GoldCoin is built on top of Coin. An override path may go
// down through a nested instance, as "Coin1/Sprite:Marker" does.
TEST_F(SceneLoaderTest, NestedPrefabsAndVariants) {
    auto w = MakeWorld();
    ASSERT_EQ(w->Scenes().LoadSceneFromText(R"({
      "format": 1,
      "objects": [
        {"prefab": "Row", "overrides": {"Coin1/Sprite:Marker": {"id": 10}}},
        {"prefab": "GoldCoin", "position": [5, 0]}
      ]})",
                                              "text/Nested.json"),
              "");
    EXPECT_TRUE(Errors(*w).empty());
    Scene& s = w->GetScene();
    ASSERT_NE(s.FindByPath("Row/Coin2/Sprite"), nullptr);
    EXPECT_EQ(s.FindByPath("Row/Coin1/Sprite")->Get<Marker>()->id, 10);
    // A plain Coin has id 1 here, so the 20 was set inside Row. It must survive the scene's
    // override, which addresses Coin1 alone.
    EXPECT_EQ(s.FindByPath("Row/Coin2/Sprite")->Get<Marker>()->id, 20);
    EXPECT_EQ(s.FindByPath("Row/Coin2")->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    // The row's reference reaches into its nested instance; each coin's own
    // references stay inside that coin.
    EXPECT_EQ(FieldsOf(*w, "Row").target.Get(), s.FindByPath("Row/Coin2/Sprite"));
    EXPECT_EQ(FieldsOf(*w, "Row/Coin1").target.Get(), s.FindByPath("Row/Coin1/Sprite"));
    EXPECT_EQ(FieldsOf(*w, "Row/Coin2").target.Get(), s.FindByPath("Row/Coin2/Sprite"));
    // A variant: a prefab whose root is an instance of another.
    AllFields& gold = FieldsOf(*w, "GoldCoin");
    EXPECT_EQ(gold.label, "gold");
    // The reference written in the base prefab has to resolve inside the variant's object,
    // although its root has another name.
    EXPECT_EQ(gold.target.Get(), s.FindByPath("GoldCoin/Sprite"));
    EXPECT_EQ(s.FindByPath("GoldCoin")->GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
}

// A template is a handle that can be loaded once and instantiated many times. Building happens in
// Instantiate, and each copy gets its own objects and references.
TEST_F(SceneLoaderTest, SpawnTemplatesBuildTheirPrefabWhenInstantiated) {
    auto w = MakeWorld();
    Prefab coin = w->Scenes().LoadPrefab("Coin");
    ASSERT_NE(coin, nullptr);
    // A second load by the same name returns the same handle, so templates can be compared for
    // equality, as the Spawner check below does.
    EXPECT_EQ(w->Scenes().LoadPrefab("Coin"), coin);  // shared

    GameObject* made = w->GetScene().Instantiate(coin, glm::vec3(4, 5, 0));
    GameObject* again = w->GetScene().Instantiate(coin, glm::vec3(-1, 0, 0));
    ASSERT_TRUE(made && again);
    EXPECT_EQ(made->GetTransform().Position(), glm::vec3(4, 5, 0));
    AllFields* f = made->Get<AllFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsLive());
    // Each copy must point at its own Sprite. A reference kept from the template, or from the
    // first copy, would fail one of these two checks.
    EXPECT_EQ(f->target.Get(), &made->GetTransform().Find("Sprite")->Object());
    EXPECT_EQ(again->Get<AllFields>()->target.Get(), &again->GetTransform().Find("Sprite")->Object());

    // A template that names itself is fine: it is only built when spawned.
    Prefab spawner = w->Scenes().LoadPrefab("Spawner");
    ASSERT_NE(spawner, nullptr);
    GameObject* s1 = w->GetScene().Instantiate(spawner, glm::vec3(0));
    ASSERT_NE(s1, nullptr);
    // The new object's spawn field holds the very handle it was made from. If naming a template
    // built it at once, a self-naming prefab would recurse without end.
    EXPECT_EQ(s1->Get<AllFields>()->spawn, spawner);
    EXPECT_TRUE(Errors(*w).empty());
}

// Loading a template succeeds even when its content is wrong, because it is not built yet. The
// fault appears at Instantiate, which returns null, logs one line and leaves the object count as
// it was.
TEST_F(SceneLoaderTest, ABadTemplateFailsAtInstantiateWithOneErrorAndNothingMade) {
    auto w = MakeWorld();
    Prefab bad = w->Scenes().LoadPrefab("BadCoin");
    ASSERT_NE(bad, nullptr);
    // Counted after LoadPrefab, so the comparison covers just what Instantiate does.
    std::size_t before = w->GetScene().ObjectCount();
    EXPECT_EQ(w->GetScene().Instantiate(bad, glm::vec3(0)), nullptr);
    EXPECT_EQ(w->GetScene().ObjectCount(), before);
    auto errors = Errors(*w);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BadCoin.json: BadCoin/Sprite: Marker.idd: unknown field"), std::string::npos)
        << errors[0];
}

// Unlike loading a scene, this adds to the current one and keeps what is there. In an instantiated
// text "." means its root object, whereas a scene refuses it.
TEST_F(SceneLoaderTest, InstantiateFromTextAddsToTheSceneAndRunsHooks) {
    auto w = MakeWorld();
    GameObject& keep = w->GetScene().CreateObject("Existing");
    GameObject* root = w->Scenes().InstantiateFromText(
        R"({"name": "Made", "components": [{"type": "Hooked", "label": "made"}, {"type": "AllFields", "target": "."}],
            "children": [{"name": "Kid"}]})",
        "text/Made.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Get<AllFields>()->target.Get(), root);
    // Created comes before enabled, and each runs once. The vector comparison also fails on a
    // missing, extra or reordered entry.
    EXPECT_EQ(Hooked::journal, (std::vector<std::string>{"made:created", "made:enabled"}));
    EXPECT_NE(w->GetScene().FindByPath("Existing"), nullptr);
    // Compares addresses, so an object rebuilt under the same name would not pass.
    EXPECT_EQ(&keep, w->GetScene().FindByPath("Existing"));

    // The prefab-file form works as well.
    GameObject* wrapped = w->Scenes().InstantiateFromText(R"({"format": 1, "root": {"name": "Wrapped"}})",
                                                          "text/Wrapped.json");
    // The wrapped text has "format" and "root" around the object, the same layout as a prefab
    // file.
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->Name(), "Wrapped");
}

// ---- refused files ----

struct BadCase {
    // Added to failure output by SCOPED_TRACE, since one test runs through the whole table.
    const char* title;
    /// Extra files written under a temporary asset root ("prefabs/X.json" -> text).
    std::map<std::string, std::string> files;
    // A raw pointer that does not own its text. It must refer to a string literal or to a string
    // that lives as long as the table, such as the two constants below.
    const char* scene;
    /// Every one of these must appear in the single error line.
    std::vector<std::string> expected;
};

// Builds a valid scene whose numbers field holds nested empty lists; a depth of 2 gives [[]]. The
// brackets are balanced, so depth is the reason it is refused and not broken syntax.
std::string NestedArrays(int depth) {
    std::string s = R"({"format": 1, "objects": [{"name": "Deep", "components": [{"type": "AllFields", "numbers": )";
    s += std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    return s + "}]}]}";
}

// Builds a chain of objects, each the single child of the one before. The first loop opens an
// object and its child list per level and the second closes both, leaving the innermost list
// empty.
std::string NestedObjects(int depth) {
    std::string s = R"({"format": 1, "objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Kept in a named constant because the table stores its c_str(), and a temporary would leave that
// pointer dangling. The 250 lists lie inside five outer levels, 255 in all, which passes the
// parser's limit of 200.
const std::string kNestedArrays = NestedArrays(250);
// 70 objects exceed the limit of 64, while the JSON itself stays under 200 levels: two per object
// plus the two outer ones makes 142. The object limit is therefore what stops it. Raising the
// count to 100 would hit the parser's limit first and give a different error.
const std::string kNestedObjects = NestedObjects(70);

const std::vector<BadCase>& BadCases() {
    // Each row gives a title, extra files to write, the scene text and fragments the error must
    // contain. Fragments are split where the text between them varies, such as a temporary folder
    // or the parser's own wording. Every scene is loaded as "t/Bad.json", hence the "Bad.json"
    // prefix. Built on the first call, after the constants above are ready.
    static const std::vector<BadCase> cases = {
        {"invalid JSON", {}, R"({"format": 1, "objects": [
            {"name": "A",}
        ]})",
         {"Bad.json: invalid JSON: ", "line 2"}},
        {"not an object at the top", {}, R"([1, 2])", {"Bad.json: expected an object at the top, got array"}},
        {"missing format", {}, R"({"objects": []})", {"Bad.json: format: missing"}},
        {"future format", {}, R"({"format": 2, "objects": []})", {"Bad.json: format: unsupported format number 2"}},
        {"objects not a list", {}, R"({"format": 1, "objects": {}})", {"Bad.json: objects: expected list of objects"}},
        {"array where an object belongs", {}, R"({"format": 1, "objects": [{"name": "Fine"}, [1]]})",
         {"Bad.json: expected an object, got array"}},
        {"unknown member of an object", {},
         R"({"format": 1, "objects": [{"name": "Root", "children": [{"name": "Kid", "colour": 1}]}]})",
         {"Bad.json: Root/Kid: unknown member \"colour\""}},
        {"unknown member at the top", {}, R"({"format": 1, "objects": [], "extra": 0})",
         {"Bad.json: unknown member \"extra\""}},
        {"unknown behaviour type", {},
         R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "Hooked", "label": "root"}], "children": [
              {"name": "Child", "components": [{"type": "Nope"}]}]}]})",
         {"Bad.json: Root/Child: unknown behaviour type \"Nope\""}},
        {"component without type", {}, R"({"format": 1, "objects": [{"name": "R", "components": [{"id": 1}]}]})",
         {"Bad.json: R: components: element 0: missing \"type\""}},
        {"unknown field", {},
         R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "AllFields", "sped": 1}]}]})",
         {"Bad.json: Root: AllFields.sped: unknown field"}},
        {"wrong field type", {},
         R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "AllFields", "speed": "fast"}]}]})",
         {"Bad.json: Root: AllFields.speed: expected number, got string \"fast\""}},
        {"integer field given a fraction", {},
         R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "AllFields", "count": 1.5}]}]})",
         {"Bad.json: R: AllFields.count: expected integer"}},
        {"wrong element type in a list", {},
         R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "AllFields", "numbers": [1, "x"]}]}]})",
         {"Bad.json: R: AllFields.numbers: element 1: expected integer"}},
        {"reference that does not resolve", {},
         R"({"format": 1, "objects": [{"name": "Early", "components": [{"type": "Hooked", "label": "early"}]},
              {"name": "Root", "components": [{"type": "AllFields", "target": "Ghost/Arm"}]}]})",
         {"Bad.json: Root: AllFields.target: reference \"Ghost/Arm\" does not resolve", "no root object \"Ghost\""}},
        {"reference to a missing child", {},
         R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "AllFields", "target": "Root/Arm"}]}]})",
         {"Bad.json: Root: AllFields.target: reference \"Root/Arm\" does not resolve", "\"Root\" has no child \"Arm\""}},
        {"behaviour reference to an object without it", {},
         R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "AllFields", "marker": "Root"}]}]})",
         {"Bad.json: Root: AllFields.marker: object \"Root\" has no behaviour of the field's type"}},
        {"bound call to an unknown operation", {},
         R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "Marker"},
              {"type": "AllFields", "onFire": [{"target": "R", "op": "Explode"}]}]}]})",
         {"Bad.json: R: AllFields.onFire: object \"R\" has no behaviour with operation \"Explode\""}},
        {"dot path in a scene", {},
         R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "AllFields", "target": "."}]}]})",
         {"Bad.json: R: AllFields.target: reference \".\" does not resolve"}},
        {"missing prefab", {}, R"({"format": 1, "objects": [{"name": "Coins", "children": [{"prefab": "NoSuchPrefab"}]}]})",
         {"Bad.json: Coins/NoSuchPrefab: prefab \"NoSuchPrefab\" not found", "prefabs/NoSuchPrefab.json"}},
        {"missing spawn template", {},
         R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "AllFields", "spawn": "Nowhere"}]}]})",
         {"Bad.json: R: AllFields.spawn: prefab \"Nowhere\" not found"}},
        {"prefab name leaving the asset folders", {}, R"({"format": 1, "objects": [{"prefab": "../scenes/build"}]})",
         {"Bad.json: ../scenes/build: invalid prefab name \"../scenes/build\""}},
        {"prefab cycle", {}, R"({"format": 1, "objects": [{"prefab": "CycleA"}]})",
         {"CycleB.json: B/CycleA: prefab: prefab cycle: CycleA -> CycleB -> CycleA"}},
        {"prefab containing itself", {{"prefabs/Selfish.json", R"({"format": 1, "root": {"name": "S", "children": [{"prefab": "Selfish"}]}})"}},
         R"({"format": 1, "objects": [{"prefab": "Selfish"}]})",
         {"Selfish.json: S/Selfish: prefab: prefab cycle: Selfish -> Selfish"}},
        {"error inside a prefab names the prefab file and the instance", {},
         R"({"format": 1, "objects": [{"name": "Level", "components": [{"type": "Hooked", "label": "level"}],
              "children": [{"prefab": "Coin"}, {"prefab": "BadCoin", "name": "Third"}]}]})",
         {"BadCoin.json: BadCoin/Sprite: Marker.idd: unknown field", "instance at ", "Bad.json: Level/Third"}},
        {"unparsable prefab", {{"prefabs/Torn.json", R"({"format": 1, "root": )"}},
         R"({"format": 1, "objects": [{"prefab": "Torn"}]})",
         {"Torn.json: invalid JSON: ", "Bad.json: Torn"}},
        {"prefab without a root", {{"prefabs/Rootless.json", R"({"format": 1})"}},
         R"({"format": 1, "objects": [{"prefab": "Rootless"}]})",
         {"Rootless.json: root: missing"}},
        {"override of a missing object", {},
         R"({"format": 1, "objects": [{"prefab": "Coin", "overrides": {"Shadow:Marker": {"id": 1}}}]})",
         {"Bad.json: Coin: overrides: \"Shadow:Marker\": no object \"Shadow\" in prefab \"Coin\""}},
        {"override of a missing behaviour", {},
         R"({"format": 1, "objects": [{"prefab": "Coin", "overrides": {"Sprite:AllFields": {"count": 1}}}]})",
         {"Bad.json: Coin: overrides: \"Sprite:AllFields\": the object has no AllFields"}},
        {"override key without a type", {},
         R"({"format": 1, "objects": [{"prefab": "Coin", "overrides": {"Sprite": {"id": 1}}}]})",
         {"Bad.json: Coin: overrides: \"Sprite\": expected \"path:Type\""}},
        {"override with a bad value", {},
         R"({"format": 1, "objects": [{"prefab": "Coin", "overrides": {"Sprite:Marker": {"id": "one"}}}]})",
         {"Bad.json: Coin/Sprite: Marker.id: expected integer, got string \"one\""}},
        {"override reference that does not resolve in the scene", {},
         R"({"format": 1, "objects": [{"prefab": "Coin", "overrides": {".:AllFields": {"target": "Sprite"}}}]})",
         {"Bad.json: Coin: AllFields.target: reference \"Sprite\" does not resolve"}},
        {"unknown layer", {}, R"({"format": 1, "objects": [{"name": "R", "layer": "Lava"}]})",
         {"Bad.json: R: layer: unknown layer \"Lava\""}},
        {"layer out of range", {}, R"({"format": 1, "objects": [{"name": "R", "layer": 40}]})",
         {"Bad.json: R: layer: expected a layer name or a number 0..31"}},
        {"bad position", {}, R"({"format": 1, "objects": [{"name": "R", "position": [1]}]})",
         {"Bad.json: R: position: expected vector"}},
        {"position out of range", {}, R"({"format": 1, "objects": [{"name": "R", "position": [1e39, 0]}]})",
         {"Bad.json: R: position: numbers out of range"}},
        {"bad rotation", {}, R"({"format": 1, "objects": [{"name": "R", "rotation": "left"}]})",
         {"Bad.json: R: rotation: expected degrees about z"}},
        {"name with a slash", {}, R"({"format": 1, "objects": [{"name": "A/B"}]})",
         {"Bad.json: name: \"A/B\": object names cannot contain '/'"}},
        {"persistent child", {},
         R"({"format": 1, "objects": [{"name": "R", "children": [{"name": "K", "persistent": true}]}]})",
         {"Bad.json: R/K: persistent: only root objects can survive scene loads"}},
        {"deeply nested JSON", {}, kNestedArrays.c_str(), {"Bad.json: invalid JSON: nesting deeper than 200 levels"}},
        {"deeply nested objects", {}, kNestedObjects.c_str(), {"objects nested deeper than 64 levels"}},
    };
    return cases;
}

// A refused file must be all or nothing. Several rows put a good Hooked object ahead of the faulty
// one, so that a loader creating objects or running hooks as it reads would be caught.
TEST_F(SceneLoaderTest, RefusesBadFilesWithOneErrorAndCreatesNothing) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.title);
        // A fresh folder and world per row, so a prefab loaded for one case cannot affect the
        // next.
        testing_support::TempDir temp;
        // The paths in a row are relative to the asset root, so a key such as "prefabs/Torn.json"
        // is what makes the prefab name "Torn" resolvable.
        for (const auto& [rel, text] : c.files) WriteFile(temp.Path() / rel, text);
        auto w = MakeWorld({temp.Path()});
        // A persistent bystander shows what a refused load leaves: only what was kept.
        GameObject& bystander = w->GetScene().CreateObject("Bystander");
        bystander.AddBehaviour<Hooked>().label = "bystander";
        // A scene load replaces the objects that are not persistent, even when the new file is
        // refused. Without this mark there would be nothing left to compare with.
        w->GetScene().MarkPersistent(bystander);
        // Cleared after the bystander is set up, so that any entry found at the end comes from the
        // refused load.
        Hooked::journal.clear();
        w->GetLog().ClearCaptured();

        std::string error = w->Scenes().LoadSceneFromText(c.scene, "t/Bad.json");
        auto errors = Errors(*w);
        // Has to be an ASSERT, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        // The caller and the log receive the same text, so checking the fragments against one
        // covers both.
        EXPECT_EQ(errors[0], error);
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
        // One object and one behaviour, both the bystander's. Anything more is left over from the
        // refused file.
        EXPECT_EQ(w->GetScene().ObjectCount(), 1u);
        EXPECT_EQ(w->GetScene().BehaviourCount(), 1u);
        EXPECT_EQ(w->GetScene().FindByPath("Bystander"), &bystander);
        // The streamed part is evaluated only if the check fails, and then the journal has an
        // entry, so front() is valid.
        EXPECT_TRUE(Hooked::journal.empty()) << Hooked::journal.front();
    }
}

// Instantiating is held to a stricter rule than loading a scene: ordinary objects stay too, not
// just persistent ones.
TEST_F(SceneLoaderTest, ARefusedInstantiationLeavesTheSceneAlone) {
    // Pairs of text and expected error. The first three begin with a valid Hooked component, so
    // hooks run too early would show in the journal. In the second, "Kid" is looked up below the
    // text's own root X, which is why the message speaks of a missing child and not of a missing
    // root object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"name": "X", "components": [{"type": "Hooked", "label": "x"}, {"type": "AllFields", "sped": 1}]})",
         "t/Obj.json: X: AllFields.sped: unknown field"},
        {R"({"name": "X", "components": [{"type": "Hooked", "label": "x"}, {"type": "AllFields", "target": "Kid"}]})",
         "t/Obj.json: X: AllFields.target: reference \"Kid\" does not resolve: \"X\" has no child \"Kid\""},
        {R"({"name": "X", "components": [{"type": "Hooked", "label": "x"}], "children": [{"prefab": "BadCoin"}]})",
         "BadCoin.json: BadCoin/Sprite: Marker.idd: unknown field (instance at t/Obj.json: X/BadCoin)"},
        {R"({"format": 1, "root": {"name": "X", "colour": 2}})", "t/Obj.json: X: unknown member \"colour\""},
    };
    // One world serves every case, so something left by one refusal would also upset the cases
    // after it.
    auto w = MakeWorld();
    ASSERT_EQ(w->Scenes().LoadSceneFromText(R"({"format": 1, "objects": [{"name": "Stay",
        "components": [{"type": "Hooked", "label": "stay"}]}]})",
                                              "t/Stay.json"),
              "");
    GameObject* parent = w->GetScene().FindByPath("Stay");
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Hooked::journal.clear();
        w->GetLog().ClearCaptured();
        // Counted anew for each case and compared afterwards, rather than written as fixed
        // numbers.
        std::size_t objects = w->GetScene().ObjectCount();
        std::size_t behaviours = w->GetScene().BehaviourCount();
        // The third argument makes the new object a child of Stay, which adds one more place where
        // a half-built object could remain.
        EXPECT_EQ(w->Scenes().InstantiateFromText(text, "t/Obj.json", &parent->GetTransform()), nullptr);
        auto errors = Errors(*w);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
        EXPECT_EQ(w->GetScene().ObjectCount(), objects);
        EXPECT_EQ(w->GetScene().BehaviourCount(), behaviours);
        // Checked apart from the object count, because a parent could keep a link to a child that
        // no longer exists.
        EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
        EXPECT_TRUE(Hooked::journal.empty());
    }
}

// Two ways for small files to ask for too much: great depth and great number. No prefab here
// contains itself, so the cycle check does not catch them and separate limits must.
TEST_F(SceneLoaderTest, RefusesRunawayPrefabs) {
    testing_support::TempDir temp;
    // A chain of 40 distinct prefabs, each holding the next.
    for (int i = 0; i < 40; ++i)
        WriteFile(temp.Path() / "prefabs" / ("Link" + std::to_string(i) + ".json"),
                  R"({"format": 1, "root": {"name": "L", "children": [)" +
                      (i + 1 < 40 ? R"({"prefab": "Link)" + std::to_string(i + 1) + R"("})" : std::string()) +
                      "]}}");
    // Ten of the next level in each of six levels: a million objects.
    for (int i = 0; i < 6; ++i) {
        // Collects ten children for one level. Fan0 to Fan4 each hold ten instances of the next
        // prefab, and Fan5 holds ten plain leaves.
        std::string kids;
        for (int k = 0; k < 10; ++k)
            kids += (k ? ", " : "") + (i + 1 < 6 ? R"({"prefab": "Fan)" + std::to_string(i + 1) + R"("})"
                                                 : std::string(R"({"name": "Leaf"})"));
        // Six small files describe 10^6 leaves plus 111,111 fan objects. They are just six levels
        // deep, well within the depth limit of 32, so the object count has to stop them.
        WriteFile(temp.Path() / "prefabs" / ("Fan" + std::to_string(i) + ".json"),
                  R"({"format": 1, "root": {"name": "F", "children": [)" + kids + "]}}");
    }
    auto w = MakeWorld({temp.Path()});
    // Link0 leads through 40 levels to Link39, whose child list is empty. The limit of 32 is
    // reached before the end.
    std::string chain = w->Scenes().LoadSceneFromText(R"({"format": 1, "objects": [{"prefab": "Link0"}]})", "t/C.json");
    EXPECT_NE(chain.find("prefabs nested deeper than 32 levels"), std::string::npos) << chain;
    std::string fan = w->Scenes().LoadSceneFromText(R"({"format": 1, "objects": [{"prefab": "Fan0"}]})", "t/F.json");
    EXPECT_NE(fan.find("more than 100000 objects"), std::string::npos) << fan;
    // One error per load, even though the failure arises deep inside nested prefabs.
    EXPECT_EQ(Errors(*w).size(), 2u);
    EXPECT_EQ(w->GetScene().ObjectCount(), 0u);
}

TEST_F(SceneLoaderTest, RefusesOversizedFilesAndText) {
    testing_support::TempDir temp;
    // One byte over the limit, the smallest size that must be refused. The content is blank and
    // would also fail as JSON, so getting "file too large" shows that the size is checked before
    // parsing.
    std::string huge(JsonFile::kMaxBytes + 1, ' ');
    WriteFile(temp.Path() / "scenes" / "Huge.json", huge);
    auto w = MakeWorld({temp.Path()});
    std::string fromFile = w->Scenes().LoadSceneFromFile(temp.Path() / "scenes" / "Huge.json");
    EXPECT_NE(fromFile.find("Huge.json: file too large"), std::string::npos) << fromFile;
    // Text passed in memory obeys the same limit as a file, and the message starts with the label
    // given by the caller.
    std::string fromText = w->Scenes().LoadSceneFromText(huge, "t/Huge.json");
    EXPECT_NE(fromText.find("t/Huge.json: file too large"), std::string::npos) << fromText;
    EXPECT_EQ(Errors(*w).size(), 2u);
}

TEST_F(SceneLoaderTest, RefusesAFileThatIsNotThere) {
    auto w = MakeWorld();
    std::string error = w->Scenes().LoadSceneFromFile("/nonexistent/dir/Gone.json");
    // An exact comparison: the path as it was passed, then the reason, with nothing added.
    EXPECT_EQ(error, "/nonexistent/dir/Gone.json: file not found");
    EXPECT_EQ(Errors(*w).size(), 1u);
}

// All inputs go through the same world, so this also shows that a refusal does not disturb the
// loads that follow.
TEST_F(SceneLoaderTest, SurvivesGarbageInput) {
    // Bytes that are not JSON, invalid UTF-8, and every truncation of a good file.
    auto w = MakeWorld();
    // Uses a prefab, an override, an added child and a reference into the instance, so that
    // cutting it at different points interrupts different parts of the format.
    const std::string good = R"({"format": 1, "objects": [{"prefab": "Coin", "name": "C",
        "overrides": {"Sprite:Marker": {"id": 3}}, "children": [{"name": "K", "components": [
        {"type": "AllFields", "target": "C/Sprite", "numbers": [1, 2], "tint": [1, 0, 0]}]}]}]})";
    // The length is passed for the first byte string because a constructor given just the pointer
    // would stop at the zero byte. \xff cannot occur in UTF-8, and \xc3 must be followed by a
    // continuation byte, which \x28 is not. The last entries are valid JSON of the wrong shape.
    std::vector<std::string> inputs = {"", std::string("\x00\x01", 2), "\xff\xfe{}", "{\"format\": 1, \"objects\": [\"\xc3\x28\"]}",
                                       "null", "1", "\"text\"", "{\"format\": 1, \"objects\": [null, true, 3]}"};
    // Takes prefixes of length 0, 7, 14 and so on. The bound keeps n below the full size, so the
    // complete text is never among the inputs expected to fail.
    for (std::size_t n = 0; n < good.size(); n += 7) inputs.push_back(good.substr(0, n));
    for (const std::string& input : inputs) {
        w->GetLog().ClearCaptured();
        std::string error = w->Scenes().LoadSceneFromText(input, "t/Garbage.json");
        EXPECT_FALSE(error.empty()) << input;
        // Exactly one line per input. The log is cleared at the top of the loop, so the count does
        // not add up across inputs.
        EXPECT_EQ(Errors(*w).size(), 1u) << input;
        EXPECT_EQ(w->GetScene().ObjectCount(), 0u) << input;
    }
    // The uncut text must load in this same world after all the refusals, which also proves that
    // the prefixes failed because they were cut and not because the text was wrong.
    EXPECT_EQ(w->Scenes().LoadSceneFromText(good, "t/Good.json"), "");
    // K was added to the instance by the scene, and its path starts with the instance's name "C"
    // rather than the prefab's name.
    EXPECT_EQ(FieldsOf(*w, "C/K").target.Get(), w->GetScene().FindByPath("C/Sprite"));
}

}  // namespace
