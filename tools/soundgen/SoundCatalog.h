#pragma once

#include <array>
#include <string_view>

namespace soundgen {

/// Every sound soundgen writes. artgen reads the same lists to put the audio files
/// into the asset manifest, so the two can never disagree.
inline constexpr std::array<std::string_view, 27> kEffects = {
    "click", "jump",  "land",  "footstep", "coin",       "hit",   "enemyhit", "gameover", "finish",
    "dash",  "swing1", "swing2", "explosion", "item",     "heal",  "door",     "checkpoint", "buy",
    "error", "gear",  "break", "talk",  "spring",   "missile",   "bat",     "water",    "wind"};

inline constexpr std::array<std::string_view, 7> kMusic = {"menu",   "cutscene", "level1", "level2",
                                                           "level3", "level4",   "level5"};

inline constexpr int kSampleRate = 44100;

/// Songs ship as Ogg Vorbis; the short effects stay uncompressed WAV.
inline constexpr std::string_view kMusicExtension = ".ogg";
/// Vorbis VBR quality of the songs (about 110 kbit/s for stereo at 44100 Hz).
inline constexpr float kMusicQuality = 0.3f;

}  // namespace soundgen
