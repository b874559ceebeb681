#pragma once

// One of the game's own levels in a headless world, played by an input script the
// way `emberleap --headless --input` plays it, with the state read back between runs.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/EngineConfig.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputScript.h"
#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/flow/MenuManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/PlayerMovement.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace level_run {

/// Object paths of the in-game menu as the levels have it.
inline constexpr const char* kPausePanel = "MenuManager/PauseMenu";
inline constexpr const char* kGameOverPanel = "MenuManager/GameOverPanel";
inline constexpr const char* kLoadingScreen = "LoadingScreen/Screen";

class LevelRun {
public:
    /// The world with the game's types and the player's config; call Start next
    /// (after putting anything into the store that the level should find).
    LevelRun() {
        game::RegisterGameTypes(w.World().Types());
        w.World().Config().Open(w.DataDir() / engine::EngineConfig::kFileName, w.Log());
    }

    /// Loads `scene` of the build and plays `script` (event lines in any order) from
    /// the run's first frame.
    void Start(const std::string& scene, const std::string& script) {
        ASSERT_TRUE(World().Scenes().LoadInitial(scene)) << scene;
        std::string error;
        auto parsed = engine::InputScript::Parse(InFrameOrder(script), "test.txt", error);
        ASSERT_TRUE(parsed) << error;
        runner_.emplace(World(), std::move(*parsed));
        runner_->SetButtonPresser([](engine::World& w, const std::string& path, bool down) {
            return w.Svc().ui->ScriptPointer(w.GetScene(), path, down, w.GetInput());
        });
    }

    /// Runs until frame `frame` of the run has ended.
    void RunTo(std::uint64_t frame) {
        const std::uint64_t now = Frame();
        if (frame > now) runner_->Run(frame - now);
    }
    /// Runs until `done` holds after a frame, at most to frame `last`; the frame it
    /// held after, or nothing.
    template <class Done>
    std::optional<std::uint64_t> RunUntil(Done done, std::uint64_t last) {
        while (Frame() < last) {
            runner_->Run(1);
            if (done()) return Frame();
        }
        return std::nullopt;
    }

    std::uint64_t Frame() { return w.Time().FrameCount(); }
    engine::World& World() { return w.World(); }
    engine::Time& Clock() { return w.Time(); }
    engine::SettingsStore& Store() { return World().Store(); }
    const std::string& Scene() { return World().Scenes().ActiveSceneName(); }

    game::PlayerMovement* Player() { return w.Scene().FindBehaviour<game::PlayerMovement>(); }
    float Health() { return Player() ? Player()->health : -1000.0f; }
    glm::vec2 Position() { return Player() ? glm::vec2(Player()->GetTransform().Position()) : glm::vec2(-1000.0f); }
    int Lives() { return game::GlobalDbValue::Global_Lives(Store()); }
    int Coins() { return game::GlobalDbValue::Global_Coin(Store()); }
    game::MenuManager* Menu() { return game::MenuManager::instance.Get(); }

    /// The object at `path` is on screen (it and its parents are active).
    bool Shown(const std::string& path) {
        const engine::GameObject* o = w.Scene().FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    /// The pause panel is up and time stands still.
    bool Paused() { return Shown(kPausePanel) && Clock().TimeScale() == 0.0f; }

    /// Puts the player at `at` (the test's shortcut across a level).
    void PutPlayer(glm::vec2 at) {
        game::PlayerMovement* p = Player();
        ASSERT_NE(p, nullptr);
        p->GetTransform().SetPosition({at.x, at.y, 0.0f});
        if (engine::RigidBody* body = p->rb.Get()) body->SetPosition(at);
    }

    std::size_t Errors() const { return w.Errors(); }

    testing_support::HeadlessWorld w;

private:
    static std::string InFrameOrder(const std::string& script) {
        std::vector<std::pair<long, std::string>> lines;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) lines.emplace_back(std::atol(line.c_str()), line);
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        for (const auto& l : lines) out += l.second + "\n";
        return out;
    }

    std::optional<engine::HeadlessRunner> runner_;
};

/// The first stretch of Level1: run right from the start over the gaps and stop
/// short of the forest's brawler, who then comes and hits the player again and again.
inline constexpr const char* kToTheBrawler =
    "10 down key:Right\n322 tap key:Space\n409 tap key:Space\n497 tap key:Space\n742 tap key:Space\n"
    "858 up key:Right\n";

}  // namespace level_run
