/*
 * Reads a song's loop tags and turns them into a checked frame range. ReadSongLoop opens the file,
 * parses the tags and fills the point only after each test has passed, so a point that comes back
 * lies inside the song. ReadLoopPoint is the same read without the unreadable flag.
 */
#include "engine/audio/LoopPoint.h"

#include <cerrno>
#include <cstdlib>

#include <vorbis/vorbisfile.h>

#include "engine/audio/VorbisFile.h"

namespace engine {

std::int64_t LoopPoint::Scaled(std::int64_t frame, int deviceRate) const {
    // Adding half the divisor rounds to the nearest frame: frame 100 at 44100 Hz becomes 109 at
    // 48000 Hz (108.84 exactly).
    if (rate <= 0 || deviceRate == rate) return frame;
    return (frame * deviceRate + rate / 2) / rate;
}

namespace {

std::optional<std::int64_t> ParseFrames(const char* text) {
    if (!text || !*text) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // The whole text must be a number: "44100x", negative and overflowing values give nothing.
    if (errno != 0 || *end != '\0' || v < 0) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

}  // namespace

SongLoopRead ReadSongLoop(const std::filesystem::path& file) {
    SongLoopRead read;
    if (file.extension() != ".ogg") return read;
    VorbisFile vf;
    if (const int rc = vf.Open(file); rc != 0) {
        read.error = file.string() + ": not a readable Ogg Vorbis file (libvorbisfile error " + std::to_string(rc) + ")";
        read.unreadable = true;
        return read;
    }
    vorbis_comment* comments = ov_comment(vf.Get(), -1);
    const char* start = comments ? vorbis_comment_query(comments, "LOOPSTART", 0) : nullptr;
    if (!start) return read;
    const vorbis_info* info = ov_info(vf.Get(), -1);
    LoopPoint p;
    p.rate = info ? info->rate : 0;
    p.totalFrames = static_cast<std::int64_t>(ov_pcm_total(vf.Get(), -1));
    const std::optional<std::int64_t> frames = ParseFrames(start);
    if (!frames) {
        read.error = file.string() + ": LOOPSTART \"" + start + "\" is not a count of sample frames";
        return read;
    }
    // The start must be below the total, so at least one frame is left to repeat.
    if (p.rate <= 0 || p.totalFrames <= 0 || *frames >= p.totalFrames) {
        read.error = file.string() + ": LOOPSTART " + start + " is not inside the song's " +
                     std::to_string(p.totalFrames) + " frames";
        return read;
    }
    p.startFrame = *frames;
    p.endFrame = p.totalFrames;
    if (const char* length = vorbis_comment_query(comments, "LOOPLENGTH", 0)) {
        const std::optional<std::int64_t> n = ParseFrames(length);
        // Comparing with the frames left avoids a sum that could overflow. With 1000 frames and a
        // start of 400, a length of 600 fits and 601 does not.
        if (!n || *n == 0 || *n > p.totalFrames - p.startFrame) {
            read.error = file.string() + ": LOOPLENGTH \"" + length + "\" does not fit the song's " +
                         std::to_string(p.totalFrames) + " frames after LOOPSTART " + start;
            return read;
        }
        p.endFrame = p.startFrame + *n;
    }
    read.point = p;
    return read;
}

std::optional<LoopPoint> ReadLoopPoint(const std::filesystem::path& file, std::string& error) {
    SongLoopRead read = ReadSongLoop(file);
    error = std::move(read.error);
    return read.point;
}

}  // namespace engine
