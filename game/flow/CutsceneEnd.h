#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Ends the intro cutscene: after `interval` scaled seconds it marks the cutscene as
/// seen, sets the level index to 1 and opens the first level directly.
class CutsceneEnd : public engine::Behaviour {
public:
    /// Seconds from the start of the cutscene scene to its end.
    float interval = 1.0f;

    static void Describe(engine::TypeBuilder& t);

    /// Shortens the wait to 0.5 s with a second end sequence; the first keeps running.
    void SkipCutscene();

    void OnFirstFrame() override;

private:
    engine::Sequence EndCutscene();
};

}  // namespace game
