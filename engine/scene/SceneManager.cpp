/*
 * Decides which scene is running and carries out the change from one to the next. Ordinary
 * requests are checked against the build list and held as a single pending request, which the end
 * of a frame activates; the initial, text, file and reload paths switch at once. All of them meet
 * in Switch, which unloads the old objects, builds the new ones, runs their hooks and then
 * notifies subscribers. Background jobs only read files, and their results reach the loader's
 * cache and the scene on the calling thread after the job is joined.
 */
#include "engine/scene/SceneManager.h"

#include <set>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneArt.h"
#include "engine/scene/SceneFileJob.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

const char* kBuildListFile = "scenes/build.json";

// Ends a scene's read-ahead of art however its load ends: what it never asked for
// is not kept.
class ReadAheadEnd {
public:
    explicit ReadAheadEnd(AssetLibrary* assets) : assets_(assets) {}
    ~ReadAheadEnd() { Now(); }
    ReadAheadEnd(const ReadAheadEnd&) = delete;
    ReadAheadEnd& operator=(const ReadAheadEnd&) = delete;
    // May run twice in one load: the failure path calls it early, and the destructor calls it
    // again.
    void Now() {
        if (assets_) assets_->EndReadAhead();
    }

private:
    AssetLibrary* assets_;
};

}  // namespace

SceneManager::SceneManager(Scene& scene, const TypeRegistry& types, Log& log, SceneManagerOptions options)
    : scene_(scene),
      types_(types),
      log_(log),
      roots_(options.assetRoots.empty() ? AssetRoots::Default() : AssetRoots(options.assetRoots)),
      paced_(options.pacedAsync),
      loader_(std::make_shared<SceneLoader>(roots_, std::move(options.layers))),
      beforeBuild_(std::move(options.beforeBuild)) {
    std::string error;
    if (auto list = roots_.Locate(kBuildListFile)) {
        // A list that fails to load is left empty, so Admit then refuses every name and index.
        if (!buildList_.Load(*list, error)) log_.Error(error);
    } else {
        log_.Error(std::string(kBuildListFile) + ": file not found in " + roots_.Describe());
    }
}

SceneManager::~SceneManager() { Shutdown(); }

// Turns an alias into its listed name, so requests carry only canonical names. The pointer refers
// to a string held by the build list, not to a copy.
const std::string* SceneManager::Admit(const std::string& nameOrAlias) {
    const std::string& name = buildList_.Canonical(nameOrAlias);
    if (name.empty()) {
        log_.Error("cannot load scene \"" + nameOrAlias + "\": it is not in the build list");
        return nullptr;
    }
    return &name;
}

const std::string* SceneManager::Admit(int buildIndex) {
    const std::string& name = buildList_.NameAt(buildIndex);
    if (name.empty()) {
        log_.Error("cannot load scene number " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(buildList_.Count()) + " scenes");
        return nullptr;
    }
    return &name;
}

// Only queues the load; the running scene stays until EndOfFrame. True means the request was
// accepted, not that the scene will build.
bool SceneManager::LoadScene(const std::string& nameOrAlias) {
    const std::string* name = Admit(nameOrAlias);
    if (!name || shutDown_) return false;
    auto request = std::make_unique<Request>();
    request->name = *name;
    Replace(std::move(request));
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    const std::string* name = Admit(buildIndex);
    return name && LoadScene(*name);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& nameOrAlias) {
    const std::string* name = Admit(nameOrAlias);
    if (!name || shutDown_) return nullptr;
    auto request = std::make_unique<Request>();
    request->name = *name;
    request->async = std::make_shared<AsyncLoad>(*name);
    // Prefabs already cached are named to the job so it does not read them again.
    std::vector<std::string> cached = loader_->Prefabs().Names();
    request->job =
        std::make_shared<SceneFileJob>(*name, roots_, std::set<std::string>(cached.begin(), cached.end()), &types_);
    request->job->Start();
    request->async->Track(request->job);
    if (paced_) request->async->ShowProgress(0.0f);
    request->requestedAfterEnds = framesEnded_;
    // Copied before the request is moved away, since the caller needs the handle afterwards.
    std::shared_ptr<AsyncLoad> handle = request->async;
    Replace(std::move(request));
    return handle;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    const std::string* name = Admit(buildIndex);
    return name ? LoadSceneAsync(*name) : nullptr;
}

