/*
 * Connects a world to SDL: it opens a window or an offscreen target, turns SDL events into engine
 * input, and runs the display loop. In a windowed run, events are polled once per display frame,
 * stamped with the loop's clock and queued on the InputTimeline; HandleEvent sees them later, when
 * their stored call is made. Display settings travel both ways between the window and
 * EngineConfig, and the applied* members hold the last values seen so that a change is acted on
 * once. A headless run steps the world directly, without a clock or polled events.
 */
#include "engine/app/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include <SDL_image.h>

#include "engine/app/DisplayLoop.h"
#include "engine/app/EngineConfig.h"
#include "engine/app/FramePacer.h"
#include "engine/app/WindowManagerProbe.h"
#include "engine/app/World.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PadMappingFile.h"
#include "engine/render/Renderer.h"
#include "engine/store/RegularFile.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of their run, so Key
// must keep each run unbroken and in the same order: SDLK_c is 2 past SDLK_a and gives Key::A + 2.
// Any other key not in the switch gives Key::None, which callers skip.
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
    // `out` is written on success alone; callers test the result before they use it.
    out = static_cast<PadButton>(button);
    return true;
}

// Stick axis with a radial dead zone, rescaled so motion starts at 0 past it.
glm::vec2 ApplyDeadZone(glm::vec2 v, float deadZone) {
    const float len = glm::length(v);
    // This return also keeps a zero-length vector away from the division by `len` below.
    if (len <= deadZone) return {0.0f, 0.0f};
    // With a dead zone of 0.2, a lean of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A diagonal can be
    // longer than 1, so the result is capped.
    const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    return v / len * scaled;
}

// Used when the world has no config to ask for the player's own value.
constexpr float kStickDeadZone = 0.2f;

// The window fits on the display it opens on (a remembered size may come from a
// larger monitor).
void FitToDisplay(int display, int& width, int& height) {
    SDL_Rect usable;
    // When the display cannot be measured, the size stays as asked. A negative index, SDL's answer
    // for an unknown display, counts as display 0.
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return;
    width = std::max(1, std::min(width, usable.w));
    height = std::max(1, std::min(height, usable.h));
}

}  // namespace

// A failure to open does not throw: the reason stays in `error_` and is logged once at the end,
// and the object still exists without a working target.
SdlPlatform::SdlPlatform(World& world, PlatformOptions options) : world_(world), options_(std::move(options)) {
    // One touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // "0" picks nearest-pixel sampling. SDL reads the hint as a texture is created, so it is set
    // before anything can be loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    fullscreen_ = options_.fullscreen;
    // Starting from the config's present values means the first ApplyDisplaySettings finds no
    // change, so a window mode or size given in the options is not overruled by the stored
    // settings.
    if (const EngineConfig* c = Config()) {
        appliedFullscreen_ = c->Flag(Setting::Fullscreen);
        appliedWidth_ = c->Integer(Setting::WindowWidth);
        appliedHeight_ = c->Integer(Setting::WindowHeight);
    }
    if (options_.headless) {
        OpenOffscreen();
    } else {
        OpenWindow();
    }
    if (!error_.empty()) world_.GetLog().Error(error_);
}

