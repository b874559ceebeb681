/*
 * Builds game objects from parsed JSON, for whole scenes, prefabs or single objects, and removes
 * them again if anything is wrong. The three Build methods run inside Guard: Object walks the
 * tree, choosing Plain or Instance for each node, and fields that refer to other objects are put
 * on a deferred list. Resolve assigns those once the tree is complete, so a reference may point
 * forwards. Fail throws from any depth; Guard turns that into a LoadError and calls Rollback. Each
 * file read gets its own Scope, which decides where its reference paths start and how its errors
 * are labelled.
 */
#include "engine/scene/SceneBuilder.h"

#include <cmath>
#include <exception>
#include <new>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

using nlohmann::json;

/// The field reader the codecs see while one field of one behaviour is read.
class SceneBuilder::Reader final : public FieldReader {
public:
    // Lives for the reading of one field. The location and field name are copied, but the scope
    // and owner are kept by reference and end up as pointers in the deferred list, so both must
    // stay in place until Resolve.
    Reader(SceneBuilder& builder, const Scope& scope, LoadError where, const Behaviour& owner, std::string field)
        : builder_(builder), scope_(scope), where_(std::move(where)), owner_(owner), field_(std::move(field)) {}

    void DeferObject(const std::string& path, std::function<std::string(GameObject&)> assign) override {
        Deferred d;
        d.scope = &scope_;
        d.path = path;
        d.assign = std::move(assign);
        d.where = where_;
        d.owner = &owner_;
        d.field = field_;
        // Stores the index the entry is about to get, so this line must stay ahead of the
        // push_back below.
        builder_.deferredByOwner_[&owner_].push_back(builder_.deferred_.size());
        builder_.deferred_.push_back(std::move(d));
    }
    Prefab LoadPrefab(const std::string& name, std::string& error) override {
        return builder_.loader_.LoadPrefab(name, error);
    }
    AssetLibrary* Assets() override { return builder_.scene_.Svc().assets; }

private:
    SceneBuilder& builder_;
    const Scope& scope_;
    LoadError where_;
    const Behaviour& owner_;
    std::string field_;
};

/// For object members read with the field codecs (position, scale): plain values only.
class SceneBuilder::NoReferences final : public FieldReader {
public:
    // Does nothing, because tags, positions and the like hold no references to resolve.
    void DeferObject(const std::string&, std::function<std::string(GameObject&)>) override {}
    Prefab LoadPrefab(const std::string&, std::string& error) override {
        error = "not allowed here";
        return nullptr;
    }
    AssetLibrary* Assets() override { return nullptr; }
};

namespace {

bool AllFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Builds the object paths used in errors: "Level" and "Door" give "Level/Door", while a root
// object is just its name.
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, const TypeRegistry& types, SceneLoader& loader)
    : scene_(scene), types_(types), loader_(loader) {}

SceneBuilder::~SceneBuilder() = default;

// Runs one build and then Resolve, so a reference that fails undoes the build just like a bad
// field does. The lists are not cleared on success, so use a new builder for each build.
template <class Fn>
bool SceneBuilder::Guard(const std::string& file, LoadError& error, Fn&& build) {
    try {
        build();
        Resolve();
        return true;
    } catch (const Failure& f) {
        // The Failure already carries its full location. The handlers below know only the file, so
        // they leave the object and field empty.
        error = f.error;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one.
        error = LoadError{file, "", "", "", "out of memory while building", ""};
    } catch (const std::exception& e) {
        error = LoadError{file, "", "", "", std::string("internal error while building: ") + e.what(), ""};
    }
    Rollback();
    return false;
}

