/*
 * Drives the game through its own menus and levels frame by frame, so that growth in objects,
 * memory or log output shows up in a report. The constructor builds the world and picks the
 * levels, and Run loads the menu and then calls Frame until the time is up or error_ is set. Frame
 * first notes a scene change, then steps the world with a callback that feeds input for the menu
 * or for the level. The flow rests on frame counters compared for equality, so each must advance
 * by exactly one per frame. After every full minute Sample turns the world's state into one report
 * row.
 */
#include "tools/soak/SoakRun.h"

#include <algorithm>
#include <fstream>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/MenuManager.h"
#include "game/persistence/GlobalDbValue.h"

namespace soak {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
const char* const kMenu = "MainMenu";

// Main menu: press the level's button, opening the level select first when it is
// not showing; again every few seconds while the menu stays.
constexpr std::uint64_t kOpenLevelsAt = 60;
// Phase within each 300-frame try: the level select is opened at 60 and the level picked at 90,
// then again at 360 and 390, and at 660 and 690.
constexpr std::uint64_t kPickLevelAt = 90;
constexpr std::uint64_t kRetryEvery = 300;
constexpr std::uint64_t kTries = 3;
// Leaving a level: pause, then the pause panel's main-menu button.
constexpr std::uint64_t kPauseAt = 1;
constexpr std::uint64_t kMenuButtonAt = 10;
// Frames a step of the flow may take before the operation behind the button is
// called directly, and before the run counts as stuck.
constexpr std::uint64_t kFallbackAfter = 900;
// Counted from the same press as the fallback, not from the fallback itself, so the direct call
// has 2400 - 900 = 1500 frames to take effect.
constexpr std::uint64_t kStuckAfter = 2400;

const char* const kLevelsButton = "Canvas/StartMenu/Levels";
const char* const kPauseButton = "MenuManager/Gui/PauseButton";
const char* const kMenuButtons[] = {"MenuManager/PauseMenu/Card/MainMenu", "MenuManager/GameOverPanel/Card/MainMenu",
                                    "MenuManager/GameFinishPanel/Card/MainMenu"};

// Reads the status file word by word until the label, whose next word is the number. Gives 0 when
// the file cannot be opened or holds no such label.
std::size_t ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            std::size_t kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

// Counts the node itself as well as its descendants, so a leaf gives 1.
std::size_t TreeSize(const engine::Transform& t) {
    std::size_t n = 1;
    for (const engine::Transform* child : t.Children()) n += TreeSize(*child);
    return n;
}

}  // namespace

// input_ takes its seed from options_ after the move, which works because options_ is declared,
// and so initialised, before input_ in the class.
SoakRun::SoakRun(SoakOptions options) : options_(std::move(options)), input_(options_.seed) {
    engine::WorldOptions o;
    o.headless = true;
    o.mute = true;
    o.seed = options_.seed;
    o.dataDir = options_.dataDir;
    o.quietLog = true;
    o.captureLog = true;
    world_ = std::make_unique<engine::World>(o);
    game::RegisterGameTypes(world_->Types());

    // Keeps the scenes whose name starts with "Level" and whose scene file can be located. The
    // indices kept in highest are positions in the build list, not in levels_, so skipped scenes
    // leave gaps between them.
    const engine::SceneManager& scenes = world_->Scenes();
    int highest = 0;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const std::string& name = scenes.BuildList().NameAt(i);
        if (name.rfind("Level", 0) != 0 || !scenes.Roots().Locate(engine::AssetRoots::SceneFile(name))) continue;
        levels_.push_back(name);
        highest = std::max(highest, i);
    }
    highestLevel_ = highest;
    game::GlobalDbValue::SetGlobal_CutsceneDone(world_->Store(), 1);
}

// Defined here because the header only forward-declares World, and unique_ptr needs the complete
// type to delete it.
SoakRun::~SoakRun() = default;

bool SoakRun::Press(const std::string& path, bool down) {
    return world_->Svc().ui->ScriptPointer(world_->GetScene(), path, down, world_->GetInput());
}

