/*
 * Turns seeded random draws into play, one frame at a time. PlayFrame first lets go of the
 * previous frame's taps, then either waits out a pause or steers and rolls separately for a pause,
 * a jump, a dash and an attack. A tap queues its own release, so it lasts until the next PlayFrame
 * or ReleaseAll. Every draw comes from the one generator, so adding, dropping or reordering a draw
 * changes the play that follows for a given seed.
 */
#include "tools/soak/SoakInput.h"

namespace soak {

namespace {
using engine::Key;

// Paths of the level's own buttons (the MenuManager prefab).
const char* const kPauseButton = "MenuManager/Gui/PauseButton";
const char* const kResumeButton = "MenuManager/PauseMenu/Card/Resume";
const char* const kRestartButton = "MenuManager/PauseMenu/Card/Restart";
const char* const kTouchJump = "MenuManager/Gui/TouchControls/Jump";
const char* const kTouchDash = "MenuManager/Gui/TouchControls/Dash";
const char* const kTouchAttack = "MenuManager/Gui/TouchControls/Attack";

// Per-frame odds at 60 frames a second: a jump about every 1.5 s, a dash every
// 5 s, an attack every 2 s, a pause about every 40 s.
constexpr double kJump = 1.0 / 90.0;
constexpr double kDash = 1.0 / 300.0;
constexpr double kAttack = 1.0 / 120.0;
constexpr double kPause = 1.0 / 2400.0;
// Share of actions sent through the on-screen buttons instead of keys.
constexpr double kTouch = 0.2;
// Share of pauses that end with a restart of the level instead of resuming.
constexpr double kRestart = 0.1;
}  // namespace

SoakInput::SoakInput(std::uint64_t seed) : rng_(seed) {}

void SoakInput::TapKey(engine::Input& in, Key key) {
    in.KeyDown(key);
    keysToRelease_.push_back(key);
}

// Counts the attempt either way, but queues a release only for a press that was taken, so a missed
// button gets no up without its down.
bool SoakInput::Tap(const std::string& path, const ButtonPress& press) {
    ++stats_.buttonPresses;
    if (!press(path, true)) {
        ++stats_.missedPresses;
        ++stats_.missedByPath[path];
        return false;
    }
    buttonsToRelease_.push_back(path);
    return true;
}

void SoakInput::ReleasePending(engine::Input& in, const ButtonPress& press) {
    for (Key k : keysToRelease_) in.KeyUp(k);
    keysToRelease_.clear();
    for (const std::string& path : buttonsToRelease_) press(path, false);
    buttonsToRelease_.clear();
}

// The first call after construction or ReleaseAll picks at once, as the count drops from 0 to -1.
// Later picks come after 20 to 240 frames, a third of a second to four seconds.
void SoakInput::Steer(engine::Input& in) {
    if (--holdLeft_ > 0) return;
    // The second draw is made only when the first fails: Right 45%, Left 0.55 * 0.6 = 33%, neither
    // 22%.
    const Key next = Chance(0.45) ? Key::Right : Chance(0.6) ? Key::Left : Key::None;
    if (next != held_) {
        if (held_ != Key::None) in.KeyUp(held_);
        if (next != Key::None) in.KeyDown(next);
        held_ = next;
        ++stats_.directionChanges;
    }
    holdLeft_ = Frames(20, 240);
}

void SoakInput::PauseOrResume(engine::Input& in, const ButtonPress& press, bool gamePaused) {
    if (!paused_) {
        paused_ = true;
        pauseLeft_ = Frames(30, 360);
        ++stats_.pauses;
        // The direction is let go but holdLeft_ is kept, so after resuming the player stands still
        // until that hold runs out.
        if (held_ != Key::None) in.KeyUp(held_);
        held_ = Key::None;
        if (Chance(0.5))
            TapKey(in, Key::Escape);
        else
            Tap(kPauseButton, press);
        return;
    }
    paused_ = false;
    // The game is already running again, and Escape, which also pauses, would stop it anew.
    if (!gamePaused) return;
    if (Chance(kRestart)) {
        ++stats_.restarts;
        Tap(kRestartButton, press);
    } else if (Chance(0.5)) {
        TapKey(in, Key::Escape);
    } else {
        Tap(kResumeButton, press);
    }
}

void SoakInput::PlayFrame(engine::Input& in, const ButtonPress& press, bool gamePaused) {
    ReleasePending(in, press);
    // Two seconds frozen without having paused: take it as paused and resume soon.
    unexpectedPause_ = (gamePaused && !paused_) ? unexpectedPause_ + 1 : 0;
    // On the 121st such frame in a row the pause is adopted: pauseLeft_ of 1 falls to 0 just
    // below, so the resume goes out in this same call.
    if (unexpectedPause_ > 120) {
        unexpectedPause_ = 0;
        paused_ = true;
        pauseLeft_ = 1;
    }
    if (paused_) {
        if (--pauseLeft_ <= 0) PauseOrResume(in, press, gamePaused);
        return;
    }
    if (Chance(kPause)) {
        PauseOrResume(in, press, gamePaused);
        return;
    }
    Steer(in);
    if (Chance(kJump)) {
        ++stats_.jumps;
        if (Chance(kTouch))
            Tap(kTouchJump, press);
        else
            TapKey(in, Chance(0.5) ? Key::Space : Key::J);
    }
    if (Chance(kDash)) {
        ++stats_.dashes;
        if (Chance(kTouch))
            Tap(kTouchDash, press);
        else
            TapKey(in, Chance(0.5) ? Key::K : Key::F);
    }
    if (Chance(kAttack)) {
        ++stats_.attacks;
        if (Chance(kTouch))
            Tap(kTouchAttack, press);
        else
            TapKey(in, Chance(0.5) ? Key::Q : Key::L);
    }
}

void SoakInput::ReleaseAll(engine::Input& in, const ButtonPress& press) {
    ReleasePending(in, press);
    if (held_ != Key::None) in.KeyUp(held_);
    held_ = Key::None;
    holdLeft_ = 0;
    paused_ = false;
    pauseLeft_ = 0;
    unexpectedPause_ = 0;
}

}  // namespace soak
