#pragma once

#include <csignal>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "engine/app/EngineConfig.h"
#include "engine/app/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace settings_test {

/// A headless world with the game's types, its config opened in the temporary data
/// directory, and helpers to put prefabs in and press keys and buttons.
class SettingsWorld {
public:
    SettingsWorld() {
        game::RegisterGameTypes(w.World().Types());
        w.World().Config().Open(w.DataDir() / engine::EngineConfig::kFileName, w.Log());
    }

    engine::GameObject* Add(const std::string& prefab) {
        engine::Prefab p = w.World().Scenes().LoadPrefab(prefab);
        return p ? w.Scene().Instantiate(p, {0.0f, 0.0f, 0.0f}) : nullptr;
    }

    /// One frame with these platform events.
    void Frame(const std::function<void(engine::Input&)>& events = {}) {
        w.World().Step(testing_support::kFrame, [&](engine::World& world) {
            if (events) events(world.GetInput());
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// A key pressed in one frame and let go in the next.
    void Tap(engine::Key key) {
        Frame([key](engine::Input& in) { in.KeyDown(key); });
        Frame([key](engine::Input& in) { in.KeyUp(key); });
    }
    void TapPad(engine::PadButton button) {
        Frame([button](engine::Input& in) { in.PadButtonDown(button); });
        Frame([button](engine::Input& in) { in.PadButtonUp(button); });
    }
    /// A finger down and up on the selectable at `path`; false when it is not on screen.
    bool Click(const std::string& path) {
        bool found = true;
        for (bool down : {true, false})
            w.World().Step(testing_support::kFrame, [&](engine::World& world) {
                found = world.Svc().ui->ScriptPointer(world.GetScene(), path, down, world.GetInput()) && found;
            });
        return found;
    }

    engine::EngineConfig& Config() { return w.World().Config(); }
    engine::Scene& Scene() { return w.Scene(); }

    testing_support::HeadlessWorld w;
};

using FileSizeLimit = testing_support::FileSizeLimit;

}  // namespace settings_test