bool SoakRun::Run(std::ostream& progress) {
    if (levels_.empty()) {
        error_ = "the build list names no level with a scene file";
        return false;
    }
    if (!world_->Scenes().LoadInitial(kMenu)) {
        error_ = "the main menu does not load";
        return false;
    }
    const std::uint64_t total = static_cast<std::uint64_t>(options_.minutes) * kFramesPerMinute;
    // Counting from 1 makes frame 3600 the last of minute 1, so a sample always covers a full
    // minute.
    for (std::uint64_t frame = 1; frame <= total; ++frame) {
        frame_ = frame;
        Frame();
        // InMenu and Leave report a stuck flow only by setting error_, so it has to be checked
        // after each frame.
        if (!error_.empty()) return false;
        if (world_->QuitRequested()) {
            error_ = "the game asked to quit at frame " + std::to_string(frame);
            return false;
        }
        if (frame % kFramesPerMinute == 0) {
            const int minute = static_cast<int>(frame / kFramesPerMinute);
            Sample(minute);
            if (minute % 10 == 0) progress << "soak: minute " << minute << " of " << options_.minutes << std::endl;
        }
    }
    world_->Quit();
    return true;
}

void SoakRun::Frame() {
    const std::string& active = world_->Scenes().ActiveSceneName();
    // Compared by name, so reloading the same scene resets nothing here. scene_ starts empty, so
    // the first menu counts as a load too.
    if (active != scene_) {
        const bool fromMenu = scene_ == kMenu;
        scene_ = active;
        sceneFrames_ = 0;
        if (scene_ == kMenu) {
            ++menuLoads_;
            leaving_ = false;
            // Lives bought back in the shop between levels, so a level is played,
            // not its game-over panel; and the progress of a player who has reached
            // every level (choosing a level sets the index to that level).
            engine::SettingsStore& store = world_->Store();
            game::GlobalDbValue::SetGlobal_Lives(store, std::max(3, game::GlobalDbValue::Global_Lives(store)));
            game::GlobalDbValue::SetGlobal_currentlevelIndex(store, highestLevel_);
        } else if (fromMenu) {
            // Only leaving the menu starts a new visit; moving from one level straight to another
            // keeps the time running. The index advances here rather than at the press, so retries
            // in the menu aim at the same level. With three levels it goes 0, 1, 2, 0.
            levelFrames_ = 0;
            ++levelVisits_;
            nextLevel_ = (nextLevel_ + 1) % levels_.size();
        }
    }
    world_->Step(kFrameTime, [this](engine::World& w) {
        if (scene_ == kMenu)
            InMenu(w.GetInput());
        else
            InLevel(w.GetInput());
    });
    // Raised after the step, so the input callback sees 0 in the first frame of a scene.
    ++sceneFrames_;
    ++levelFrames_;
}

void SoakRun::InMenu(engine::Input& in) {
    const SoakInput::ButtonPress press = [this](const std::string& p, bool down) { return Press(p, down); };
    input_.ReleaseAll(in, press);
    const std::string& level = levels_[nextLevel_];
    if (sceneFrames_ < kTries * kRetryEvery) {
        const std::uint64_t phase = sceneFrames_ % kRetryEvery;
        const std::string button = "Canvas/LevelSelect/" + level;
        engine::GameObject* shown = world_->GetScene().FindByPath(button, true);
        // A button that is found but inactive in the hierarchy counts as not showing, so the level
        // select is opened first.
        if (phase == kOpenLevelsAt && !(shown && shown->ActiveInHierarchy())) input_.Tap(kLevelsButton, press);
        if (phase == kPickLevelAt) input_.Tap(button, press);
    }
    // Reached once per stay, at frame 990, well after the last pick at 690. The stuck check below
    // follows at 2490.
    if (sceneFrames_ == kPickLevelAt + kFallbackAfter) {
        Fallback("the level select did not open " + level);
        game::LoadingSceneManager::RequestLoad(world_->Svc(), level);
    }
    if (sceneFrames_ == kPickLevelAt + kStuckAfter) error_ = "the main menu did not open " + level;
}