bool SceneBuilder::BuildScene(const json& doc, const std::string& file, const std::string& expectedName,
                              std::vector<GameObject*>& roots, std::string& sceneName, LoadError& error) {
    roots.clear();
    // The null root marks this as a scene scope: Find then looks paths up among sceneRoots_. The
    // reference is used while nested instances add more scopes, so scopes_ must not move its
    // elements when it grows.
    Scope& scope = scopes_.emplace_back(Scope{file, nullptr, ""});
    Where top{&scope, ""};
    bool ok = Guard(file, error, [&] {
        if (!doc.is_object()) Fail(top, "", "", std::string("expected an object at the top, got ") + doc.type_name());
        CheckMembers(doc, {"format", "name", "objects"}, top);
        auto format = doc.find("format");
        if (format == doc.end()) Fail(top, "", "format", "missing");
        if (!format->is_number_integer() || format->get<long long>() != 1)
            Fail(top, "", "format", "unsupported format " + JsonFile::Brief(*format) + " (this build reads 1)");
        // A file without a "name" takes the expected one. With an empty expectedName any given
        // name is accepted; otherwise the two must match exactly.
        sceneName = expectedName;
        if (auto name = doc.find("name"); name != doc.end()) {
            if (!name->is_string()) Fail(top, "", "name", detail::TypeError("text", *name));
            std::string given = name->get<std::string>();
            if (!expectedName.empty() && given != expectedName)
                Fail(top, "", "name", "\"" + given + "\" does not match the scene's file name \"" + expectedName + "\"");
            sceneName = given;
        }
        auto objects = doc.find("objects");
        if (objects == doc.end()) Fail(top, "", "objects", "missing");
        if (!objects->is_array()) Fail(top, "", "objects", detail::TypeError("list of objects", *objects));
        for (const json& o : *objects) sceneRoots_.push_back(&Object(o, nullptr, scope, "", 0));
    });
    // Copied only on success; after a failure Rollback has emptied sceneRoots_ and roots stays
    // empty.
    if (ok) roots = sceneRoots_;
    return ok;
}

GameObject* SceneBuilder::BuildPrefab(const PrefabDocument& doc, Transform* parent, LoadError& error) {
    Scope& scope = scopes_.emplace_back(Scope{doc.file, nullptr, ""});
    GameObject* root = nullptr;
    bool ok = Guard(doc.file, error, [&] {
        // The prefab's own name goes on the stack first, so an instance of itself anywhere inside
        // is found to be a cycle.
        prefabStack_.push_back(doc.name);
        root = &Object(doc.Root(), parent, scope, "", 0);
        // Set once the tree exists, yet still before Resolve, which Guard calls after this
        // function returns. Without it, paths in the prefab would be looked up as scene paths.
        scope.root = root;
        prefabStack_.pop_back();
    });
    return ok ? root : nullptr;
}

GameObject* SceneBuilder::BuildObject(const json& object, const std::string& file, Transform* parent,
                                      LoadError& error) {
    Scope& scope = scopes_.emplace_back(Scope{file, nullptr, ""});
    GameObject* root = nullptr;
    bool ok = Guard(file, error, [&] {
        root = &Object(object, parent, scope, "", 0);
        // Makes the object the start of its own reference paths, so "." means the object itself.
        scope.root = root;
    });
    return ok ? root : nullptr;
}

GameObject& SceneBuilder::Object(const json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                                 int depth) {
    if (!j.is_object())
        Fail(Where{&scope, parentPath}, "", "", std::string("expected an object, got ") + j.type_name());
    // Tested before going deeper, which bounds the recursion. Roots have depth 0, so the deepest
    // object allowed is at kMaxObjectDepth - 1.
    if (depth >= kMaxObjectDepth)
        Fail(Where{&scope, parentPath}, "", "", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (j.contains("prefab")) return Instance(j, parent, scope, parentPath, depth);
    return Plain(j, parent, scope, parentPath, depth);
}

// A missing name gives "GameObject". A '/' is refused because it separates names in reference and
// override paths, so such an object could not be addressed.
std::string SceneBuilder::NameOf(const json& j, const Where& where) const {
    auto it = j.find("name");
    if (it == j.end()) return "GameObject";
    if (!it->is_string()) Fail(where, "", "name", detail::TypeError("text", *it));
    std::string name = it->get<std::string>();
    if (name.find('/') != std::string::npos) Fail(where, "", "name", "\"" + name + "\": object names cannot contain '/'");
    return name;
}

// Refuses unknown members, so a misspelt one gives an error instead of being silently ignored.
void SceneBuilder::CheckMembers(const json& j, std::initializer_list<const char*> allowed, const Where& where) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) Fail(where, "", "", "unknown member \"" + it.key() + "\"");
    }
}

