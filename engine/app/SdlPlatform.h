#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/app/InputTimeline.h"

namespace engine {

class EngineConfig;
class World;

/// How the platform shows the world.
struct PlatformOptions {
    /// No window: SDL's offscreen video driver and software renderer, frames stepped
    /// with a fixed delta by RunHeadless.
    bool headless = false;
    bool fullscreen = false;
    /// Window size in screen pixels (the view is letterboxed into it).
    int width = 1280;
    int height = 720;
    std::string title = "Emberleap";
    bool vsync = true;
    /// Refresh at this rate, Hz, instead of the display's (the window then waits for
    /// its own deadlines, without vsync); unset = the display's rate.
    std::optional<double> refreshRate;
};

/// The desktop platform: opens the window (resizable, high-DPI aware, vsync), stamps
/// keyboard, mouse, touch and gamepad events with their real time and hands them to
/// the game frames they fall in, runs the game frames real time has made due
/// (DisplayLoop: fixed 1/60 s game frames, spaced by the assist game speed) and
/// draws each display frame between the last two game frames; F11 and Alt+Enter toggle
/// fullscreen; focus loss and gain pause and resume the app (unless the player's
/// "pauseOnFocusLoss" setting is off: then held input is only let go). Headless, it
/// draws into an offscreen surface with the software renderer and needs no display.
///
/// It follows the world's EngineConfig: a change of "fullscreen" or of the window
/// size is applied at the start of the next frame, and the window's own size and
/// mode changes (dragging, F11) are written back, so they are remembered. The view is
/// letterboxed, by a whole-number scale when that fills the window nearly as well
/// (PrefersIntegerScale). Without a window manager (a bare X server, a kiosk), which
/// would carry out a fullscreen request, the window covers the display by itself.
/// The config learns the largest window that fits on the window's display
/// (EngineConfig::SetWindowLimit). Gamepads are SDL game controllers, hot-plugged,
/// with SDL's mappings plus the files named by SDL_GAMECONTROLLERCONFIG_FILE and
/// "gamecontrollerdb.txt" in the data directory.
class SdlPlatform {
public:
    SdlPlatform(World& world, PlatformOptions options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// False (with Error()) if SDL could not give a window or renderer.
    bool Ok() const { return renderer_ != nullptr || offscreen_; }
    const std::string& Error() const { return error_; }

    /// Windowed loop until the world quits or the window closes. Returns the exit
    /// code (0, or 1 if the platform could not start).
    int Run();
    /// Makes Run show a replay: `feed` runs in each game frame's event step with the
    /// real time the frame ends at, s on the loop's clock (a HeadlessRunner's
    /// FeedFrame), and the player's own keys, pointer, pad and focus reach the game no
    /// more; Esc or closing the window ends the run. Set before Run.
    using ReplayFeed = std::function<void(World&, double frameEnd)>;
    void SetReplay(ReplayFeed feed) { replay_ = std::move(feed); }
    /// Called after each game frame Run runs (traces).
    void SetAfterFrame(std::function<void(World&)> after) { afterFrame_ = std::move(after); }
    /// Headless loop: `frames` frames of `fixedDelta` seconds each; `scripted` is
    /// called at the start of each frame (inside the world's event step) with the
    /// frame number from 1, to press keys or send pointer events. Stops early when
    /// the world asks to quit. Returns the number of frames run.
    int RunHeadless(int frames, float fixedDelta = 1.0f / 60.0f,
                    const std::function<void(World&, int frame)>& scripted = {});
    /// Draws the world `alpha` (0..1) of the way from its previous game frame to its
    /// current one (1 = the current state) and, windowed, presents it.
    void RenderFrame(float alpha = 1.0f);
    /// Draws the world again offscreen, `alpha` as for RenderFrame, and writes it to a PNG.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr, float alpha = 1.0f);

    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }
    /// Applies the config's display settings changed since the last call.
    void ApplyDisplaySettings();
    /// Whether a view letterboxed into an output of this many pixels is scaled by a
    /// whole number: when that scale is at least 1 and covers at least
    /// kIntegerScaleCover of the largest fractional scale in each direction.
    static bool PrefersIntegerScale(int outputWidth, int outputHeight);
    static constexpr float kIntegerScaleCover = 0.9f;
    /// Name of the user's gamepad mapping file in the data directory.
    static constexpr const char* kPadMappingFile = "gamecontrollerdb.txt";
    /// Adds the gamepad mappings of `environmentFile` (SDL_GAMECONTROLLERCONFIG_FILE's
    /// value; null or empty = none) and of kPadMappingFile in `dataDir` when it exists;
    /// a file that cannot be read (not a regular file, larger than
    /// PadMappingFile::kMaxBytes) is logged with its path and reason and nothing of it
    /// is used. Returns the number of mappings added.
    static int LoadPadMappings(const char* environmentFile, const std::filesystem::path& dataDir, World& world);

    /// Window pixels → reference-view pixels (through the letterbox).
    glm::vec2 ToView(float windowX, float windowY) const;
    /// Normalised touch coordinates (0..1 of the window) → reference-view pixels.
    glm::vec2 TouchToView(float normX, float normY) const;

    /// Handles one SDL event (exposed so tests can feed synthetic events).
    void HandleEvent(const SDL_Event& event);

private:
    bool OpenWindow();
    bool OpenOffscreen();
    // Pad buttons' controls on the input timeline come after every key's.
    static constexpr std::uint32_t kPadControls = 0x100;
    TimedInput Stamp(const SDL_Event& event, double loopNow, Uint32 ticksNow);
    void PollEvents(InputTimeline& timeline, double loopNow);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);
    void UpdatePadStick();
    void SetFullscreen(bool on);
    void WindowResized(int width, int height);
    void UpdateScaleMode();
    // Tells the config the largest window that fits on the window's display.
    void UpdateWindowLimit();
    // Without a window manager: fullscreen by moving and sizing the window over the
    // display, and back to the windowed place and size.
    void CoverDisplay();
    void LeaveCover();
    void SetWindowIcon();
    void FocusChanged(bool lost);
    // A replay takes no live input: true when `event` is the player's and is dropped.
    bool DropForReplay(const SDL_Event& event);
    EngineConfig* Config() const;

    World& world_;
    PlatformOptions options_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool offscreen_ = false;
    bool sdlVideo_ = false;
    bool fullscreen_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    ReplayFeed replay_;
    std::function<void(World&)> afterFrame_;
    // The config's display values last applied (or written back).
    bool appliedFullscreen_ = false;
    int appliedWidth_ = 0;
    int appliedHeight_ = 0;
    // Fullscreen done by covering the display (no window manager), and the windowed
    // position to go back to.
    bool covering_ = false;
    int windowedX_ = 0;
    int windowedY_ = 0;
};

}  // namespace engine
