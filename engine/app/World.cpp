#include "engine/app/World.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ads/AdService.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/InputRecorder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/JsonFile.h"
#include "engine/store/DataDirectory.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiSystem.h"

namespace engine {

World::World(const WorldOptions& options) : options_(options), random_(options.seed) {
    // Every path the game reports is a full one, whatever the working folder.
    options_.dataDir = DataDirectory::Absolute(options.dataDir);
    log_ = std::make_unique<Log>(options.quietLog);
    log_->SetCapture(options.captureLog);
    services_.log = log_.get();
    services_.time = &time_;
    services_.random = &random_;
    services_.types = &types_;
    services_.input = &input_;
    services_.config = &config_;
    OpenDataDirectory(options.quietLog);
    services_.store = store_.get();
    RegisterEngineTypes(types_);
    assets_ = std::make_unique<AssetLibrary>(options.assetRoots.empty() ? AssetLibrary::DefaultRoots() : options.assetRoots,
                                             log_.get());
    services_.assets = assets_.get();
    renderer_ = std::make_unique<Renderer>(services_);
    services_.renderer = renderer_.get();
    animation_ = std::make_unique<AnimationSystem>();
    services_.animation = animation_.get();
    AudioOptions audioOptions;
    audioOptions.headless = options.headless;
    audioOptions.mute = options.mute;
    audio_ = std::make_unique<AudioSystem>(services_, audioOptions);
    services_.audio = audio_.get();
    tweens_ = std::make_unique<TweenRunner>(&time_);
    services_.tweens = tweens_.get();
    ui_ = std::make_unique<UiSystem>(services_);
    services_.ui = ui_.get();
    physics_ = std::make_unique<PhysicsWorld>(services_);
    services_.physics = physics_.get();
    std::filesystem::path projectFile;
    const nlohmann::json project = LoadProjectSettings(projectFile);
    scene_ = std::make_unique<Scene>(services_);
    ads_ = std::make_unique<AdService>(services_, *scene_);
    services_.ads = ads_.get();
    if (project.is_object() && project.contains("adverts"))
        if (std::string error = ads_->Configure(project["adverts"]); !error.empty())
            log_->Error(projectFile.string() + ": " + error);
    SceneManagerOptions sceneOptions;
    sceneOptions.assetRoots = options.sceneRoots;
    sceneOptions.pacedAsync = options.headless;
    // Every scene draws its random numbers from the run's seed, so a level plays the same
    // whether it is the first scene of a run or reached through the ones before it.
    sceneOptions.beforeBuild = [this] {
        random_.Seed(options_.seed);
        if (recorder_) recorder_->SceneBuilding();
    };
    // Layer names in data files are the physics table's (renamed by project settings).
    PhysicsWorld* physics = physics_.get();
    sceneOptions.layers = [physics](const std::string& name) { return physics->GetLayers().NameToLayer(name); };
    sceneManager_ = std::make_unique<SceneManager>(*scene_, types_, *log_, std::move(sceneOptions));
    services_.scenes = sceneManager_.get();
    resetStepsOnLoad_ = sceneManager_->Subscribe([this](const std::string&) { accumulator_ = 0.0f; });
    services_.quit = [this] { RequestQuit(); };
    recorder_ = std::make_unique<InputRecorder>(*this);
    services_.recorder = recorder_.get();
}

void World::OpenDataDirectory(bool quietLog) {
    DataDirectoryAccess& access = services_.dataAccess;
    // Without a data directory (small tests) nothing touches the disk.
    if (options_.dataDir.empty()) {
        store_ = SettingsStore::InMemory(*log_);
        return;
    }
    const std::filesystem::path& dir = options_.dataDir;
    if (!DataDirectory::Ensure(dir, *log_, &access.reason)) {
        access.limit = DataDirectoryAccess::Limit::Unusable;
        store_ = SettingsStore::InMemory(*log_);
        return;
    }
    services_.dataDir = dir;
    if (!quietLog) log_->AddFile(dir / DataDirectory::kLogFileName);
    const std::filesystem::path storeFile = dir / DataDirectory::kSettingsFileName;
    lock_ = std::make_unique<DataDirectoryLock>(DataDirectoryLock::Acquire(dir));
    if (lock_->GetState() == DataDirectoryLock::State::HeldElsewhere) {
        // A launcher clicked twice: this copy plays from the player's values but writes
        // nothing, so the two cannot undo each other's progress.
        access.limit = DataDirectoryAccess::Limit::InUseElsewhere;
        log_->Error("data directory: another copy of the game is using " + dir.string() +
                    "; this one keeps its progress in memory only");
        store_ = SettingsStore::InMemoryCopyOf(storeFile, *log_);
        return;
    }
    using Limit = DataDirectoryAccess::Limit;
    access.limit = DataDirectory::Writable(dir) ? Limit::None : Limit::ReadOnly;
    store_ = SettingsStore::Open(storeFile, *log_);
}

nlohmann::json World::LoadProjectSettings(std::filesystem::path& file) {
    // Gravity, layer names, the collision matrix, the controls, named buttons and
    // advert caps are data (assets/project.json).
    std::optional<std::filesystem::path> found = assets_->Find("project.json");
    if (!found) return nlohmann::json::object();
    file = *found;
    JsonFile::Result project = JsonFile::Read(file);
    if (!project.Ok()) {
        log_->Error(project.error);
        return nlohmann::json::object();
    }
    if (std::string error = physics_->Configure(*project.json); !error.empty()) log_->Error(file.string() + ": " + error);
    if (auto input = project.json->find("input"); input != project.json->end())
        if (std::string error = TakeInputSettings(*input); !error.empty())
            log_->Error(file.string() + ": \"input\": " + error);
    return *project.json;
}

std::string World::TakeInputSettings(const nlohmann::json& input) {
    // The controls players bind and the named buttons are the project's words; both
    // are read before either is taken, so a bad section leaves the engine's empty set.
    auto controls = std::make_shared<ControlSet>();
    if (std::string error = ControlSet::Read(input, *controls); !error.empty()) return error;
    std::vector<NamedButton> buttons;
    if (auto named = input.find("buttons"); named != input.end())
        if (std::string error = Input::ReadButtons(*named, buttons); !error.empty()) return error;
    config_.SetControls(std::move(controls));
    input_.SetButtons(std::move(buttons));
    return {};
}

World::~World() {
    // Background scene reading stops before anything it could hand over goes.
    sceneManager_->Shutdown();
    recorder_.reset();
    // Objects go first: their destruction hooks still reach the services.
    scene_.reset();
    physics_.reset();
}

double World::GameSpeed() const { return gameSpeedOverride_.value_or(config_.Get(Setting::GameSpeed)); }

void World::SetGameSpeedOverride(std::optional<double> speed) {
    if (speed) {
        const SettingInfo& info = EngineConfig::Info(Setting::GameSpeed);
        speed = std::clamp(std::isnan(*speed) ? info.defaultValue : *speed, info.minimum, info.maximum);
    }
    gameSpeedOverride_ = speed;
}

void World::Step(float frameTime, const std::function<void(World&)>& feedEvents) {
    ApplyConfig();
    // The assist game speed only spaces the frames out in real time: each frame is the
    // same game frame, and stands for more real seconds.
    const float gameSpeed = static_cast<float>(GameSpeed());
    time_.BeginFrame(frameTime, gameSpeed);
    const double realDelta = std::max(0.0f, frameTime) / static_cast<double>(gameSpeed);
    input_.BeginFrame();
    // A frame that begins frozen (a paused game) gives the game's actions nothing:
    // keys pressed on a pause card work the card, not the hero.
    input_.SuspendActions(time_.TimeScale() == 0.0f);

    // 1. Platform events, written down as they come.
    recorder_->BeginFeed();
    input_.SetListener(recorder_.get());
    feeding_ = true;
    if (feedEvents) feedEvents(*this);
    feeding_ = false;
    input_.SetListener(nullptr);
    recorder_->EndFeed();
    config_.GetBindings().Observe(input_);
    ads_->CaptureInput(input_);
    ui_->HandlePointerEvents(input_);
    // An advert waits while the application is paused.
    ads_->Update(paused_ ? 0.0 : realDelta);

    // 2. Fixed physics steps.
    accumulator_ += time_.DeltaTime();
    // A step is due once the accumulator holds a step's worth, less a rounding hair,
    // so fifty 0.02 s frames give exactly fifty steps.
    constexpr float kStepSlack = 1e-5f;
    while (accumulator_ + kStepSlack >= Time::fixedStep) {
        accumulator_ -= Time::fixedStep;
        time_.SetInPhysicsStep(true);
        scene_->RunPhysicsStepHooks();
        physics_->Step();
        physics_->DeliverContacts();
        time_.SetInPhysicsStep(false);
    }
    if (accumulator_ < 0.0f) accumulator_ = 0.0f;

    // 3-5. First frames, frame hooks, sequences.
    scene_->RunFirstFrames();
    scene_->RunFrameHooks();
    scene_->RunSequences();

    // 6. Late frame.
    tweens_->Update(time_.DeltaTime());
    animation_->Update(time_.DeltaTime());
    scene_->RunLateFrameHooks();

    // 7. End of frame.
    scene_->FlushDestroyed();
    sceneManager_->EndOfFrame();
    if (watcher_) {
        if (input_.Pressed(Key::F5)) watcher_->RequestReload();
        watcher_->AfterFrame();
    }
    audio_->Update();
    // What is drawn until the next game frame ends, a loaded scene's objects included.
    renderer_->EndGameFrame(*scene_, accumulator_ / Time::fixedStep);
}

void World::WatchScene(SceneWatcher::Carry carry) {
    watcher_ = std::make_unique<SceneWatcher>(*sceneManager_, *log_, std::move(carry));
}

void World::ApplyConfig() {
    if (configApplied_ && appliedConfig_ == config_.Revision()) return;
    configApplied_ = true;
    appliedConfig_ = config_.Revision();
    // Only real changes reach the channels (each one re-sends every voice's volume).
    const float master = static_cast<float>(config_.Get(Setting::MasterVolume));
    const float music = static_cast<float>(config_.Get(Setting::MusicVolume));
    const float effects = static_cast<float>(config_.Get(Setting::EffectsVolume));
    if (audio_->MasterGain() != master) audio_->SetMasterGain(master);
    if (audio_->GroupGain(AudioGroup::Music) != music) audio_->SetGroupGain(AudioGroup::Music, music);
    if (audio_->GroupGain(AudioGroup::Effects) != effects) audio_->SetGroupGain(AudioGroup::Effects, effects);
}

void World::SetAppPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (feeding_) recorder_->AppPaused(paused);
    if (paused) {
        input_.ReleaseAll();
        ui_->ReleasePointers();
    }
    audio_->SetAppPaused(paused);
    scene_->NotifyAppPaused(paused);
}

void World::Quit() {
    if (feeding_ && !quitRequested_) recorder_->QuitAsked();
    quitRequested_ = true;
    if (quitSent_) return;
    quitSent_ = true;
    scene_->NotifyAppQuitting();
}

}  // namespace engine