GameObject& SceneBuilder::Create(const std::string& name, Transform* parent, const Where& where, int depth) {
    // Counts over the whole build, objects inside prefabs included, and stops before the object
    // that would exceed the limit is created.
    if (++objectCount_ > kMaxObjects) Fail(where, "", "", "more than " + std::to_string(kMaxObjects) + " objects");
    GameObject& o = scene_.CreateConstructing(name, parent);
    // Only top objects are listed for Rollback, which relies on DestroyImmediate taking their
    // children along.
    if (depth == 0) made_.emplace_back(&o);
    return o;
}

GameObject& SceneBuilder::Plain(const json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                                int depth) {
    // A fault in the name itself is reported at the parent's path, since the object has no usable
    // name yet; everything after it uses the object's own path.
    Where at{&scope, parentPath};
    std::string name = NameOf(j, at);
    Where here{&scope, Join(parentPath, name)};
    CheckMembers(j,
                 {"name", "tag", "layer", "active", "position", "rotation", "scale", "persistent", "components",
                  "children"},
                 here);
    GameObject& o = Create(name, parent, here, depth);
    Members(o, j, here);
    if (auto c = j.find("components"); c != j.end()) Components(o, *c, here);
    if (auto c = j.find("children"); c != j.end()) Children(o, *c, scope, here.object, depth);
    return o;
}

GameObject& SceneBuilder::Instance(const json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                                   int depth) {
    Where at{&scope, parentPath};
    // The key is known to exist because Object comes here only after finding it; operator[] on a
    // const json must not be used with a missing key.
    const json& prefabName = j["prefab"];
    if (!prefabName.is_string()) Fail(at, "", "prefab", detail::TypeError("prefab name", prefabName));
    std::string prefab = prefabName.get<std::string>();
    // A missing or empty name leaves this empty, and the object then keeps the name of the
    // prefab's root.
    std::string rename = j.contains("name") ? NameOf(j, at) : std::string();
    Where here{&scope, Join(parentPath, rename.empty() ? prefab : rename)};
    CheckMembers(j,
                 {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "persistent",
                  "components", "overrides", "children"},
                 here);
    // The stack holds the prefabs being built right now, not those already finished, so the same
    // prefab may appear many times side by side. With A and B open, an instance of A fails with
    // "prefab cycle: A -> B -> A".
    for (const std::string& open : prefabStack_)
        if (open == prefab) {
            std::string chain;
            for (const std::string& p : prefabStack_) chain += p + " -> ";
            Fail(here, "", "prefab", "prefab cycle: " + chain + prefab);
        }
    if (static_cast<int>(prefabStack_.size()) >= kMaxPrefabNesting)
        Fail(here, "", "prefab", "prefabs nested deeper than " + std::to_string(kMaxPrefabNesting) + " levels");
    PrefabCache::Lookup found = loader_.Prefabs().Find(prefab);
    // Grows by one step per nesting level: "instance at s.json: Level/Door", then " -> door.json:
    // Frame/Handle" for an instance inside that prefab.
    std::string via = (scope.via.empty() ? "instance at " : scope.via + " -> ") + scope.file + ": " + here.object;
    if (!found.doc) {
        // The text already names the prefab file and the fault, so the location parts stay empty
        // and only the trail of instances is added.
        if (found.inFile) throw Failure{LoadError{"", "", "", "", found.error, via}};
        Fail(here, "", "", found.error);
    }

    Scope& inner = scopes_.emplace_back(Scope{found.doc->file, nullptr, via});
    prefabStack_.push_back(prefab);
    // The prefab's root takes the place of the instance, so it gets the same parent and depth; at
    // depth 0 Create lists it for Rollback. The inner scope makes the prefab's references start at
    // its own root.
    GameObject& root = Object(found.doc->Root(), parent, inner, "", depth);
    inner.root = &root;
    prefabStack_.pop_back();

    if (!rename.empty()) root.SetName(rename);
    // Until now the path used the prefab's name as a substitute; from here errors show the name
    // the object really has.
    here.object = Join(parentPath, root.Name());
    // These steps lay the instance's data over the finished prefab, and they use the outer scope,
    // so references written here follow the rules of the outer file. Overrides come after
    // Components, so they can also reach added behaviours, and before Children, so their paths
    // cannot reach added children.
    Members(root, j, here);
    if (auto c = j.find("components"); c != j.end()) Components(root, *c, here);
    if (auto o = j.find("overrides"); o != j.end()) Overrides(root, *o, prefab, here);
    if (auto c = j.find("children"); c != j.end()) Children(root, *c, scope, here.object, depth);
    return root;
}

