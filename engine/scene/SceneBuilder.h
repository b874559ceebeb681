#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/PrefabCache.h"

namespace engine {

class Behaviour;
class GameObject;
class Scene;
class SceneLoader;
class Transform;
class TypeRegistry;
struct TypeInfo;

/// One build of objects from a scene or prefab file (the format is described in
/// SceneLoader.h). Objects are created constructing, fields are read through the
/// type registry, and references are resolved once the whole file exists. The first
/// fault stops the build and destroys everything it made. Use once.
class SceneBuilder {
public:
    /// Deepest object hierarchy a file may build (prefab roots included).
    static constexpr int kMaxObjectDepth = 64;
    /// Most prefab instances nested inside each other.
    static constexpr int kMaxPrefabNesting = 32;
    /// Most objects one build may create (prefabs multiply quickly).
    static constexpr std::size_t kMaxObjects = 100000;

    SceneBuilder(Scene& scene, const TypeRegistry& types, SceneLoader& loader);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// See SceneLoader::BuildScene.
    bool BuildScene(const nlohmann::json& doc, const std::string& file, const std::string& expectedName,
                    std::vector<GameObject*>& roots, std::string& sceneName, LoadError& error);
    /// Builds a prefab's root under `parent`; nullptr on failure.
    GameObject* BuildPrefab(const PrefabDocument& doc, Transform* parent, LoadError& error);
    /// Builds a bare OBJECT under `parent`, references relative to it; nullptr on failure.
    GameObject* BuildObject(const nlohmann::json& object, const std::string& file, Transform* parent,
                            LoadError& error);

private:
    class Reader;
    class NoReferences;
    struct Failure {
        LoadError error;
    };
    /// The file a value was written in, and what its references are relative to.
    struct Scope {
        std::string file;
        /// The prefab instance's root; null for a scene file (paths from its roots).
        GameObject* root = nullptr;
        /// The prefab instances that led into this file, for error texts.
        std::string via;
    };
    /// A reference waiting for every object to exist.
    struct Deferred {
        const Scope* scope = nullptr;
        std::string path;
        std::function<std::string(GameObject&)> assign;
        LoadError where;
        /// The behaviour and field the reference was read for.
        const Behaviour* owner = nullptr;
        std::string field;
        bool cancelled = false;
    };
    /// Where in the files a value sits, for error texts.
    struct Where {
        const Scope* scope;
        std::string object;
    };

    template <class Fn>
    bool Guard(const std::string& file, LoadError& error, Fn&& build);

    GameObject& Object(const nlohmann::json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                       int depth);
    GameObject& Plain(const nlohmann::json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                      int depth);
    GameObject& Instance(const nlohmann::json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                         int depth);
    GameObject& Create(const std::string& name, Transform* parent, const Where& where, int depth);
    void Members(GameObject& o, const nlohmann::json& j, const Where& where);
    void Components(GameObject& o, const nlohmann::json& list, const Where& where);
    void Fields(Behaviour& b, const TypeInfo& type, const std::string& typeName, const nlohmann::json& values,
                const char* skipKey, const Where& where);
    void Overrides(GameObject& root, const nlohmann::json& overrides, const std::string& prefab, const Where& where);
    void Children(GameObject& o, const nlohmann::json& list, Scope& scope, const std::string& path, int depth);
    void Resolve();
    GameObject* Find(const Scope& scope, const std::string& path, std::string& reason) const;
    static GameObject* Descend(GameObject* from, const std::string& path, std::string& reason);
    std::string NameOf(const nlohmann::json& j, const Where& where) const;
    void CheckMembers(const nlohmann::json& j, std::initializer_list<const char*> allowed, const Where& where) const;
    [[noreturn]] void Fail(const Where& where, const std::string& component, const std::string& field,
                           const std::string& reason) const;
    void Rollback();

    Scene& scene_;
    const TypeRegistry& types_;
    SceneLoader& loader_;
    std::deque<Scope> scopes_;
    std::vector<Deferred> deferred_;
    /// Deferred entries by the behaviour whose field holds them, so a field read
    /// again (an override) drops the references of its earlier value.
    std::unordered_map<const Behaviour*, std::vector<std::size_t>> deferredByOwner_;
    std::vector<Ref<GameObject>> made_;
    std::vector<GameObject*> sceneRoots_;
    std::vector<std::string> prefabStack_;
    std::size_t objectCount_ = 0;
};

}  // namespace engine
