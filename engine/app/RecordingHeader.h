#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// What a replay of a recorded run needs besides its input: the comment lines at the
/// top of a recording (InputRecorder writes them, InputScript skips them as comments).
///
///     # Emberleap recording
///     # build: 0.1.0 1a2b3c4d5e6f
///     # scene: Level1
///     # seed: 0
///     # game-speed: 0.75 for this run
///     # bindings: {"<control>":{"keys":["L"],"pad":["X"]}, ...}
///     # store: {"global_coin":300, ...}
///
/// Only a script whose first line is kTitle has a header; the header ends at its first
/// line that is not a comment. Lines of other names are kept for people and ignored.
struct RecordingHeader {
    static constexpr std::string_view kTitle = "# Emberleap recording";

    /// The version and commit of the build that recorded (ThisBuild()).
    std::string build;
    /// The scene the recording starts in.
    std::string scene;
    /// The run's seed (every scene's random numbers start from it).
    std::uint64_t seed = 0;
    /// The assist game speed in force, 0.5..1, and whether it was set for the run
    /// only (--game-speed) rather than taken from the player's settings. Game frames
    /// are the same at every speed; real-time waits (adverts) are not.
    double gameSpeed = 1.0;
    bool gameSpeedForRun = false;
    /// The control bindings in effect (Bindings::ToJson); null: the defaults. Read
    /// checks only that they are a JSON object: which controls there are is the
    /// project's, so they are checked as a world takes them (RecordedRun::Prepare).
    nlohmann::json bindings;
    /// The header line the bindings stand on, for errors found as they are taken.
    int bindingsLine = 0;
    /// The game's settings store as the scene began to load (SettingsStore::ToJson:
    /// coins, lives, level index, ...); null: not recorded.
    nlohmann::json store;

    /// The header's lines, each ending in a newline.
    std::string Text() const;

    /// Reads the header at the top of `text` (a script read from `source`). Nothing,
    /// with `error` empty, when the script has no header; nothing with `error` set
    /// ("<source>:<line>: <reason>") when a line of it is bad or the scene or the seed
    /// is missing.
    static std::optional<RecordingHeader> Read(std::string_view text, const std::string& source, std::string& error);

    /// "<version> <commit>" of this executable ("unknown" for a build outside git).
    static std::string ThisBuild();
};

}  // namespace engine
