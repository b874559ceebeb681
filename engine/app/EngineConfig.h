#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/Bindings.h"

namespace engine {

class Log;

/// The desktop settings the engine keeps for the player.
enum class Setting : std::uint8_t {
    MasterVolume,      // engine gain on every sound, 0..1
    MusicVolume,       // engine gain on the music channel, 0..1
    EffectsVolume,     // engine gain on the effects channel, 0..1
    ShakeStrength,     // gain on the follow camera's noise, 0..1
    GameSpeed,         // assist: factor on the frame time, 0.5..1 (1 = off)
    PauseOnFocusLoss,  // flag: the app-paused notification when the window loses focus
    Fullscreen,        // flag
    WindowWidth,       // windowed size in screen coordinates
    WindowHeight,
    StickDeadZone,     // radial dead zone of the left stick, 0..0.9 of full lean
    Count
};

/// How a setting reads and writes: its key in the file, its range and default.
struct SettingInfo {
    enum class Kind { Number, Flag, Integer };
    std::string_view key;
    Kind kind;
    double minimum;
    double maximum;
    double defaultValue;
};

/// The engine's own config file, "config.json" in the data directory: volumes,
/// display, gameplay assists and the control bindings. It is separate from the
/// game's settings store, so clearing the game's progress keeps it.
///
/// Values are clamped to their range when set. Opening a file that cannot be read,
/// is not JSON or holds bad values logs ONE error naming the file and every reason,
/// renames the file to "config.json.corrupt-<n>" (so the next save cannot destroy
/// it) and uses the defaults for what was bad; members it does not know (a newer
/// version's) are kept and written back, within bounds of depth and size (beyond them
/// they are reported and dropped, the file itself being kept aside), so a save never
/// grows past what the next start reads. Saves are atomic (see SafeFile); a
/// failed save logs an error, keeps every value in memory and leaves the file as it
/// was. A config that was never opened lives in memory and saves nowhere. Main
/// thread only.
class EngineConfig {
public:
    static constexpr const char* kFileName = "config.json";
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    /// Deepest nesting kept (the file's own object is level 1); deeper values are
    /// dropped and reported.
    static constexpr int kMaxDepth = 16;
    /// Bounds on the members this version does not know that are kept and written
    /// back, written compact, bytes: each, and all of them together.
    static constexpr std::size_t kMaxUnknownBytes = 64 * 1024;
    static constexpr std::size_t kMaxUnknownTotalBytes = 256 * 1024;
    static constexpr std::size_t kSettings = static_cast<std::size_t>(Setting::Count);

    EngineConfig();

    static const SettingInfo& Info(Setting s);
    static std::optional<Setting> FromKey(std::string_view key);

    double Get(Setting s) const { return values_[static_cast<std::size_t>(s)]; }
    bool Flag(Setting s) const { return Get(s) != 0.0; }
    int Integer(Setting s) const { return static_cast<int>(Get(s)); }
    /// Sets a value, clamped to its range (integers rounded); NaN is ignored.
    void Set(Setting s, double value);
    void SetFlag(Setting s, bool on) { Set(s, on ? 1.0 : 0.0); }
    /// Puts every setting and binding back to its default.
    void ResetAll();

    /// The largest windowed size (screen coordinates, the window's frame left out)
    /// that fits on the display the window is on; 0 by 0 while unknown (headless, or
    /// before the window opens). Set by the platform, never saved. While it is known,
    /// the window size settings are held to it, so a size too large for the screen
    /// is neither kept nor written to the file.
    void SetWindowLimit(int width, int height);
    int WindowLimitWidth() const { return limitWidth_; }
    int WindowLimitHeight() const { return limitHeight_; }

    Bindings& GetBindings() { return bindings_; }
    const Bindings& GetBindings() const { return bindings_; }
    /// Takes the project's controls, every binding at its default, before the file
    /// is opened (a config without them reads stored bindings as unknown controls).
    /// Not a change to save.
    void SetControls(std::shared_ptr<const ControlSet> controls);

    /// Reads `file` (a missing one is not an error: the defaults stand) and saves to
    /// it from now on. False when the file existed but could not be used.
    bool Open(const std::filesystem::path& file, Log& log);
    const std::filesystem::path& File() const { return file_; }

    /// Writes the file now. True when it is on disk (or there is no file to keep).
    bool Save();
    /// Save when anything changed since the last open or save.
    bool SaveIfChanged();
    bool Changed() const { return Revision() != savedRevision_; }
    /// True while the latest save could not reach the disk; LastError says why.
    bool LastSaveFailed() const { return saveFailing_; }
    const std::string& LastError() const { return lastError_; }

    /// Changes with every change of a value or binding.
    std::uint64_t Revision() const { return revision_ + bindings_.Revision(); }

    nlohmann::json ToJson() const;
    /// What a save writes: ToJson indented, or compact when indented it would be
    /// larger than kMaxFileBytes.
    std::string Text() const;
    /// Takes the values of `j` (a whole file); what is bad keeps its default and is
    /// described in `problems`.
    void FromJson(const nlohmann::json& j, std::vector<std::string>& problems);
    /// Takes the values of a whole file's text, as Open does.
    void FromText(std::string_view text, std::vector<std::string>& problems);

private:
    std::array<double, kSettings> values_{};
    Bindings bindings_;
    nlohmann::json unknown_ = nlohmann::json::object();
    std::filesystem::path file_;
    Log* log_ = nullptr;
    std::uint64_t revision_ = 0;
    int limitWidth_ = 0;
    int limitHeight_ = 0;
    std::uint64_t savedRevision_ = 0;
    bool saveFailing_ = false;
    // The file could not be moved aside: saving would destroy what it holds.
    bool keepFile_ = false;
    std::string lastError_;
};

}  // namespace engine
