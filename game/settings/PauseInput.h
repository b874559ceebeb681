#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// The desktop pause control: the player's Pause binding (Esc, P or a pad's Start
/// by default) calls `onPause` (bind it to the level's MenuManager.Pause), unless a
/// modal panel (settings, controls) is open or was closed by that same press.
class PauseInput : public engine::Behaviour {
public:
    engine::CallList onPause;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;
    void OnLateFrame() override;

private:
    bool modalOpen_ = false;
};

}  // namespace game