// A member that is absent leaves the object untouched. That lets Instance call this a second time
// on a built prefab root and change only what the instance names.
void SceneBuilder::Members(GameObject& o, const json& j, const Where& where) {
    NoReferences plain;
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) Fail(where, "", "tag", detail::TypeError("text", *it));
        o.SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        if (it->is_string()) {
            // Names go through the loader's lookup, which gives -1 for an unknown one; numbers are
            // taken directly if they lie in 0..31.
            layer = loader_.LayerByName(it->get<std::string>());
            if (layer < 0) Fail(where, "", "layer", "unknown layer \"" + it->get<std::string>() + "\"");
        } else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31) {
            layer = it->get<int>();
        } else {
            Fail(where, "", "layer", "expected a layer name or a number 0..31, got " + JsonFile::Brief(*it));
        }
        o.SetLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Fail(where, "", "active", detail::TypeError("bool", *it));
        o.SetActive(it->get<bool>());
    }
    Transform& t = o.GetTransform();
    if (auto it = j.find("position"); it != j.end()) {
        glm::vec3 p(0.0f);
        std::string err = FieldCodec<glm::vec3>::Read(*it, p, plain);
        if (!err.empty()) Fail(where, "", "position", err);
        // A number such as 1e39 is valid JSON but beyond the range of float, so the test has to
        // follow the conversion.
        if (!AllFinite(p)) Fail(where, "", "position", "numbers out of range");
        t.SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (it->is_number()) {
            float z = it->get<float>();
            if (!std::isfinite(z)) Fail(where, "", "rotation", "number out of range");
            t.SetLocalEulerZ(z);
        } else {
            glm::vec3 e(0.0f);
            // The size is tested here as well as by the codec, because a rotation needs exactly
            // three angles. A single number takes the branch above and turns about z only.
            if (!it->is_array() || it->size() != 3 || !FieldCodec<glm::vec3>::Read(*it, e, plain).empty())
                Fail(where, "", "rotation", detail::TypeError("degrees about z or [x, y, z] degrees", *it));
            if (!AllFinite(e)) Fail(where, "", "rotation", "numbers out of range");
            t.SetLocalRotation(glm::quat(glm::radians(e)));
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        glm::vec3 s(1.0f);
        if (!FieldCodec<glm::vec3>::Read(*it, s, plain).empty())
            Fail(where, "", "scale", detail::TypeError("scale [sx, sy] or [sx, sy, sz]", *it));
        // A scale of [2, 3] becomes (2, 3, 1), whatever the codec left in z; a z of 0 would
        // flatten the object.
        if (it->size() == 2) s.z = 1.0f;
        if (!AllFinite(s)) Fail(where, "", "scale", "numbers out of range");
        t.SetLocalScale(s);
    }
    if (auto it = j.find("persistent"); it != j.end()) {
        if (!it->is_boolean()) Fail(where, "", "persistent", detail::TypeError("bool", *it));
        bool keep = it->get<bool>();
        // Tests the real parent, so a prefab whose root is marked persistent also fails when it is
        // built under another object.
        if (keep && o.ParentObject()) Fail(where, "", "persistent", "only root objects can survive scene loads");
        o.SetPersistentRoot(keep);
    }
}

