#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Where a song's repeating part lies, as its file states it: the LOOPSTART and
/// LOOPLENGTH comments of an Ogg Vorbis file, in sample frames at the file's own
/// rate. Everything before the start is an intro heard once; anything after the end
/// is never played.
struct LoopPoint {
    std::int64_t startFrame = 0;   ///< frames from the file's start
    std::int64_t endFrame = 0;     ///< the frame after the loop's last (the whole file without LOOPLENGTH)
    std::int64_t totalFrames = 0;  ///< frames in the whole file
    long rate = 0;                 ///< the file's sample rate in Hz

    /// The start and end in frames of a stream played at `deviceRate` Hz.
    std::int64_t StartAt(int deviceRate) const { return Scaled(startFrame, deviceRate); }
    std::int64_t EndAt(int deviceRate) const { return Scaled(endFrame, deviceRate); }

private:
    std::int64_t Scaled(std::int64_t frame, int deviceRate) const;
};

/// What reading a song file's loop found.
struct SongLoopRead {
    std::optional<LoopPoint> point;  ///< nothing when the song repeats whole
    std::string error;               ///< why the file or its loop is unusable (path and reason), or ""
    bool unreadable = false;         ///< the file cannot be opened as Ogg Vorbis at all
};

/// Reads the loop of an Ogg Vorbis file (see ReadLoopPoint), telling a file that
/// cannot be opened from one whose loop comments are wrong.
SongLoopRead ReadSongLoop(const std::filesystem::path& file);

/// Reads the loop point of an Ogg Vorbis file. Nothing (and `error` empty) when the
/// file is not Ogg Vorbis or names no loop start; nothing with `error` set (path and
/// reason) when the file cannot be read or its loop does not lie inside it.
std::optional<LoopPoint> ReadLoopPoint(const std::filesystem::path& file, std::string& error);

}  // namespace engine
