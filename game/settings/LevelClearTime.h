#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// A label on the level-clear screen with the run's time and the level's best
/// (from the scene's LevelTimer): "Time 1:23.45" and, below it, "New best!" (with
/// " Replay kept" when its input was kept) or "Best 1:20.10". Empty until the run
/// has finished.
class LevelClearTime : public engine::Behaviour {
public:
    engine::Ref<engine::UiText> label;
    /// "{time}" is replaced by the time.
    std::string timeFormat = "Time {time}";
    std::string bestFormat = "Best {time}";
    std::string newBestText = "New best!";
    /// Follows newBestText when the run was kept to be watched again.
    std::string keptText = " Replay kept";

    static void Describe(engine::TypeBuilder& t);

    /// The text for the current LevelTimer ("" while it runs or when there is none).
    std::string Text() const;

    void OnCreated() override;
    void OnEnabled() override { Update(); }
    void OnFrame() override { Update(); }

private:
    void Update();
};

}  // namespace game
