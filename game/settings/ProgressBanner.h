#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// A slim line at the bottom edge of the screen (prefab "ProgressBanner", in the UI of
/// every scene) that stays for as long as the player's progress is not being kept,
/// saying why: another copy of the game holds the data folder, the folder cannot be
/// used or is read-only, the settings file cannot be opened, or its writes or the save
/// file's have started to fail; and, while a designer's edited level file fails to
/// reload, the loader's error. It is up from the scene's first frame, covers nothing
/// but its own strip and takes no clicks.
class ProgressBanner : public engine::Behaviour {
public:
    static constexpr const char* kAnotherCopyText = "Progress not saved: another copy of the game is running";
    static constexpr const char* kUnusableFolderText = "Progress not saved: the data folder cannot be used";
    static constexpr const char* kReadOnlyFolderText = "Progress not saved: the data folder is read-only";
    static constexpr const char* kStoreClosedText = "Progress not saved: the settings file cannot be opened";
    /// Before the loader's error line when a watched level file did not reload
    /// (`--watch`); it stands above the others until the next good reload.
    static constexpr const char* kNotReloadedText = "Not reloaded: ";
    // Writes that start failing during play say what the toast said when they began
    // (Toast::kStoreFailedText, Toast::kSaveFileFailedText).

    /// Shown while there is something to say.
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::UiText> label;

    static void Describe(engine::TypeBuilder& t);

    /// What the banner says about the world as it is now; empty when progress is kept.
    std::string Notice() const;
    /// The text on screen, or empty while the banner is hidden.
    std::string Shown() const;

    void OnCreated() override;
    void OnFrame() override;

private:
    void Refresh();
};

}  // namespace game
