#pragma once

// A headless world for the game-flow tests: its own build list and small scene
// files in a temporary folder (each scene holds a scene loader), the game's types,
// and helpers for the loader, the sound manager and the clock.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/sound/SoundManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace flow_testing {

namespace fs = std::filesystem;
using game::GlobalDbValue;
using testing_support::kFrame;

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// A scene file with one root "Loader" (a scene loader without a screen) and the
/// given extra root objects (JSON object texts).
inline std::string SceneText(const std::string& name, const std::vector<std::string>& extra = {}) {
    std::string objects = R"({"name": "Loader", "components": [{"type": "LoadingSceneManager"}]})";
    for (const std::string& o : extra) objects += ", " + o;
    return R"({"format": 1, "name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

/// The build of the tests: the main menu, `levels` levels and the cutscene under
/// both of its spellings, written to `root` (searched before the game's own assets).
inline engine::WorldOptions WriteBuild(const fs::path& root, int levels) {
    std::vector<std::string> names = {"MainMenu"};
    for (int n = 1; n <= levels; ++n) names.push_back("Level" + std::to_string(n));
    names.push_back("cutScene");
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
        WriteFile(root / "scenes" / (name + ".json"), SceneText(name));
    }
    WriteFile(root / "scenes" / "build.json",
              R"({"format": 1, "scenes": [)" + list + R"(], "aliases": {"Cutscene": "cutScene"}})");
    engine::WorldOptions options;
    options.sceneRoots = {root};
    const engine::AssetRoots game = engine::AssetRoots::Default();
    for (const fs::path& folder : game.Folders()) options.sceneRoots.push_back(folder);
    return options;
}

class FlowTest : public ::testing::Test {
protected:
    /// A build with Level1 to Level`levels`.
    explicit FlowTest(int levels = 3) : w(WriteBuild(root_.Path(), levels)) {
        game::RegisterGameTypes(w.World().Types());
    }

    engine::World& W() { return w.World(); }
    engine::Scene& S() { return w.Scene(); }
    engine::SettingsStore& Store() { return W().Store(); }
    engine::Time& Clock() { return w.Time(); }
    engine::Log& Logged() { return w.Log(); }
    engine::SceneManager& Scenes() { return W().Scenes(); }
    const std::string& Active() { return Scenes().ActiveSceneName(); }
    const fs::path& Root() const { return root_.Path(); }

    void Step(int frames = 1) { w.Step(frames); }
    /// Frames of 1/60 s that make up `seconds` of real time.
    static int Frames(double seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
    void StepSeconds(double seconds) { Step(Frames(seconds)); }

    /// Replaces the scene with `name` of the build (its loader takes over as
    /// Instance on the next frame).
    void Load(const std::string& name) { ASSERT_TRUE(Scenes().LoadInitial(name)) << name; }

    engine::GameObject& Obj(const std::string& name, engine::GameObject* parent = nullptr) {
        return S().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    /// The scene's sound manager with its click.
    game::SoundManager& Sound() {
        auto& sound = Obj("SoundManager").AddBehaviour<game::SoundManager>();
        sound.soundClick = engine::AudioClip("sfx/click");
        sound.soundGameFinish = engine::AudioClip("sfx/finish");
        return sound;
    }
    engine::RecordingBackend& Audio() { return *W().Svc().audio->Recording(); }
    std::size_t Plays(const std::string& clip) { return Audio().CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size(); }
    std::size_t Clicks() { return Plays("sfx/click"); }

    int LevelIndex() { return GlobalDbValue::Global_currentlevelIndex(Store()); }
    void SetLevelIndex(int i) { GlobalDbValue::SetGlobal_currentlevelIndex(Store(), i); }

    bool Warned(const std::string& text) { return Logged().Contains(engine::LogLevel::Warning, text); }

    /// The scene's loader, with a loading screen and a slider, already Instance.
    struct LoaderRig {
        game::LoadingSceneManager* loader = nullptr;
        engine::GameObject* screen = nullptr;
        engine::Slider* slider = nullptr;
    };
    LoaderRig MakeLoader() {
        LoaderRig rig;
        engine::GameObject& root = S().CreateConstructing("LoadingScreen");
        engine::GameObject& screen = S().CreateConstructing("Screen", &root.GetTransform());
        engine::GameObject& bar = S().CreateConstructing("Slider", &screen.GetTransform());
        rig.slider = &bar.AddBehaviour<engine::Slider>();
        rig.loader = &root.AddBehaviour<game::LoadingSceneManager>();
        rig.loader->loadingScreen = &screen;
        rig.loader->loadingSlider = rig.slider;
        rig.screen = &screen;
        S().FinishConstruction(root);
        Step();
        return rig;
    }

    static std::string LoadWarning(const std::string& scene) {
        return "no scene loader is ready yet: the request to load \"" + scene + "\" is ignored";
    }

private:
    testing_support::TempDir root_;

protected:
    testing_support::HeadlessWorld w;
};

}  // namespace flow_testing