SdlPlatform::~SdlPlatform() {
    // The engine's renderer lets go of the SDL renderer before that is destroyed; then the window
    // goes, and the subsystem last, since the others depend on it.
    if (Renderer* r = world_.Svc().renderer) r->SetTarget(nullptr);
    if (pad_) SDL_GameControllerClose(pad_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL counts starts per subsystem, so the flags must match the ones the matching Open method
    // used.
    if (sdlVideo_) SDL_QuitSubSystem(options_.headless ? SDL_INIT_VIDEO : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool SdlPlatform::OpenOffscreen() {
    // SDL's offscreen driver, so code that asks the video subsystem finds one; the
    // frame itself is drawn by the software renderer into a surface.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A failed start is not an error here, as the frame is drawn without a video driver. The
    // result just tells the destructor whether there is something to quit.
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
    // SDL would read the file named by SDL_GAMECONTROLLERCONFIG_FILE itself, blocking
    // on a FIFO and without a bound on its size; the engine reads it instead.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    // Done before the pads are looked for below: SDL_IsGameController says yes only to a device
    // that has a mapping.
    LoadPadMappings(std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"), world_.Svc().dataDir, world_);
    // Hidden until its mode is set: a window that opens fullscreen goes through the
    // same switch as F11, which also works without a window manager.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    int width = std::max(1, options_.width);
    int height = std::max(1, options_.height);
    // There is no window yet to ask for its display, so the first one is taken.
    FitToDisplay(0, width, height);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        error_ = std::string("window: ") + SDL_GetError();
        return false;
    }
    // A refresh rate set in the options switches vsync off; Run then paces the frames by its own
    // deadlines.
    const bool vsync = options_.vsync && !options_.refreshRate;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    // The software fallback is asked for without vsync. Run reads the flag back from the renderer
    // it got, so pacing follows what is really there.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("renderer: ") + SDL_GetError();
        return false;
    }
    // A quarter of the view, which is 320x180 for a view of 1280x720.
    SDL_SetWindowMinimumSize(window_, Renderer::kViewWidth / 4, Renderer::kViewHeight / 4);
    if (fullscreen_) SetFullscreen(true);
    SDL_ShowWindow(window_);
    if (Renderer* r = world_.Svc().renderer) r->SetTarget(renderer_);
    UpdateScaleMode();
    UpdateWindowLimit();
    SetWindowIcon();
    // Takes the first usable pad already plugged in. SDL may announce the same pad again as an
    // added device, which OpenPad ignores while it holds one.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (!pad_ && SDL_IsGameController(i)) OpenPad(i);
    return true;
}

EngineConfig* SdlPlatform::Config() const { return world_.Svc().config; }

// Adds the mappings of the environment's file first and the data folder's second, so for a pad
// named in both the data folder's line replaces the other. Returns how many mappings were new.
int SdlPlatform::LoadPadMappings(const char* environmentFile, const std::filesystem::path& dataDir, World& world) {
    std::vector<std::filesystem::path> files;
    if (environmentFile && *environmentFile) files.emplace_back(environmentFile);
    if (!dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path own = dataDir / kPadMappingFile;
        // symlink_status looks at the link itself, so a link to a missing file is still tried and
        // its failure logged, where a plain exists() would pass over it silently.
        if (std::filesystem::exists(std::filesystem::symlink_status(own, ec))) files.push_back(own);
    }
    int added = 0;
    for (const auto& file : files) {
        const std::string shown = Log::Escape(file.string());
        RegularFile::Content content = RegularFile::Read(file, PadMappingFile::kMaxBytes);
        // One unreadable file does not keep the next from being read.
        if (!content.Ok()) {
            world.GetLog().Error("gamepad mappings " + shown + ": " + content.problem);
            continue;
        }
        const PadMappingFile::Lines lines = PadMappingFile::Split(*content.bytes, SDL_GetPlatform());
        int n = 0;
        std::size_t refused = lines.tooLong;
        for (const std::string& mapping : lines.mappings) {
            // SDL answers 1 for a new mapping, 0 for one that replaced an earlier mapping and -1
            // for a bad line. Replacements therefore count neither as added nor as refused.
            const int result = SDL_GameControllerAddMapping(mapping.c_str());
            if (result > 0) ++n;
            if (result < 0) ++refused;
        }
        std::string message = "gamepad mappings " + shown + ": " + std::to_string(n) + " added";
        if (refused > 0) message += ", " + std::to_string(refused) + " lines refused";
        world.GetLog().Info(message);
        added += n;
    }
    return added;
}

void SdlPlatform::SetWindowIcon() {
    AssetLibrary* assets = world_.Svc().assets;
    std::optional<std::filesystem::path> file = assets ? assets->Find("icon.png") : std::nullopt;
    // Having no icon file is fine and stays silent; a file that is there but cannot be decoded is
    // warned about below.
    if (!window_ || !file) return;
    std::string reason;
    SDL_Surface* icon = AssetLibrary::DecodePicture(*file, reason);
    if (!icon) {
        world_.GetLog().Warning("window icon: " + reason);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL makes its own copy for the window, so the surface is freed here.
    SDL_FreeSurface(icon);
}

// Chooses whole-number scaling when it wastes little of the output. At 1920x1080 with a 1280x720
// view the scale is 1.5 and its whole part 1, so whole steps are chosen only if kIntegerScaleCover
// is at most 2/3. An output smaller than the view has a whole part of 0 and is always scaled
// freely.
bool SdlPlatform::PrefersIntegerScale(int outputWidth, int outputHeight) {
    const float scale = std::min(static_cast<float>(outputWidth) / Renderer::kViewWidth,
                                 static_cast<float>(outputHeight) / Renderer::kViewHeight);
    const float whole = std::floor(scale);
    return whole >= 1.0f && whole >= kIntegerScaleCover * scale;
}

void SdlPlatform::UpdateScaleMode() {
    if (!renderer_) return;
    int w = 0, h = 0;
    // The renderer's output is measured in real pixels, which on a high-DPI display are more than
    // the window's own units.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    SDL_RenderSetIntegerScale(renderer_, PrefersIntegerScale(w, h) ? SDL_TRUE : SDL_FALSE);
}

void SdlPlatform::OpenPad(int deviceIndex) {
    if (pad_) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) return;
    // The device index shifts as devices come and go. Removal and button events carry the instance
    // id, which stays the same while the pad is connected.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    world_.GetInput().SetPadConnected(true);
}

void SdlPlatform::ClosePad(SDL_JoystickID id) {
    // The removal of some other pad leaves the one in use alone.
    if (!pad_ || id != padId_) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    // No instance has the id -1, so late button events of the removed pad match nothing.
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
    // The axis runs from -32768 to 32767, so full lean one way divides to slightly past -1 and is
    // clamped. The vertical axis was negated above because SDL's grows downwards.
    raw = glm::clamp(raw, glm::vec2(-1.0f), glm::vec2(1.0f));
    const EngineConfig* c = Config();
    const float deadZone = c ? static_cast<float>(c->Get(Setting::StickDeadZone)) : kStickDeadZone;
    world_.GetInput().SetPadStick(ApplyDeadZone(raw, deadZone));
}

glm::vec2 SdlPlatform::ToView(float windowX, float windowY) const {
    // Without an SDL renderer there is no letterbox to undo, and the point passes through
    // unchanged.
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
    SetFullscreen(!fullscreen_);
    // F11 is remembered like the settings panel's switch.
    if (EngineConfig* c = Config()) c->SetFlag(Setting::Fullscreen, fullscreen_);
    // Records the new state as already applied, or the next ApplyDisplaySettings would take this
    // change for one from the settings panel.
    appliedFullscreen_ = fullscreen_;
}

void SdlPlatform::SetFullscreen(bool on) {
    // The wish is kept even with no window.
    fullscreen_ = on;
    if (!window_) return;
    // With a window manager, SDL's desktop fullscreen keeps the display's own mode and restores
    // the window's place and size by itself.
    if (WindowManagerRunning(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Nobody would carry out SDL's request: the window covers the display itself and
    // goes back to its own place and size the same way.
    if (on)
        CoverDisplay();
    else
        LeaveCover();
}

void SdlPlatform::CoverDisplay() {
    // A window opened fullscreen was created the size of the display.
    if (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
    // The place is saved before the window moves, for LeaveCover to return to. The size is not
    // saved: LeaveCover takes it from the applied settings.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    covering_ = true;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
}

void SdlPlatform::LeaveCover() {
    const bool openedFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Nothing to leave when the window neither covers the display nor is in SDL's fullscreen
    // state, so a repeated call does no harm to its place.
    if (!covering_ && !openedFullscreen) return;
    // SDL keeps believing the window has the display's size until it is told another.
    if (openedFullscreen) SDL_SetWindowFullscreen(window_, 0);
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The size last applied from the settings comes first; the options' size stands in where that
    // is 0. It is fitted again because the display may be smaller than the remembered size.
    int width = appliedWidth_ > 0 ? appliedWidth_ : options_.width;
    int height = appliedHeight_ > 0 ? appliedHeight_ : options_.height;
    FitToDisplay(display, width, height);
    SDL_SetWindowSize(window_, width, height);
    // A window that opened fullscreen never had a saved place, so it is centred on its display.
    if (covering_)
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    else
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(0, display)),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(0, display)));
    covering_ = false;
}

// Run calls this before each display frame. It compares the config with the values applied last,
// not with the window, so an unchanged setting costs nothing and never undoes what the player did
// to the window.
void SdlPlatform::ApplyDisplaySettings() {
    EngineConfig* c = Config();
    if (!c) return;
    const bool fullscreen = c->Flag(Setting::Fullscreen);
    if (fullscreen != appliedFullscreen_) {
        appliedFullscreen_ = fullscreen;
        // The window may already be in the wanted mode, for example when the options opened it
        // fullscreen and the setting now catches up.
        if (fullscreen != fullscreen_) SetFullscreen(fullscreen);
    }
    int width = c->Integer(Setting::WindowWidth);
    int height = c->Integer(Setting::WindowHeight);
    if (width == appliedWidth_ && height == appliedHeight_) return;
    // The size is remembered as set, before FitToDisplay shrinks the local copies. Otherwise a
    // size too large for the display would look like a new change on the next frame.
    appliedWidth_ = width;
    appliedHeight_ = height;
    // Covering the display, the window takes its size when it leaves the cover.
    if (!window_ || covering_) return;
    // In fullscreen this is the size the window returns to.
    FitToDisplay(SDL_GetWindowDisplayIndex(window_), width, height);
    SDL_SetWindowSize(window_, width, height);
}

void SdlPlatform::UpdateWindowLimit() {
    EngineConfig* c = Config();
    // In fullscreen the window has no frame to measure: the windowed limit stands, and
    // until there is one (a game started fullscreen) the display's usable area does.
    if (!c || !window_ || (fullscreen_ && c->WindowLimitWidth() > 0)) return;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without a window manager there is no frame (and the call says so): nothing to leave out.
    if (fullscreen_ || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // A usable area of 1920x1040 with a 30 pixel title bar and 1 pixel borders on the other sides
    // leaves 1918x1009.
    const int width = std::max(1, usable.w - left - right);
    const int height = std::max(1, usable.h - top - bottom);
    // Dragging a window sends many move events, and most of them leave the limit as it was.
    if (width == c->WindowLimitWidth() && height == c->WindowLimitHeight()) return;
    c->SetWindowLimit(width, height);
}

void SdlPlatform::WindowResized(int width, int height) {
    // The scale mode follows the output in fullscreen too, so it is updated before the returns
    // below.
    UpdateScaleMode();
    // A fullscreen or maximized size must not replace the windowed size that the settings
    // remember.
    if (fullscreen_ || width <= 0 || height <= 0) return;
    if (window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) return;
    EngineConfig* c = Config();
    if (!c) return;
    c->Set(Setting::WindowWidth, width);
    c->Set(Setting::WindowHeight, height);
    // Read back from the config rather than copied from the arguments: should the config hold
    // another value than it was given, ApplyDisplaySettings would otherwise see a change and
    // resize the window again.
    appliedWidth_ = c->Integer(Setting::WindowWidth);
    appliedHeight_ = c->Integer(Setting::WindowHeight);
}

// With the setting on, or without a config, losing the focus pauses the app and regaining it ends
// the pause. With it off, the loss lets go of held input and the return needs no action.
void SdlPlatform::FocusChanged(bool lost) {
    const EngineConfig* c = Config();
    if (!c || c->Flag(Setting::PauseOnFocusLoss)) {
        world_.SetAppPaused(lost);
        return;
    }
    // The game runs on, but keys let go while another window has the focus never
    // report going up here.
    if (!lost) return;
    world_.GetInput().ReleaseAll();
    if (UiSystem* ui = world_.Svc().ui) ui->ReleasePointers();
}

// True means the event goes no further. During a replay the player's keys, pointers, pad buttons
// and focus changes are swallowed so that the script alone drives the game; Escape still quits.
// Closing, moving or resizing the window and plugging pads work as usual.
bool SdlPlatform::DropForReplay(const SDL_Event& e) {
    if (!replay_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) world_.Quit();
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: return true;
        default: return false;
    }
}

// Reached through the call that Stamp stores, inside the event step of a game frame, not at the
// moment SDL is polled.
void SdlPlatform::HandleEvent(const SDL_Event& e) {
    if (DropForReplay(e)) return;
    Input& input = world_.GetInput();
    switch (e.type) {
        case SDL_QUIT: world_.Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusChanged(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusChanged(false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) WindowResized(e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                UpdateWindowLimit();
            break;
        case SDL_KEYDOWN: {
            // The system's key repeat is not a new press.
            if (e.key.repeat) break;
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            // Tested before the key is mapped, so Alt+Enter does not also reach the game as Enter.
            if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
                ToggleFullscreen();
                break;
            }
            if (Key k = MapKey(sym); k != Key::None) input.KeyDown(k);
            break;
        }
        case SDL_KEYUP:
            // An up may come without a down the game knows of, as after Alt+Enter or after
            // FocusChanged released everything; such an up is dropped.
            if (Key k = MapKey(e.key.keysym.sym); k != Key::None && input.Held(k)) input.KeyUp(k);
            break;
        // Window renderers deliver mouse positions already in view pixels. A touch the
        // system also reports as a mouse is taken once, as the finger it is.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.Pointer({PointerEvent::Kind::Down, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.Pointer({PointerEvent::Kind::Up, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.Pointer({PointerEvent::Kind::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // A click the system also reports as a touch is not a finger.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // The three finger events differ only in kind and share the id and position handling
            // below.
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
            // Buttons of a pad other than the open one are ignored.
            if (PadButton b; e.cbutton.which == padId_ && MapPadButton(e.cbutton.button, b)) input.PadButtonDown(b);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (PadButton b; e.cbutton.which == padId_ && MapPadButton(e.cbutton.button, b)) input.PadButtonUp(b);
            break;
        default: break;
    }
}

// Wraps an SDL event for the timeline: when it happened on the loop's clock, which control it
// presses or releases, and the call that will handle it.
TimedInput SdlPlatform::Stamp(const SDL_Event& e, double loopNow, Uint32 ticksNow) {
    TimedInput in;
    // SDL stamps events in milliseconds of its own tick clock: the event happened that
    // long before now on the loop's clock too.
    const auto age = static_cast<std::int32_t>(ticksNow - e.common.timestamp);
    // The unsigned difference read as signed stays right when the tick counter wraps. At tick 5000
    // an event stamped 4988 is 12 ms old, so with `loopNow` 2.000 its time is 1.988. An event that
    // arrives while polling can be newer than `ticksNow`; its negative age counts as 0.
    in.time = loopNow - (age > 0 ? age / 1000.0 : 0.0);
    // The event is captured by value, because PollEvents reuses its variable for the next one
    // before this call runs.
    in.apply = [this, e](World&) { HandleEvent(e); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A repeat keeps Edge::None; counted as a down, it would hold back the key's real up
            // for another frame.
            if (e.type == SDL_KEYDOWN && e.key.repeat) break;
            if (Key k = MapKey(e.key.keysym.sym); k != Key::None) {
                in.edge = e.type == SDL_KEYDOWN ? TimedInput::Edge::Down : TimedInput::Edge::Up;
                in.control = static_cast<std::uint32_t>(k);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            in.edge = e.type == SDL_CONTROLLERBUTTONDOWN ? TimedInput::Edge::Down : TimedInput::Edge::Up;
            // The offset sets pad buttons apart from keys, so a waiting button does not hold back
            // a key with the same number.
            in.control = kPadControls + e.cbutton.button;
            break;
        // Pointer, window and device events carry no edge, so the timeline places them by time
        // alone and a quick click may fall within one game frame.
        default: break;
    }
    return in;
}

void SdlPlatform::PollEvents(InputTimeline& timeline, double loopNow) {
    // Read once before the queue is emptied, so that all events of this poll are measured against
    // the same moment as `loopNow`.
    const Uint32 ticksNow = SDL_GetTicks();
    SDL_Event e;
    while (SDL_PollEvent(&e)) timeline.Push(Stamp(e, loopNow, ticksNow));
}

void SdlPlatform::RenderFrame(float alpha) {
    Renderer* r = world_.Svc().renderer;
    if (!r || !r->Target()) return;
    r->Render(world_.GetScene(), std::clamp(alpha, 0.0f, 1.0f));
    // An offscreen target has no SDL renderer here and nothing to present.
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path, std::string* error, float alpha) {
    Renderer* r = world_.Svc().renderer;
    if (!r || !r->Target()) {
        if (error) *error = "screenshot " + path.string() + ": no renderer";
        return false;
    }
    // Draws the scene anew, so the picture shows the present state even if no frame was rendered
    // before.
    r->Render(world_.GetScene(), std::clamp(alpha, 0.0f, 1.0f));
    return r->Screenshot(path, error);
}

int SdlPlatform::Run() {
    // Covers both a headless platform and a window that failed to open.
    if (!renderer_) return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [frequency](Uint64 counter) { return static_cast<double>(counter) / frequency; };
    Uint64 last = SDL_GetPerformanceCounter();
    SDL_RendererInfo info{};
    // Vsync was only a request; the renderer's flags say whether it was granted, and the pacer
    // needs to know.
    SDL_GetRendererInfo(renderer_, &info);
    FramePacer pacer((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0, options_.refreshRate);
    // The loop's clock: real seconds since the loop began, as the pacer measures them.
    double loopTime = 0.0;
    DisplayLoop loop(world_, loopTime);
    DisplayLoop::Hooks hooks;
    // A replay's input comes from its script, the player's pad stays out of it.
    double frameEnd = 0.0;
    // Keeps the frame's end time for the events hook, which passes it on to the replay.
    hooks.deliver = [&frameEnd](double end) { frameEnd = end; };
    hooks.events = [this, &frameEnd](World& w) {
        if (replay_)
            replay_(w, frameEnd);
        else
            UpdatePadStick();
    };
    hooks.after = [this](World& w) {
        if (afterFrame_) afterFrame_(w);
    };
    while (!world_.QuitRequested()) {
        // The display the window is on now (it may have moved to a 144 Hz one).
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // 0 tells the pacer that the display's rate is unknown.
        pacer.SetRefreshRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
        const Uint64 now = SDL_GetPerformanceCounter();
        // The step is measured from one loop start to the next, so drawing and waiting are both
        // included.
        loopTime += pacer.FrameDelta(seconds(now - last));
        last = now;
        ApplyDisplaySettings();
        // Polled after `loopTime` has moved on, because Stamp counts each event's age back from
        // it.
        PollEvents(loop.Timeline(), loopTime);
        loop.DisplayFrame(loopTime, hooks);
        // A quit during the game frames leaves without drawing once more.
        if (world_.QuitRequested()) break;
        RenderFrame(loop.Alpha());
        if (!pacer.Vsynced()) {
            // No vsync: wait for the frame's deadline ourselves, sleeping most of the
            // way and spinning the last stretch, which sleep cannot hit exactly.
            const double deadline = pacer.NextDeadline(seconds(now));
            const double sleep = FramePacer::SleepBefore(deadline, seconds(SDL_GetPerformanceCounter()));
            // SDL_Delay takes whole milliseconds and the cast rounds down: 0.0137 s sleeps 13 ms,
            // and the loop below spins through the rest.
            if (sleep > 0.0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
            while (seconds(SDL_GetPerformanceCounter()) < deadline) {
            }
        }
    }
    world_.Quit();
    return 0;
}

// Steps the world by the same `fixedDelta` each time, with no real clock. Frames are numbered from
// 1, as input scripts number them, and `scripted` runs inside the step's event callback. Returns
// the frames really run: a quit during frame 3 of 10 gives 3.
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