void SoakRun::InLevel(engine::Input& in) {
    const SoakInput::ButtonPress press = [this](const std::string& p, bool down) { return Press(p, down); };
    // With two level minutes this is reached at 7200 frames. leaving_ then stays set until the
    // menu is active, so a scene change on the way out does not resume play.
    if (!leaving_ && levelFrames_ >= static_cast<std::uint64_t>(options_.levelMinutes) * kFramesPerMinute) {
        leaving_ = true;
        leaveFrames_ = 0;
    }
    if (!leaving_) {
        input_.PlayFrame(in, press, world_->GetTime().TimeScale() == 0.0f);
        return;
    }
    Leave(in);
}

void SoakRun::Leave(engine::Input& in) {
    const SoakInput::ButtonPress press = [this](const std::string& p, bool down) { return Press(p, down); };
    input_.ReleaseAll(in, press);
    // Raised before the checks, so the first call sees 1, which is kPauseAt.
    ++leaveFrames_;
    // No pause press when time already stands still, as one of the panels listed in kMenuButtons
    // may be up by then.
    if (leaveFrames_ == kPauseAt && world_->GetTime().TimeScale() != 0.0f) input_.Tap(kPauseButton, press);
    // Tries each panel's button in turn and stops at the first Tap that reports success. This
    // happens once; after that only the fallback at frame 910 acts.
    if (leaveFrames_ == kMenuButtonAt)
        for (const char* button : kMenuButtons)
            if (input_.Tap(button, press)) break;
    if (leaveFrames_ == kMenuButtonAt + kFallbackAfter) {
        Fallback("the main-menu button did not leave " + scene_);
        if (game::MenuManager* menu = game::MenuManager::instance(world_->Svc()).Get())
            menu->ReturnToMainMenu();
        else
            game::LoadingSceneManager::RequestLoad(world_->Svc(), kMenu);
    }
    if (leaveFrames_ == kMenuButtonAt + kStuckAfter) error_ = "could not leave " + scene_ + " for the main menu";
}

void SoakRun::Fallback(const std::string& what) {
    // Limits the stored notes only; flowFallbacks_ still counts every fallback.
    constexpr std::size_t kKept = 20;
    ++flowFallbacks_;
    if (fallbackNotes_.size() < kKept) fallbackNotes_.push_back("frame " + std::to_string(frame_) + ": " + what);
}

void SoakRun::Sample(int minute) {
    engine::Scene& scene = world_->GetScene();
    engine::Log& log = world_->GetLog();
    SoakSample s;
    s.minute = minute;
    s.scene = scene_;
    s.objects = scene.ObjectCount();
    // A persistent root falls into exactly one count: a bare one adds to emptyPersistent, any
    // other adds its whole tree. A root with two leaf children adds 3.
    for (engine::GameObject* root : scene.Roots()) {
        if (!root->IsPersistent()) continue;
        if (root->Behaviours().empty() && root->GetTransform().Children().empty())
            ++s.emptyPersistent;
        else
            s.persistent += TreeSize(root->GetTransform());
    }
    s.behaviours = scene.BehaviourCount();
    s.sequences = scene.Sequences().PendingCount();
    const std::size_t warnings = log.Count(engine::LogLevel::Warning);
    const std::size_t errors = log.Count(engine::LogLevel::Error);
    const std::size_t lines = log.Count(engine::LogLevel::Info) + warnings + errors;
    // The log's counts are running totals, so the minute's share is the difference from the last
    // sample: 530 lines after 500 gives 30. The earlier totals must be updated only after all
    // three differences are taken.
    s.logLines = lines - loggedBefore_;
    s.warnings = warnings - warningsBefore_;
    s.errors = errors - errorsBefore_;
    loggedBefore_ = lines;
    warningsBefore_ = warnings;
    errorsBefore_ = errors;
    for (const engine::LogLine& line : log.Captured())
        report_.Note(line.level == engine::LogLevel::Error     ? "error"
                     : line.level == engine::LogLevel::Warning ? "warning"
                                                               : "info",
                     line.text);
    // Cleared once the lines are noted, so none is counted again in the next sample and the
    // captured text does not pile up in the memory being measured.
    log.ClearCaptured();
    s.menuLoads = menuLoads_;
    s.residentKiB = ResidentKiB();
    report_.Add(s);
}

}  // namespace soak
