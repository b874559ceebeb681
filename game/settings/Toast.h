#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// A short message on screen for a few real seconds (prefab "Toast"), used for
/// writes that failed, so a player on a full disk or a read-only folder learns of it
/// while the game runs on: the settings panel's saves, best times, and the game's
/// settings store and the save file, which it watches itself (a message when their
/// writes start to fail).
/// The newest toast of a world's running scenes is its `instance`.
class Toast : public engine::Behaviour {
public:
    static const engine::Ref<Toast>& instance(engine::Services& world);
    static constexpr const char* kStoreFailedText = "Progress not saved: the disk is full or read-only";
    static constexpr const char* kSaveFileFailedText = "Game not saved: the save file cannot be written";

    /// Shown while a message is up.
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::UiText> label;
    /// How long a message stays, real seconds.
    float showSeconds = 4.0f;

    static void Describe(engine::TypeBuilder& t);

    /// Shows `text` for showSeconds; while a message is up a new one is added below it.
    void Show(std::string text);
    bool Showing() const { return showing_; }
    const std::string& Text() const { return text_; }

    /// Shows `text` on the world's current toast (and logs it as a warning); with no
    /// toast in the world, nothing.
    static void Report(engine::Services& world, const std::string& text);
    /// The system's reason in an error line ("... (No space left on device)" →
    /// "No space left on device"), or the line itself.
    static std::string ShortReason(const std::string& error);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void SetBoxVisible(bool visible);

    bool showing_ = false;
    double hideAt_ = 0.0;
    std::string text_;
    bool storeFailing_ = false;
    bool saveFileFailing_ = false;
};

}  // namespace game
