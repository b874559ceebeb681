#pragma once

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"

namespace engine {

class TypeRegistry;

/// Reads and parses a scene file (or translates a Tiled map), and the prefab files its prefab instances name,
/// on a background thread. It never touches a Scene: the main thread builds from
/// Output() once Finished(). Progress counts bytes read and files parsed.
class SceneFileJob {
public:
    /// The files a job read.
    struct Output {
        JsonFile::Result scene;
        std::vector<std::pair<std::string, JsonFile::Result>> prefabs;
    };

    /// Most prefab files one job reads ahead; the rest are read when built.
    static constexpr std::size_t kMaxPrefabs = 4096;

    /// `known`: prefabs the loader already holds (not read again). `types` types a
    /// map's field values; it must not change while the job runs.
    SceneFileJob(std::string sceneName, AssetRoots roots, std::set<std::string> known,
                 const TypeRegistry* types = nullptr);
    /// Cancels the work and waits for the thread.
    ~SceneFileJob();
    SceneFileJob(const SceneFileJob&) = delete;
    SceneFileJob& operator=(const SceneFileJob&) = delete;

    /// Starts the thread; if no thread can be had, does the work now.
    void Start();
    /// Asks the thread to stop early; Output() is then incomplete.
    void Cancel() { cancelled_.store(true); }
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    /// Share of the work done, 0 to 1.
    float Progress() const { return progress_.load(std::memory_order_relaxed); }
    /// Waits for the thread to end.
    void Join();
    /// The files read. Only after Finished() (or Join()).
    Output& Result() { return output_; }

    /// Finds the scene in the roots and reads it (also used for direct loads): in each
    /// folder in turn, the map "scenes/NAME.tmj" before the file "scenes/NAME.json".
    static JsonFile::Result ReadScene(const AssetRoots& roots, const std::string& name,
                                      const TypeRegistry* types = nullptr, const JsonFile::Progress& progress = {});
    /// Reads a scene file, or translates it when it is a Tiled map (".tmj").
    static JsonFile::Result ReadSceneFile(const std::filesystem::path& path, const AssetRoots& roots,
                                          const TypeRegistry* types, const JsonFile::Progress& progress = {});
    /// Names of the prefabs that the objects of a scene or prefab document instantiate.
    static void CollectPrefabs(const nlohmann::json& doc, std::vector<std::string>& out);

private:
    void Run();
    void Advance(float value);

    std::string sceneName_;
    AssetRoots roots_;
    std::set<std::string> known_;
    const TypeRegistry* types_ = nullptr;
    Output output_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};

}  // namespace engine
