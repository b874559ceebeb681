#pragma once

// A headless world for the advert and shop tests: a small build (the menu and three
// levels, each with a scene loader) in a temporary folder, the game's types, a
// sound manager with the clips the shop and the adverts play, and helpers for the
// stored progress and the advert service.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ads/AdService.h"
#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/sound/SoundManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace ads_testing {

namespace fs = std::filesystem;
using game::GlobalDbValue;
using nlohmann::json;

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// A root object: name, components and optional children.
inline json Object(const std::string& name, json components, json children = json::array()) {
    json o = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

/// A scene holding a scene loader ("Loader") and `objects`.
inline std::string SceneText(const std::string& name, json objects = json::array()) {
    json all = json::array({Object("Loader", json::array({{{"type", "LoadingSceneManager"}}}))});
    for (auto& o : objects) all.push_back(o);
    return json({{"format", 1}, {"name", name}, {"objects", all}}).dump();
}

/// The build: "MainMenu", "Level1".."Level3", each a scene with only its loader.
inline engine::WorldOptions WriteBuild(const fs::path& root) {
    const std::vector<std::string> names = {"MainMenu", "Level1", "Level2", "Level3"};
    json list = json::array();
    for (const std::string& name : names) {
        list.push_back(name);
        WriteFile(root / "scenes" / (name + ".json"), SceneText(name));
    }
    WriteFile(root / "scenes" / "build.json", json({{"format", 1}, {"scenes", list}}).dump());
    engine::WorldOptions options;
    options.sceneRoots = {root};
    const engine::AssetRoots defaults = engine::AssetRoots::Default();
    for (const fs::path& folder : defaults.Folders()) options.sceneRoots.push_back(folder);
    return options;
}

class AdsWorld : public ::testing::Test {
protected:
    AdsWorld() : w(WriteBuild(root_.Path())) { game::RegisterGameTypes(w.World().Types()); }

    engine::World& W() { return w.World(); }
    engine::Scene& S() { return w.Scene(); }
    engine::SettingsStore& Store() { return W().Store(); }
    engine::Log& Logged() { return w.Log(); }
    engine::AdService& Ads() { return *W().Svc().ads; }
    const std::string& Active() { return W().Scenes().ActiveSceneName(); }
    void Step(int frames = 1) { w.Step(frames); }

    /// Replaces the scene with one made of the loader, the scene's sound manager and
    /// `objects`; nothing has had its first frame yet.
    void Build(json objects, const std::string& name = "Level1") {
        json all = json::array({Object("SoundManager", json::array({{{"type", "SoundManager"},
                                                                      {"soundClick", "sfx/click"},
                                                                      {"soundItemCollected", "sfx/item"}}}))});
        for (auto& o : objects) all.push_back(o);
        ASSERT_EQ(W().Scenes().LoadSceneFromText(SceneText(name, std::move(all)), name + ".json"), "");
    }

    template <class T>
    T& Find(const std::string& path) {
        engine::GameObject* o = S().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->Get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    engine::GameObject& Obj(const std::string& path) {
        engine::GameObject* o = S().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    int Coins() { return GlobalDbValue::Global_Coin(Store()); }
    int Lives() { return GlobalDbValue::Global_Lives(Store()); }
    void SetCoins(int v) { GlobalDbValue::SetGlobal_Coin(Store(), v); }
    void SetLives(int v) { GlobalDbValue::SetGlobal_Lives(Store(), v); }

    std::size_t Plays(const std::string& clip) {
        return W().Svc().audio->Recording()->CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size();
    }
    std::size_t Clicks() { return Plays("sfx/click"); }
    std::size_t ItemSounds() { return Plays("sfx/item"); }

    bool Logs(engine::LogLevel level, const std::string& text) { return Logged().Contains(level, text); }
    std::size_t LogCount(const std::string& text) { return Logged().CountOf(engine::LogLevel::Info, text); }

    /// Real-time frames the advert card lasts before it completes.
    static constexpr int kAdvertFrames = 300;
    /// Frames after which the card's Skip button is there.
    static constexpr int kSkipFrames = 120;

private:
    testing_support::TempDir root_;

protected:
    testing_support::HeadlessWorld w;
};

}  // namespace ads_testing
