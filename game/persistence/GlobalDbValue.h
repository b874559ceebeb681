#pragma once

#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

/// The one place that names the progress keys of the settings store. It keeps no
/// state: every read and write goes straight to the store, and a read of a missing
/// key first stores its default, so from then on the key exists.
class GlobalDbValue {
public:
    static constexpr const char* global_coin = "global_coin";
    static constexpr const char* global_lives = "global_lives";
    static constexpr const char* global_currentlevelIndex = "global_currentlevelIndex";
    static constexpr const char* global_skin = "global_skin";
    static constexpr const char* global_cutsceneDone = "global_cutsceneDone";
    static constexpr const char* global_currentposition = "global_currentposition";
    /// Prefix of a character's unlock key: "character" followed by its id.
    static constexpr const char* character = "character";

    static int Global_Coin(engine::SettingsStore& store);
    static void SetGlobal_Coin(engine::SettingsStore& store, int value);
    static int Global_Lives(engine::SettingsStore& store);
    static void SetGlobal_Lives(engine::SettingsStore& store, int value);
    static int Global_currentlevelIndex(engine::SettingsStore& store);
    static void SetGlobal_currentlevelIndex(engine::SettingsStore& store, int value);
    static int Global_Skin(engine::SettingsStore& store);
    static void SetGlobal_Skin(engine::SettingsStore& store, int value);
    static int Global_CutsceneDone(engine::SettingsStore& store);
    static void SetGlobal_CutsceneDone(engine::SettingsStore& store, int value);
    static std::string Global_Currentposition(engine::SettingsStore& store);
    static void SetGlobal_Currentposition(engine::SettingsStore& store, const std::string& value);
};

}  // namespace game