bool SceneManager::LoadInitial(const std::string& nameOrAlias) {
    const std::string* name = Admit(nameOrAlias);
    if (!name || shutDown_) return false;
    // A request queued earlier must not replace the initial scene at the next frame end.
    if (pending_) Retire(std::move(pending_), AsyncLoad::State::Superseded);
    std::string canonical = *name;
    // Switch returns an empty string on success. If this scene fails and the fallback loads in its
    // place, the result is still false.
    return Switch(SceneFileJob::ReadScene(roots_, canonical, &types_), canonical, true, nullptr).empty();
}

std::string SceneManager::LoadSceneFromText(const std::string& text, const std::string& virtualPath) {
    // The empty name accepts whatever name the document carries, and no fallback is tried.
    return Switch(JsonFile::Parse(text, virtualPath), "", false, nullptr);
}

std::vector<std::filesystem::path> SceneManager::ActiveSceneSources() const {
    std::vector<std::filesystem::path> out;
    if (activeFile_.empty()) return out;
    out.push_back(activeFile_);
    // Lists every cached prefab that can be located, whether or not the active scene uses it.
    for (const std::string& name : loader_->Prefabs().Names())
        if (auto file = roots_.Locate(AssetRoots::PrefabFile(name))) out.push_back(*file);
    return out;
}

std::string SceneManager::ReloadActiveScene() {
    if (activeFile_.empty()) return reloadError_ = "no scene file has loaded, so there is none to reload";
    // Without this the build would reuse cached prefabs and miss changes made to their files.
    loader_->ForgetFiles();
    JsonFile::Result file = SceneFileJob::ReadSceneFile(activeFile_, roots_, &types_);
    std::string error = file.error;
    if (file.Ok()) {
        // Built once aside first: a file that does not build must not cost the running scene.
        Scene trial(scene_.Svc());
        std::vector<GameObject*> roots;
        std::string name;
        LoadError failure;
        // The trial objects are never finished, so their hooks do not run; they go with the trial
        // scene at the end of this block.
        if (!loader_->BuildScene(trial, types_, *file.json, file.file, "", roots, name, failure)) error = failure.Text();
    }
    if (!error.empty()) {
        log_.Error(error);
        return reloadError_ = error;
    }
    reloadError_.clear();
    return Switch(file, "", false, nullptr);
}

std::string SceneManager::LoadSceneFromFile(const std::filesystem::path& file) {
    return Switch(SceneFileJob::ReadSceneFile(file, roots_, &types_), "", false, nullptr);
}

GameObject* SceneManager::InstantiateFromText(const std::string& text, const std::string& virtualPath,
                                              Transform* parent) {
    JsonFile::Result file = JsonFile::Parse(text, virtualPath);
    if (!file.Ok()) {
        log_.Error(file.error);
        return nullptr;
    }
    LoadError error;
    GameObject* root = loader_->BuildObject(scene_, types_, *file.json, file.file, parent, error);
    if (!root) {
        log_.Error(error.Text());
        return nullptr;
    }
    // The tree is built still constructing; finishing it here, once all references are resolved,
    // lets its hooks see the whole tree.
    scene_.FinishConstruction(*root);
    return root;
}

Prefab SceneManager::LoadPrefab(const std::string& name) {
    std::string error;
    Prefab p = loader_->LoadPrefab(name, error);
    if (!p) log_.Error(error);
    return p;
}

void SceneManager::SetLayerLookup(LayerLookup layers) { loader_->SetLayerLookup(std::move(layers)); }

void SceneManager::Replace(std::unique_ptr<Request> next) {
    // At most one request waits, and the latest wins; the handle of the earlier one ends as
    // superseded.
    if (pending_) Retire(std::move(pending_), AsyncLoad::State::Superseded);
    pending_ = std::move(next);
}

void SceneManager::Retire(std::unique_ptr<Request> request, AsyncLoad::State state) {
    if (request->job) {
        request->job->Cancel();
        // Keeping the job here lets its thread wind down without the caller waiting for it;
        // ReapRetiredJobs joins it later.
        retiredJobs_.push_back(std::move(request->job));
    }
    if (request->async) request->async->Finish(state);
}

void SceneManager::ReapRetiredJobs(bool wait) {
    // Without waiting, only jobs that report finished are joined, so a frame does not stall on a
    // slow read.
    std::erase_if(retiredJobs_, [wait](const std::shared_ptr<SceneFileJob>& job) {
        if (!wait && !job->Finished()) return false;
        job->Join();
        return true;
    });
}

