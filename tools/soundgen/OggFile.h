#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// Frames of the loop's start written again after a looping song's end (about 46 ms),
/// so the encoder codes the end as it joins; they are never played.
inline constexpr std::size_t kRunOutFrames = 2048;

/// Encodes a stereo song as Ogg Vorbis at 44100 Hz (variable bit rate of `quality`,
/// -0.1..1). When `loopStart` is inside the song the comments carry LOOPSTART and
/// LOOPLENGTH in sample frames, which is where players that honour them loop, and
/// kRunOutFrames follow the loop's end. The
/// stream serial number is fixed, so the same samples give the same bytes. Returns
/// false with the path and reason in `error` when the song cannot be written.
bool SaveOgg(const std::filesystem::path& path, const std::vector<float>& left, const std::vector<float>& right,
             std::size_t loopStart, float quality, std::string& error);

}  // namespace soundgen
