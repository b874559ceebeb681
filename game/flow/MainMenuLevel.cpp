/*
 * Sets up one level button and answers presses on it. On the first frame the button compares its
 * number with the stored level index and shows either the number or the lock. LoadScene stores the
 * number and requests the scene, while LockedClicked starts two named sequences, the shake and the
 * hint's timer. Both measure real rather than scaled time.
 */
#include "game/flow/MainMenuLevel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// The shake of a locked button: how long, how far and how fast it swings.
constexpr double kShakeSeconds = 0.4;
constexpr float kShakePixels = 12.0f;
constexpr float kShakeSwingsPerSecond = 14.0f;
constexpr float kPi = 3.14159265f;

}  // namespace

void MainMenuLevel::Describe(engine::TypeBuilder& t) {
    t.Field("currentlevel", &MainMenuLevel::currentlevel)
        .Field("Textlevel", &MainMenuLevel::Textlevel)
        .Field("Locked", &MainMenuLevel::Locked)
        .Field("lockedSound", &MainMenuLevel::lockedSound)
        .Field("lockedHint", &MainMenuLevel::lockedHint)
        .Operation("LoadScene", &MainMenuLevel::LoadScene)
        .Operation("LockedClicked", &MainMenuLevel::LockedClicked);
}

void MainMenuLevel::OnFirstFrame() {
    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    // With index 3, buttons 1 to 3 are open and button 4 is locked.
    const bool locked = currentlevel > GlobalDbValue::Global_currentlevelIndex(*store);
    if (engine::UiText* label = Textlevel.Get()) {
        label->Object().SetActive(!locked);
        if (!locked) label->text = std::to_string(currentlevel);
    }
    if (engine::GameObject* lock = Locked.Get()) lock->SetActive(locked);
    if (locked)
        if (auto* button = Object().Get<engine::Button>()) button->SetInteractable(false);
}

void MainMenuLevel::OnDisabled() {
    PutBack();
    // The panel opens again without an old answer on it.
    HideHint();
}

void MainMenuLevel::LoadScene() {
    if (engine::SettingsStore* store = Svc().store) GlobalDbValue::SetGlobal_currentlevelIndex(*store, currentlevel);
    LoadingSceneManager::RequestLoad(Svc(), "Level" + std::to_string(currentlevel));
}

std::string MainMenuLevel::LockedMessage() const {
    return "Clear level " + std::to_string(currentlevel - 1) + " first";
}

void MainMenuLevel::LockedClicked() {
    SoundManager::PlaySfx(Svc(), lockedSound);
    if (engine::UiText* hint = lockedHint.Get()) {
        hint->SetText(LockedMessage());
        hint->Object().SetActive(true);
        // A repeated click gives the hint its full time again; the old timer would hide it early.
        StopSequences("HideHint");
        StartSequence(HideHintLater(), "HideHint");
    }
    // A click during a shake starts it again from the resting place.
    StopSequences("Shake");
    // Must come before Shake stores `home_`, or a swung position would become the resting place
    // and the button would creep sideways.
    PutBack();
    StartSequence(Shake(), "Shake");
}

engine::Sequence MainMenuLevel::Shake() {
    auto* rect = Object().Get<engine::UiRect>();
    if (!rect) co_return;
    home_ = rect->anchoredPosition;
    homeKnown_ = true;
    double age = 0.0;
    while (age < kShakeSeconds) {
        // The swing fades linearly: at age 0.1, `left` is 1 - 0.1 / 0.4 = 0.75 and the sine about
        // 0.59, so the offset is about 12 * 0.75 * 0.59 = 5.3 pixels.
        const float left = static_cast<float>(1.0 - age / kShakeSeconds);
        const float swing = std::sin(2.0f * kPi * kShakeSwingsPerSecond * static_cast<float>(age));
        rect->SetAnchoredPosition(home_ + glm::vec2(kShakePixels * left * swing, 0.0f));
        co_await engine::NextFrame{};
        const engine::Time* time = Svc().time;
        // Without a clock the age jumps to the end, so the loop finishes after one frame instead
        // of running forever.
        age += time ? time->UnscaledDeltaTime() : kShakeSeconds;
    }
    PutBack();
}

engine::Sequence MainMenuLevel::HideHintLater() {
    co_await engine::WaitRealSeconds{kHintSeconds};
    HideHint();
}

void MainMenuLevel::HideHint() {
    engine::UiText* hint = lockedHint.Get();
    // If button 4 wrote "Clear level 3 first" and button 5 then "Clear level 4 first", button 4's
    // timer finds other words and leaves them up.
    if (hint && hint->text == LockedMessage()) hint->Object().SetActive(false);
}

void MainMenuLevel::PutBack() {
    // OnDisabled also calls this for a button that never shook; `home_` is then still zero, and
    // applying it would move the button there.
    if (!homeKnown_) return;
    if (auto* rect = Object().Get<engine::UiRect>()) rect->SetAnchoredPosition(home_);
    homeKnown_ = false;
}

}  // namespace game
