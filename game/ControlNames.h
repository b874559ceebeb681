#pragma once

#include <string_view>

namespace game::controls {

/// The names of the controls the game's code reads, as assets/project.json defines
/// them under "input" (titles, default keys and pad buttons are there too).
inline constexpr std::string_view kLeft = "Left";
inline constexpr std::string_view kRight = "Right";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kDash = "Dash";
inline constexpr std::string_view kAttack = "Attack";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kAll[] = {kLeft, kRight, kJump, kDash, kAttack, kPause};

/// The named button the player's states read for a jump besides the bound control.
inline constexpr std::string_view kJumpButton = "Jump";

}  // namespace game::controls
