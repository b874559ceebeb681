/*
 * Gathers the JSON a scene load needs without touching a scene, normally on a worker thread. A job
 * finds and reads the scene document, then follows the prefab names in it breadth first, reading
 * each prefab file once and queuing the names found there in turn. Results pile up in one output
 * that the worker alone writes; other threads may look at it only after the finished flag is set
 * or the thread is joined. The static readers do the same scene lookup for callers that load
 * directly.
 */
#include "engine/scene/SceneFileJob.h"

#include <deque>
#include <exception>
#include <system_error>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TiledMapReader.h"

namespace engine {

namespace {

// Shares of the progress: reading the scene file, parsing it, then its prefabs.
constexpr float kSceneReadShare = 0.45f;
constexpr float kSceneParsedAt = 0.8f;

// Lists a parent's prefab before those of its children and keeps duplicates, which Run filters
// out. Values of the wrong type are passed over, and the depth limit bounds the recursion.
void CollectFromObject(const nlohmann::json& object, std::vector<std::string>& out, int depth) {
    if (!object.is_object() || depth > SceneBuilder::kMaxObjectDepth) return;
    if (auto p = object.find("prefab"); p != object.end() && p->is_string()) out.push_back(p->get<std::string>());
    if (auto c = object.find("children"); c != object.end() && c->is_array())
        for (const auto& child : *c) CollectFromObject(child, out, depth + 1);
}

}  // namespace

SceneFileJob::SceneFileJob(std::string sceneName, AssetRoots roots, std::set<std::string> known,
                           const TypeRegistry* types)
    : sceneName_(std::move(sceneName)), roots_(std::move(roots)), known_(std::move(known)), types_(types) {}

SceneFileJob::~SceneFileJob() {
    // The thread's lambda holds this object, so it must end before the members go; cancelling
    // first keeps the wait short.
    Cancel();
    Join();
}

void SceneFileJob::Start() {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        Run();
    }
}

void SceneFileJob::Join() {
    if (thread_.joinable()) thread_.join();
}

JsonFile::Result SceneFileJob::ReadScene(const AssetRoots& roots, const std::string& name,
                                         const TypeRegistry* types, const JsonFile::Progress& progress) {
    std::string relative = AssetRoots::SceneFile(name);
    std::string map = AssetRoots::SceneMapFile(name);
    // Each folder is tried on its own, so a JSON scene in an earlier folder wins over a map in a
    // later one.
    for (const auto& folder : roots.Folders()) {
        AssetRoots one({folder});
        if (auto path = one.Locate(map)) return ReadSceneFile(*path, roots, types, progress);
        if (auto path = one.Locate(relative)) return ReadSceneFile(*path, roots, types, progress);
    }
    JsonFile::Result missing;
    missing.file = relative;
    missing.error = relative + ": file not found in " + roots.Describe();
    return missing;
}

JsonFile::Result SceneFileJob::ReadSceneFile(const std::filesystem::path& path, const AssetRoots& roots,
                                             const TypeRegistry* types, const JsonFile::Progress& progress) {
    if (path.extension() == ".tmj") return TiledMapReader::Read(path, roots, types);
    return JsonFile::Read(path, progress);
}

void SceneFileJob::CollectPrefabs(const nlohmann::json& doc, std::vector<std::string>& out) {
    if (!doc.is_object()) return;
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
        for (const auto& o : *objects) CollectFromObject(o, out, 0);
    if (auto root = doc.find("root"); root != doc.end()) CollectFromObject(*root, out, 0);
}

void SceneFileJob::Advance(float value) {
    // Progress never moves backwards, even when newly found prefabs enlarge the work.
    if (value > progress_.load(std::memory_order_relaxed)) progress_.store(value, std::memory_order_relaxed);
}

void SceneFileJob::Run() {
    try {
        output_.scene = ReadScene(roots_, sceneName_, types_, [this](std::size_t done, std::size_t total) {
            if (total > 0) Advance(kSceneReadShare * static_cast<float>(done) / static_cast<float>(total));
        });
        Advance(kSceneParsedAt);
        std::deque<std::string> queue;
        // Names the loader already holds start out as seen, so they are neither read here nor
        // searched for nested prefabs. Inserting on discovery also ends cycles between prefabs.
        std::set<std::string> seen = known_;
        auto enqueue = [&](const nlohmann::json& doc) {
            std::vector<std::string> names;
            CollectPrefabs(doc, names);
            for (auto& n : names)
                if (AssetRoots::IsSafeName(n) && seen.insert(n).second) queue.push_back(n);
        };
        if (output_.scene.Ok()) enqueue(*output_.scene.json);
        std::size_t done = 0;
        while (!queue.empty() && !cancelled_.load() && output_.prefabs.size() < kMaxPrefabs) {
            std::string name = queue.front();
            queue.pop_front();
            if (auto path = roots_.Locate(AssetRoots::PrefabFile(name))) {
                JsonFile::Result file = JsonFile::Read(*path);
                // A prefab that failed to read is still put in the output, with its error; one
                // that cannot be located is left out.
                if (file.Ok()) enqueue(*file.json);
                output_.prefabs.emplace_back(name, std::move(file));
            }
            ++done;
            // With 1 file done and 3 queued this gives 0.8 + 0.2 * 1/4 = 0.85.
            Advance(kSceneParsedAt +
                    (1.0f - kSceneParsedAt) * static_cast<float>(done) / static_cast<float>(done + queue.size()));
        }
    } catch (const std::exception& e) {
        // Out of memory and the like: the main thread reports the scene as unreadable.
        output_.scene.json.reset();
        if (output_.scene.file.empty()) output_.scene.file = AssetRoots::SceneFile(sceneName_);
        output_.scene.error = output_.scene.file + ": cannot read: " + e.what();
    }
    Advance(1.0f);
    // Must stay the last write: the release pairs with the acquire in Finished(), so a reader that
    // sees true also sees the complete output.
    finished_.store(true, std::memory_order_release);
}

}  // namespace engine
