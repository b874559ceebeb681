#include "engine/app/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

Key MapKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

bool MapPadButton(Uint8 button, PadButton& out) {
    // SDL_GameController's buttons 0..14 come in the same order as PadButton.
    if (button >= static_cast<Uint8>(PadButton::Count)) return false;
    out = static_cast<PadButton>(button);
    return true;
}

// Stick axis with a radial dead zone, rescaled so motion starts at 0 past it.
glm::vec2 ApplyDeadZone(glm::vec2 v, float deadZone) {
    const float len = glm::length(v);
    if (len <= deadZone) return {0.0f, 0.0f};
    const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    return v / len * scaled;
}

constexpr float kStickDeadZone = 0.2f;

}  // namespace

SdlPlatform::SdlPlatform(World& world, PlatformOptions options) : world_(world), options_(std::move(options)) {
    // One touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    fullscreen_ = options_.fullscreen;
    if (options_.headless) {
        OpenOffscreen();
    } else {
        OpenWindow();
    }
    if (!error_.empty()) world_.GetLog().Error(error_);
}

SdlPlatform::~SdlPlatform() {
    if (Renderer* r = world_.Svc().renderer) r->SetTarget(nullptr);
    if (pad_) SDL_GameControllerClose(pad_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(options_.headless ? SDL_INIT_VIDEO : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool SdlPlatform::OpenOffscreen() {
    // SDL's offscreen driver, so code that asks the video subsystem finds one; the
    // frame itself is drawn by the software renderer into a surface.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    sdlVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    Renderer* r = world_.Svc().renderer;
    if (!r) {
        error_ = "headless platform: the world has no renderer";
        return false;
    }
    std::string err;
    if (!r->UseOffscreenTarget(Renderer::kViewWidth, Renderer::kViewHeight, &err)) {
        error_ = "headless platform: " + err;
        return false;
    }
    offscreen_ = true;
    return true;
}

bool SdlPlatform::OpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options_.width), std::max(1, options_.height), flags);
    if (!window_) {
        error_ = std::string("window: ") + SDL_GetError();
        return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, Renderer::kViewWidth / 4, Renderer::kViewHeight / 4);
    if (Renderer* r = world_.Svc().renderer) r->SetTarget(renderer_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (!pad_ && SDL_IsGameController(i)) OpenPad(i);
    return true;
}

void SdlPlatform::OpenPad(int deviceIndex) {
    if (pad_) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) return;
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    world_.GetInput().SetPadConnected(true);
}

void SdlPlatform::ClosePad(SDL_JoystickID id) {
    if (!pad_ || id != padId_) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padId_ = -1;
    world_.GetInput().SetPadConnected(false);
    // Another pad still plugged in takes over.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (!pad_ && SDL_IsGameController(i)) OpenPad(i);
}

void SdlPlatform::UpdatePadStick() {
    if (!pad_) return;
    constexpr float kMax = 32767.0f;
    glm::vec2 raw(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / kMax,
                  -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / kMax);
    raw = glm::clamp(raw, glm::vec2(-1.0f), glm::vec2(1.0f));
    world_.GetInput().SetPadStick(ApplyDeadZone(raw, kStickDeadZone));
}

glm::vec2 SdlPlatform::ToView(float windowX, float windowY) const {
    if (!renderer_) return {windowX, windowY};
    float lx = 0.0f, ly = 0.0f;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(std::lround(windowX)), static_cast<int>(std::lround(windowY)),
                              &lx, &ly);
    return {lx, ly};
}

glm::vec2 SdlPlatform::TouchToView(float normX, float normY) const {
    // SDL already maps touches into the letterboxed view (0..1 across it).
    return {normX * Renderer::kViewWidth, normY * Renderer::kViewHeight};
}

void SdlPlatform::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    Input& input = world_.GetInput();
    switch (e.type) {
        case SDL_QUIT: world_.Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world_.SetAppPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world_.SetAppPaused(false);
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
                ToggleFullscreen();
                break;
            }
            if (Key k = MapKey(sym); k != Key::None) input.KeyDown(k);
            break;
        }
        case SDL_KEYUP:
            if (Key k = MapKey(e.key.keysym.sym); k != Key::None && input.Held(k)) input.KeyUp(k);
            break;
        // Window renderers deliver mouse positions already in view pixels.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.Pointer({PointerEvent::Kind::Down, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.Pointer({PointerEvent::Kind::Up, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            input.Pointer({PointerEvent::Kind::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                     : PointerEvent::Kind::Move;
            // Finger ids start at 1 so they never meet the mouse's 0.
            input.Pointer({kind, static_cast<std::int64_t>(e.tfinger.fingerId) + 1, TouchToView(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (PadButton b; e.cbutton.which == padId_ && MapPadButton(e.cbutton.button, b)) input.PadButtonDown(b);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (PadButton b; e.cbutton.which == padId_ && MapPadButton(e.cbutton.button, b)) input.PadButtonUp(b);
            break;
        default: break;
    }
}

void SdlPlatform::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pending_.push_back(e);
}

float SdlPlatform::InterpolationAlpha() const {
    return std::clamp(world_.PhysicsRemainder() / Time::fixedStep, 0.0f, 1.0f);
}

void SdlPlatform::RenderFrame() {
    Renderer* r = world_.Svc().renderer;
    if (!r || !r->Target()) return;
    r->Render(world_.GetScene(), InterpolationAlpha());
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    Renderer* r = world_.Svc().renderer;
    if (!r || !r->Target()) {
        if (error) *error = "screenshot " + path.string() + ": no renderer";
        return false;
    }
    r->Render(world_.GetScene(), InterpolationAlpha());
    return r->Screenshot(path, error);
}

int SdlPlatform::Run() {
    if (!renderer_) return 1;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const bool vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    while (!world_.QuitRequested()) {
        int refresh = 60;
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
        const double period = 1.0 / refresh;
        const Uint64 now = SDL_GetPerformanceCounter();
        double delta = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        // With vsync, frames that took about a whole number of refresh periods count
        // as exactly that, so timer noise does not jitter the motion.
        if (vsynced) {
            const double periods = std::max(1.0, std::round(delta / period));
            if (std::abs(delta - periods * period) < 0.002) delta = periods * period;
        }
        PollEvents();
        world_.Step(static_cast<float>(delta), [this](World&) {
            for (const SDL_Event& e : pending_) HandleEvent(e);
            pending_.clear();
            UpdatePadStick();
        });
        if (world_.QuitRequested()) break;
        RenderFrame();
        if (!vsynced) {
            // No vsync: wait out the rest of the display period ourselves.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
        }
    }
    world_.Quit();
    return 0;
}

int SdlPlatform::RunHeadless(int frames, float fixedDelta, const std::function<void(World&, int)>& scripted) {
    int run = 0;
    for (int frame = 1; frame <= frames && !world_.QuitRequested(); ++frame) {
        world_.Step(fixedDelta, [&](World& w) {
            if (scripted) scripted(w, frame);
        });
        ++run;
    }
    return run;
}

}  // namespace engine
