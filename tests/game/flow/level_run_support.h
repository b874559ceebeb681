#pragma once

// One of the game's own levels in a headless world, played by an input script the
// way `emberleap --headless --input` plays it, with the state read back between runs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/EngineConfig.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputScript.h"
#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"
#include "game/flow/MenuManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/PlayerMovement.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tests/fixtures/ScriptLines.h"

namespace level_run {

/// Object paths of the in-game menu as the levels have it.
inline constexpr const char* kPausePanel = "MenuManager/PauseMenu";
inline constexpr const char* kGameOverPanel = "MenuManager/GameOverPanel";
inline constexpr const char* kLoadingScreen = "LoadingScreen/Screen";
inline constexpr const char* kLevelClearTitle = "MenuManager/LevelClearPanel/Card/Title";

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
        auto parsed = engine::InputScript::Parse(testing_support::InFrameOrder(script), "test.txt", error);
        ASSERT_TRUE(parsed) << error;
        runner_.emplace(World(), std::move(*parsed));
        runner_->SetButtonPresser([](engine::World& w, const std::string& path, bool down) {
            return w.Svc().ui->ScriptPointer(w.GetScene(), path, down, w.GetInput());
        });
        // The lines `--trace` writes, one a frame.
        runner_->SetFrameObserver([this](engine::World& w, std::uint64_t frame) {
            nlohmann::ordered_json line = game::DescribeRun(w);
            line["frame"] = frame;
            trace_[frame] = std::move(line);
        });
    }

    /// The trace line of frame `frame`, or null before it ran.
    nlohmann::ordered_json Trace(std::uint64_t frame) const {
        auto line = trace_.find(frame);
        return line == trace_.end() ? nlohmann::ordered_json() : line->second;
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
    game::MenuManager* Menu() { return game::MenuManager::instance(w.Svc()).Get(); }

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

    /// The text of the label at `path` ("" when there is none).
    std::string Label(const std::string& path) {
        const engine::GameObject* o = w.Scene().FindByPath(path);
        const engine::UiText* text = o ? o->Get<engine::UiText>() : nullptr;
        return text ? text->text : std::string();
    }
    /// Sound effects started so far.
    std::size_t Sounds() {
        return World().Svc().audio->Recording()->CallsOf(engine::AudioCall::Op::PlayOneShot).size();
    }

    std::size_t Errors() const { return w.Errors(); }

    testing_support::HeadlessWorld w;

private:
    std::optional<engine::HeadlessRunner> runner_;
    std::map<std::uint64_t, nlohmann::ordered_json> trace_;
};

}  // namespace level_run
