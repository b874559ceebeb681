#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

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
};

/// The desktop platform: opens the window (resizable, high-DPI aware, vsync), feeds
/// keyboard, mouse, touch and gamepad input to the world, steps it once per display
/// frame and draws it with physics interpolation; F11 and Alt+Enter toggle
/// fullscreen; focus loss and gain pause and resume the app. Headless, it draws into
/// an offscreen surface with the software renderer and needs no display.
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
    /// Headless loop: `frames` frames of `fixedDelta` seconds each; `scripted` is
    /// called at the start of each frame (inside the world's event step) with the
    /// frame number from 1, to press keys or send pointer events. Stops early when
    /// the world asks to quit. Returns the number of frames run.
    int RunHeadless(int frames, float fixedDelta = 1.0f / 60.0f,
                    const std::function<void(World&, int frame)>& scripted = {});
    /// Draws the world's current state (interpolated between physics steps) and,
    /// windowed, presents it.
    void RenderFrame();
    /// Draws the last frame again offscreen and writes it to a PNG.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }

    /// Window pixels → reference-view pixels (through the letterbox).
    glm::vec2 ToView(float windowX, float windowY) const;
    /// Normalised touch coordinates (0..1 of the window) → reference-view pixels.
    glm::vec2 TouchToView(float normX, float normY) const;

    /// Handles one SDL event (exposed so tests can feed synthetic events).
    void HandleEvent(const SDL_Event& event);

private:
    bool OpenWindow();
    bool OpenOffscreen();
    void PollEvents();
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);
    void UpdatePadStick();
    float InterpolationAlpha() const;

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
    std::vector<SDL_Event> pending_;
};

}  // namespace engine