void SceneBuilder::Components(GameObject& o, const json& list, const Where& where) {
    if (!list.is_array()) Fail(where, "", "components", detail::TypeError("list of components", list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string element = "element " + std::to_string(i) + ": ";
        // The index is put in the message because several components of one object may have the
        // same type.
        if (!c.is_object()) Fail(where, "", "components", element + detail::TypeError("object", c));
        // "$type" frees "type" for behaviours that have a field of that name.
        bool dollar = c.contains("$type");
        // If both keys are present, "$type" names the behaviour and "type" is read as an ordinary
        // field.
        auto typeIt = c.find(dollar ? "$type" : "type");
        if (typeIt == c.end()) Fail(where, "", "components", element + "missing \"type\"");
        if (!typeIt->is_string()) Fail(where, "", "components", element + "type: " + detail::TypeError("text", *typeIt));
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = types_.Find(typeName);
        if (!type) Fail(where, "", "", "unknown behaviour type \"" + typeName + "\"");
        std::unique_ptr<Behaviour> created = types_.Create(*type);
        // Attach takes over the pointer, so the reference is taken first. Attaching before Fields
        // makes the object own the behaviour already if a field turns out bad.
        Behaviour& b = *created;
        o.Attach(std::move(created));
        Fields(b, *type, typeName, c, dollar ? "$type" : "type", where);
    }
}

// Reads the given values into a behaviour, both for new components and for overrides. Fields that
// are not mentioned keep their value. nlohmann::json sorts object keys by default, so fields are
// set in key order and not in the order of the file.
void SceneBuilder::Fields(Behaviour& b, const TypeInfo& type, const std::string& typeName, const json& values,
                          const char* skipKey, const Where& where) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The type key is not a field. Overrides pass null here because their type stands in the
        // override's key.
        if (skipKey && it.key() == skipKey) continue;
        const FieldInfo* field = type.FindField(it.key());
        if (!field) Fail(where, typeName, it.key(), "unknown field");
        // A value read again (an override) replaces the references of the old one,
        // which may point into storage the new read has just reallocated.
        if (auto owned = deferredByOwner_.find(&b); owned != deferredByOwner_.end())
            for (std::size_t index : owned->second)
                if (deferred_[index].field == it.key()) deferred_[index].cancelled = true;
        LoadError at{where.scope->file, where.object, typeName, it.key(), "", where.scope->via};
        Reader reader(*this, *where.scope, at, b, it.key());
        // The read may defer new references under the same field name, so the old ones must be
        // cancelled before it; afterwards the new ones would be cancelled as well. If entries 3
        // and 4 came from the prefab, an override marks those two and adds its own behind them.
        std::string err = field->read(b, *it, reader);
        if (!err.empty()) Fail(where, typeName, it.key(), err);
    }
}

