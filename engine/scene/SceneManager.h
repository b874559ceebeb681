#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/AsyncLoad.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/LayerLookup.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneLoadedEvent.h"

namespace engine {

class GameObject;
class Log;
class Scene;
class SceneFileJob;
class SceneLoader;
class Transform;
class TypeRegistry;

/// How a scene manager finds its data and paces background loads.
struct SceneManagerOptions {
    /// Folders searched in order for "scenes/NAME.json", "scenes/build.json" and
    /// "prefabs/NAME.json"; empty = the source tree's assets folder.
    std::vector<std::filesystem::path> assetRoots;
    /// Frame-paced asynchronous loads (headless runs): a load requested during frame
    /// F activates at the end of frame F + kPacedFrames, whatever the disk does, so a
    /// replay takes the same number of frames every run.
    bool pacedAsync = false;
    /// Physics layer numbers by name; empty = DefaultLayerLookup().
    LayerLookup layers;
    /// Called right before the objects of each scene file are built (after the old
    /// scene's objects are gone).
    std::function<void()> beforeBuild;
};

/// Scene management: the build's scene list, loading scenes by name (or alias) or
/// build index, directly or in the background, the active scene's name, and the
/// scene-loaded notification.
///
/// A load replaces every object that is not persistent. Requested loads happen at
/// the end of the frame (World calls EndOfFrame after deferred destruction): the old
/// objects are destroyed, the new file's objects built, the new name becomes active,
/// each root gets OnCreated / OnEnabled (tree order, roots in file order), then the
/// scene-loaded callbacks run; OnFirstFrame follows in the next frame. A refused
/// file logs one error line and, unless it was "MainMenu", "MainMenu" is loaded
/// instead when the build has it; otherwise the game goes on with no scene objects.
/// The last request of a frame wins. Main thread only.
class SceneManager {
public:
    /// Frames between an asynchronous request and its activation in paced mode.
    static constexpr int kPacedFrames = 3;
    /// The scene that a refused load falls back to.
    static constexpr const char* kFallbackScene = "MainMenu";

    SceneManager(Scene& scene, const TypeRegistry& types, Log& log, SceneManagerOptions options = {});
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- loading ----
    /// Loads a scene of the build at the end of this frame. Returns false (and logs
    /// an error) when the build has no such scene.
    bool LoadScene(const std::string& nameOrAlias);
    bool LoadScene(int buildIndex);
    /// Starts reading the scene in the background; it activates at the end of the
    /// first frame after its files are parsed (paced mode: see SceneManagerOptions).
    /// nullptr (and an error logged) when the build has no such scene.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& nameOrAlias);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    /// Loads a scene of the build now, with the scene-loaded notification (app start,
    /// tests). Cancels any pending load. False when refused or the file was bad (the
    /// fallback scene may then be active).
    bool LoadInitial(const std::string& nameOrAlias);
    /// Replaces the scene now with one built from JSON text (tests, tools); `virtualPath`
    /// names it in errors. The active name is the text's "name", else the path's stem.
    /// Returns "" or the error line (also logged). No fallback.
    std::string LoadSceneFromText(const std::string& text, const std::string& virtualPath);
    /// The same for a scene file (or a Tiled map, ".tmj") anywhere on disk.
    std::string LoadSceneFromFile(const std::filesystem::path& file);
    /// Builds one object tree (a prefab file's JSON or a bare OBJECT) into the current
    /// scene under `parent` and runs its hooks; nullptr (error logged) on bad data.
    GameObject* InstantiateFromText(const std::string& text, const std::string& virtualPath,
                                    Transform* parent = nullptr);
    /// The spawn template of a prefab by name; nullptr with an error logged.
    Prefab LoadPrefab(const std::string& name);

    /// World use: performs the pending load, if due. Called once per frame, after
    /// deferred destruction.
    void EndOfFrame();
    /// Waits until the background reading of the pending load has finished (tests).
    void WaitForBackgroundWork();
    /// World use: stops background work before the scene goes; later requests are
    /// ignored.
    void Shutdown();

    // ---- state ----
    /// Name of the active scene ("" before the first load).
    const std::string& ActiveSceneName() const { return activeName_; }
    /// The file the active scene was built from (a .json scene or a .tmj map); empty
    /// while no file has loaded.
    const std::filesystem::path& ActiveSceneFile() const { return activeFile_; }
    /// The active scene's file and the prefab files read so far: what a reload reads.
    std::vector<std::filesystem::path> ActiveSceneSources() const;
    /// Reads the active scene's file again, prefabs too, and only when it builds
    /// replaces the scene with it now (as a load at the end of a frame does); a file
    /// that does not build leaves the running scene as it is. Returns the loader's
    /// error line, or "" — also kept as ReloadError() until the next good reload.
    std::string ReloadActiveScene();
    const std::string& ReloadError() const { return reloadError_; }
    /// Build index of the active scene, or -1 (none yet, or not from the build list).
    int ActiveSceneIndex() const { return buildList_.IndexOf(activeName_); }
    int SceneCount() const { return buildList_.Count(); }
    const SceneList& BuildList() const { return buildList_; }
    /// True while a requested load has not happened yet.
    bool LoadPending() const { return pending_ != nullptr; }

    // ---- notification ----
    [[nodiscard]] SceneLoadedSubscription Subscribe(SceneLoadedEvent::Callback callback) {
        return loaded_.Subscribe(std::move(callback));
    }
    void Unsubscribe(std::uint64_t id) { loaded_.Unsubscribe(id); }

    /// The physics module's layer table (names in data files).
    void SetLayerLookup(LayerLookup layers);
    const AssetRoots& Roots() const { return roots_; }

private:
    struct Request {
        std::string name;
        std::shared_ptr<AsyncLoad> async;
        std::shared_ptr<SceneFileJob> job;
        std::uint64_t requestedAfterEnds = 0;
    };

    const std::string* Admit(const std::string& nameOrAlias);
    const std::string* Admit(int buildIndex);
    void Replace(std::unique_ptr<Request> next);
    void Retire(std::unique_ptr<Request> request, AsyncLoad::State state);
    void Activate(std::unique_ptr<Request> request);
    /// Unloads, builds `file` as scene `name` ("" = the name the file gives) and
    /// notifies; on a refused file falls back to "MainMenu" when allowed. Returns the
    /// error line, or "".
    std::string Switch(const JsonFile::Result& file, const std::string& name, bool allowFallback, AsyncLoad* async);
    void ReapRetiredJobs(bool wait);

    Scene& scene_;
    const TypeRegistry& types_;
    Log& log_;
    AssetRoots roots_;
    bool paced_;
    std::shared_ptr<SceneLoader> loader_;
    SceneList buildList_;
    SceneLoadedEvent loaded_;
    std::string activeName_;
    std::filesystem::path activeFile_;
    std::string reloadError_;
    std::unique_ptr<Request> pending_;
    std::vector<std::shared_ptr<SceneFileJob>> retiredJobs_;
    std::uint64_t framesEnded_ = 0;
    std::function<void()> beforeBuild_;
    bool shutDown_ = false;
};

}  // namespace engine