void SceneManager::EndOfFrame() {
    ++framesEnded_;
    ReapRetiredJobs(false);
    if (!pending_) return;
    Request& r = *pending_;
    if (r.job) {
        if (paced_) {
            // 1 at the end of the request's own frame.
            std::uint64_t ended = framesEnded_ - r.requestedAfterEnds;
            // If kPacedFrames were 4, a request would show 0.25, 0.5 and 0.75 at the first three
            // frame ends, 1 at the fourth, and activate at the fifth. The count starts from the
            // request, however fast the files are read.
            if (ended < static_cast<std::uint64_t>(kPacedFrames)) {
                r.async->ShowProgress(static_cast<float>(ended) / kPacedFrames);
                return;
            }
            if (ended == static_cast<std::uint64_t>(kPacedFrames)) {
                // Waits for a slow read here, so the activation frame does not depend on disk
                // speed.
                r.job->Join();
                r.async->ShowProgress(1.0f);
                return;
            }
        } else if (!r.job->Finished()) {
            return;
        }
    }
    // Moving the request out empties the pending slot first, so a load requested by a hook during
    // activation is queued instead of superseding this one.
    Activate(std::move(pending_));
}

void SceneManager::WaitForBackgroundWork() {
    // Only the reading is waited for; the scene still changes in EndOfFrame.
    if (pending_ && pending_->job) pending_->job->Join();
}

void SceneManager::Shutdown() {
    shutDown_ = true;
    if (pending_) Retire(std::move(pending_), AsyncLoad::State::Superseded);
    // All jobs are told to stop before any is joined, so they wind down together rather than one
    // after another.
    for (auto& job : retiredJobs_) job->Cancel();
    ReapRetiredJobs(true);
}

void SceneManager::Activate(std::unique_ptr<Request> request) {
    JsonFile::Result file;
    if (request->job) {
        request->job->Join();
        SceneFileJob::Output& read = request->job->Result();
        // Adopted before the switch, so that both the art search and the build find these prefabs
        // in the cache.
        for (const auto& [name, prefab] : read.prefabs) loader_->Prefabs().Adopt(name, prefab);
        file = std::move(read.scene);
    } else {
        file = SceneFileJob::ReadScene(roots_, request->name, &types_);
    }
    Switch(file, request->name, true, request->async.get());
}

// Returns the error text, or an empty string on success. The old scene is unloaded even when the
// file could not be read, so a failure without a fallback leaves only persistent objects.
std::string SceneManager::Switch(const JsonFile::Result& file, const std::string& name, bool allowFallback,
                                 AsyncLoad* async) {
    // The pictures the new scene will ask for are decoded on worker threads while the
    // old objects go and the new ones are built, until the new scene's hooks have run.
    AssetLibrary* assets = scene_.Svc().assets;
    ReadAheadEnd readAheadEnd(assets);
    if (assets && file.Ok()) assets->ReadAhead(SceneArt(types_, loader_->Prefabs()).Collect(*file.json));
    // Loads requested by the hooks below wait for the next frame's end.
    scene_.UnloadNonPersistent();
    std::string error = file.error;
    std::vector<GameObject*> built;
    std::string sceneName = name;
    if (file.Ok()) {
        if (beforeBuild_) beforeBuild_();
        LoadError failure;
        if (!loader_->BuildScene(scene_, types_, *file.json, file.file, name, built, sceneName, failure))
            error = failure.Text();
    }
    // A document without a name takes its file's stem: "scenes/Arena.json" becomes "Arena".
    if (sceneName.empty()) sceneName = std::filesystem::path(file.file).stem().string();
    // Set before the hooks run, so they already see the new scene's name.
    activeName_ = sceneName;
    if (!error.empty()) {
        log_.Error(error);
        if (async) async->Finish(AsyncLoad::State::Failed);
        // Ended before the fallback begins its own read-ahead; otherwise this load's destructor
        // would be the first to end it, after the fallback had loaded.
        readAheadEnd.Now();
        // The nested call disallows a further fallback, so a broken fallback scene cannot recurse.
        if (allowFallback && name != kFallbackScene && buildList_.Contains(kFallbackScene))
            Switch(SceneFileJob::ReadScene(roots_, kFallbackScene, &types_), kFallbackScene, false, nullptr);
        return error;
    }
    // Hooks may destroy or move later roots; hold them weakly.
    std::vector<Ref<GameObject>> roots(built.begin(), built.end());
    // A root destroyed by an earlier hook gives null here, and one whose construction is already
    // finished is skipped, so its hooks do not run twice.
    for (const auto& root : roots)
        if (GameObject* o = root.Get(); o && o->Constructing()) scene_.FinishConstruction(*o);
    // Reached only on success, so a failed load leaves the previous file as the one to reload.
    activeFile_ = file.file;
    if (async) async->Finish(AsyncLoad::State::Done);
    loaded_.Notify(activeName_);
    return {};
}

}  // namespace engine