// Sets fields on behaviours that exist already. A key such as "Arm/Hand:SpriteRenderer" names an
// object below the prefab root and a type; an empty path or "." means the root itself.
void SceneBuilder::Overrides(GameObject& root, const json& overrides, const std::string& prefab, const Where& where) {
    if (!overrides.is_object()) Fail(where, "", "overrides", detail::TypeError("object", overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        std::string quoted = "\"" + key + "\": ";
        // Split at the last colon, so object names may contain one: "Door:2:Mover" gives path
        // "Door:2" and type "Mover".
        auto colon = key.rfind(':');
        if (colon == std::string::npos) Fail(where, "", "overrides", quoted + "expected \"path:Type\"");
        std::string path = key.substr(0, colon);
        std::string typeName = key.substr(colon + 1);
        if (path.rfind("./", 0) == 0) path = path.substr(2);
        GameObject* target = &root;
        if (!path.empty() && path != ".") {
            std::string reason;
            target = Descend(&root, path, reason);
            if (!target) Fail(where, "", "overrides", quoted + "no object \"" + path + "\" in prefab \"" + prefab + "\"");
        }
        const TypeInfo* type = types_.Find(typeName);
        if (!type) Fail(where, "", "overrides", quoted + "unknown behaviour type \"" + typeName + "\"");
        Behaviour* b = nullptr;
        // The first behaviour of the type is taken, so a second one of the same type on that
        // object cannot be reached by an override.
        for (const auto& candidate : target->Behaviours())
            if (candidate->Type() == type) {
                b = candidate.get();
                break;
            }
        if (!b) Fail(where, "", "overrides", quoted + "the object has no " + typeName);
        if (!it->is_object()) Fail(where, "", "overrides", quoted + detail::TypeError("object of field values", *it));
        // Errors name the object being changed, by its path in the outer file, and not the
        // instance that holds the override.
        std::string objectPath = (path.empty() || path == ".") ? where.object : where.object + "/" + path;
        Fields(*b, *type, typeName, *it, nullptr, Where{where.scope, objectPath});
    }
}

void SceneBuilder::Children(GameObject& o, const json& list, Scope& scope, const std::string& path, int depth) {
    if (!list.is_array()) Fail(Where{&scope, path}, "", "children", detail::TypeError("list of objects", list));
    // Children share the scope of the file that lists them, even when the parent came from a
    // prefab.
    for (const json& child : list) Object(child, &o.GetTransform(), scope, path, depth + 1);
}

// Handles references in the order they were deferred and stops at the first that fails. It must
// run after the whole tree is built and the scope roots are set.
void SceneBuilder::Resolve() {
    // Index loop: an assignment never defers more, but stay safe if one does.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // The field was read again later, and the newer read has its own entries.
        if (deferred_[i].cancelled) continue;
        std::string reason;
        GameObject* target = Find(*deferred_[i].scope, deferred_[i].path, reason);
        LoadError where = deferred_[i].where;
        if (!target) {
            where.reason = "reference \"" + deferred_[i].path + "\" does not resolve: " + reason;
            throw Failure{where};
        }
        // The target exists but may still be refused; a non-empty text fails the build with the
        // location saved when the field was read.
        std::string err = deferred_[i].assign(*target);
        if (!err.empty()) {
            where.reason = err;
            throw Failure{where};
        }
    }
}

// Follows a path one name at a time: "Arm/Hand" looks for "Arm" under the start object, then for
// "Hand" under that. The start object's own name is not part of the path.
GameObject* SceneBuilder::Descend(GameObject* from, const std::string& path, std::string& reason) {
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: after "Arm/" the start equals the size, the name is
    // empty and the path is refused.
    while (from && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty()) {
            reason = "empty name in the path";
            return nullptr;
        }
        Transform* child = from->GetTransform().Find(name);
        if (!child) {
            reason = "\"" + from->Name() + "\" has no child \"" + name + "\"";
            return nullptr;
        }
        from = &child->Object();
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return from;
}

GameObject* SceneBuilder::Find(const Scope& scope, const std::string& path, std::string& reason) const {
    if (path.empty()) {
        reason = "empty path";
        return nullptr;
    }
    // In a prefab or single object, "." is the root, and "./Arm" and "Arm" mean the same child of
    // it.
    if (scope.root) {
        if (path == ".") return scope.root;
        std::string rest = path.rfind("./", 0) == 0 ? path.substr(2) : path;
        return Descend(scope.root, rest, reason);
    }
    if (path == "." || path.rfind("./", 0) == 0) {
        reason = "\".\" is the prefab root; a scene path starts with a root object's name";
        return nullptr;
    }
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots are tried in file order, so the first of several with the same name wins. The rest of
    // the path, if there is any, goes down from there.
    for (GameObject* root : sceneRoots_)
        if (root->Name() == first)
            return slash == std::string::npos ? root : Descend(root, path.substr(slash + 1), reason);
    reason = "no root object \"" + first + "\"";
    return nullptr;
}

// Always throws. Callers depend on that: they use a value or iterator right after the check
// without another test.
void SceneBuilder::Fail(const Where& where, const std::string& component, const std::string& field,
                        const std::string& reason) const {
    throw Failure{LoadError{where.scope->file, where.object, component, field, reason, where.scope->via}};
}

void SceneBuilder::Rollback() {
    // Removes the newest objects first. A handle whose object is already gone gives null and is
    // skipped.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (GameObject* o = it->Get()) scene_.DestroyImmediate(*o);
    made_.clear();
    sceneRoots_.clear();
    // These entries point at behaviours that have just been destroyed, so they must not outlive
    // them.
    deferred_.clear();
    deferredByOwner_.clear();
}

}  // namespace engine
