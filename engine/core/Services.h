#pragma once

#include <filesystem>
#include <functional>

#include "engine/core/InstanceTable.h"
#include "engine/store/DataDirectoryAccess.h"

namespace engine {

class Log;
class Time;
class Random;
class TypeRegistry;
class PhysicsWorld;
class Input;
class SettingsStore;
class AudioSystem;
class SceneManager;
class TweenRunner;
class AnimationSystem;
class Renderer;
class UiSystem;
class AdService;
class AssetLibrary;
class EngineConfig;
class InputRecorder;

/// The engine services a world offers its behaviours. A pointer is null when the
/// world was built without that service (small tests); the full game has them all.
struct Services {
    Log* log = nullptr;
    Time* time = nullptr;
    Random* random = nullptr;
    TypeRegistry* types = nullptr;
    PhysicsWorld* physics = nullptr;
    Input* input = nullptr;
    SettingsStore* store = nullptr;
    AudioSystem* audio = nullptr;
    SceneManager* scenes = nullptr;
    TweenRunner* tweens = nullptr;
    AnimationSystem* animation = nullptr;
    Renderer* renderer = nullptr;
    UiSystem* ui = nullptr;
    AdService* ads = nullptr;
    AssetLibrary* assets = nullptr;
    /// The player's desktop settings and control bindings (engine/app/EngineConfig.h).
    EngineConfig* config = nullptr;
    /// The world's recording of its input (engine/app/InputRecorder.h).
    InputRecorder* recorder = nullptr;
    /// Folder of the settings store and save files; empty when the world keeps nothing on disk.
    std::filesystem::path dataDir;
    /// Whether files may be written in `dataDir` (another copy of the game may hold it).
    DataDirectoryAccess dataAccess;
    /// Asks the application to end after this frame (World::RequestQuit); empty in worlds without one.
    std::function<void()> quit;
    /// The world's own chosen behaviour of each type (InstanceTable).
    InstanceTable instances;
};

}  // namespace engine
