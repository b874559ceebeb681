#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/EngineConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWatcher.h"
#include "engine/store/DataDirectoryLock.h"
#include "engine/store/SettingsStore.h"

namespace engine {

/// How to build a world: the game uses one, tests build many side by side.
struct WorldOptions {
    /// No window, no audio device; frames are stepped by the caller.
    bool headless = true;
    /// Folder of the settings store, save files and log; empty = keep the settings
    /// store in memory and write no log file.
    std::filesystem::path dataDir;
    std::uint64_t seed = 0;
    bool mute = true;
    /// Keep every log line in memory (tests read them back).
    bool captureLog = false;
    /// Write log lines nowhere but the counters and the capture buffer.
    bool quietLog = false;
    /// Folders searched in order for scene, prefab and build-list files; empty = the
    /// source tree's assets folder. Headless worlds pace background scene loads.
    std::vector<std::filesystem::path> sceneRoots;
    /// Folders searched in order for art, sound and fonts; empty = the build's
    /// generated assets, then the source tree's (AssetLibrary::DefaultRoots).
    std::vector<std::filesystem::path> assetRoots;
};

class InputRecorder;

/// One running game world: the engine services, the scene objects and the frame.
///
/// A frame (Step) runs, in this order:
///  1. platform events (the `feedEvents` callback: keys, pointer events, focus),
///     then UI buttons handle the pointer events and call their bound operations;
///     while an advert card shows, it takes the keys first; after the UI the advert
///     service advances its card (real time) and delivers its queued callbacks;
///  2. fixed physics steps of 0.02 s fed by scaled time: every OnPhysicsStep, one
///     Box2D step, then the contact notifications of that step;
///  3. OnFirstFrame of behaviours that became live before this frame;
///  4. OnFrame, in creation order;
///  5. timed sequences and scheduled calls whose wait ended, in start order;
///  6. tweens, animation controllers (and their clip events), OnLateFrame;
///  7. deferred destruction, then pending scene loads; the renderer then records the
///     frame's drawn state (Renderer::EndGameFrame).
/// Drawing is the platform's business, after Step returns: between the last two
/// game frames' states (Renderer::Render's alpha).
class World {
public:
    explicit World(const WorldOptions& options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& GetScene() { return *scene_; }
    Services& Svc() { return services_; }
    Log& GetLog() { return *log_; }
    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    SettingsStore& Store() { return *store_; }
    TypeRegistry& Types() { return types_; }
    SceneManager& Scenes() { return *sceneManager_; }
    PhysicsWorld& Physics() { return *physics_; }
    /// The player's desktop settings (services.config): its volumes become the audio
    /// gains at the start of the next frame; its game speed is the loops' clock rate.
    EngineConfig& Config() { return config_; }
    const WorldOptions& Options() const { return options_; }
    /// Every input the platform gives this world, written down as a replayable script.
    InputRecorder& Recorder() { return *recorder_; }

    /// Runs one game frame of nominal length `frameTime` s (the loops use
    /// FrameClock::kGameFrame): frame time is `frameTime` × the time scale, and the
    /// frame stands for `frameTime` / GameSpeed() s of real time (real-time waits,
    /// adverts).
    void Step(float frameTime, const std::function<void(World&)>& feedEvents = {});

    /// The assist game speed in force, 0.5..1: the run's override, else the config's.
    /// It sets how fast game frames come in real time, never what one frame does.
    double GameSpeed() const;
    /// Sets the game speed of this run only (not saved); nullopt = the config's again.
    /// Clamped to the setting's range.
    void SetGameSpeedOverride(std::optional<double> speed);
    /// True while a game speed of this run only is in force.
    bool GameSpeedOverridden() const { return gameSpeedOverride_.has_value(); }

    /// The application lost or regained focus: OnAppPaused(true/false) to every
    /// live behaviour. Call from `feedEvents`.
    void SetAppPaused(bool paused);
    /// Sends OnAppQuitting to every live behaviour (once).
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    /// A behaviour asks the application to end (the platform stops after the frame).
    void RequestQuit() { quitRequested_ = true; }

    /// Reloads the active scene after any frame in which its files changed on disk, or
    /// F5 was pressed, carrying what `carry` keeps (see SceneWatcher). For designers.
    void WatchScene(SceneWatcher::Carry carry);
    /// The watcher WatchScene made, or null.
    SceneWatcher* Watcher() { return watcher_.get(); }

    /// Physics time left over after the last step, s (the renderer draws bodies that
    /// far between their last two steps).
    float PhysicsRemainder() const { return accumulator_; }

private:
    /// Makes and locks the data directory and opens the settings store there, or in
    /// memory when the directory cannot be used or another copy of the game holds it.
    void OpenDataDirectory(bool quietLog);
    /// Applies the project settings to the physics; returns them (an empty object
    /// when there are none) for the services built later, with their `file`.
    nlohmann::json LoadProjectSettings(std::filesystem::path& file);
    /// Takes the project's controls and named buttons; the reason when they are bad.
    std::string TakeInputSettings(const nlohmann::json& input);
    void ApplyConfig();

    WorldOptions options_;
    std::unique_ptr<Log> log_;
    Time time_;
    Random random_;
    TypeRegistry types_;
    Input input_;
    // Held for as long as the store and the game's files may be written (it goes last).
    std::unique_ptr<DataDirectoryLock> lock_;
    std::unique_ptr<SettingsStore> store_;
    Services services_;
    EngineConfig config_;
    std::uint64_t appliedConfig_ = 0;
    std::optional<double> gameSpeedOverride_;
    bool configApplied_ = false;
    // Drawing and animation (the scene goes first, so these outlive its hooks).
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AnimationSystem> animation_;
    // Sound, tweens and the UI; they outlive the scene, whose hooks use them.
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<UiSystem> ui_;
    // Rewarded adverts; its card lives in the scene, its listeners are behaviours.
    std::unique_ptr<AdService> ads_;
    // Scene loading; outlives the scene, whose destruction hooks may still call it.
    std::unique_ptr<SceneManager> sceneManager_;
    // Bodies and colliders; the scene goes first, its hooks remove them.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    // Hears the scene loads and the input; goes before the scene manager it listens to.
    std::unique_ptr<InputRecorder> recorder_;
    // True while a frame's platform events are fed (what the recorder writes down).
    bool feeding_ = false;
    float accumulator_ = 0.0f;
    // A scene starts its physics steps in step with its frames however it was reached,
    // so a scene's replay is the same whether it came first or after others.
    SceneLoadedSubscription resetStepsOnLoad_;
    // Reloads the scene the designer is editing; after the scene manager, which it drives.
    std::unique_ptr<SceneWatcher> watcher_;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool paused_ = false;
};

}  // namespace engine
