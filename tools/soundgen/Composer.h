#pragma once

#include "Synth.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace soundgen {

/// Where one part of a song begins.
struct TrackSection {
    const char* name;        ///< "intro", "A", "B" or "bridge"
    std::size_t firstFrame;  ///< from the song's start
};

/// A song as it ships: an intro heard once, then the frames from `loopStart` to the
/// end repeat for as long as the song plays.
struct Track {
    std::vector<float> left;
    std::vector<float> right;
    std::size_t loopStart = 0;  ///< first frame of the repeating part
    std::vector<TrackSection> sections;

    std::size_t Frames() const { return left.size(); }
    double Seconds() const;
    double LoopStartSeconds() const;
};

/// Writes the chiptune for `name` (one of kMusic) in sections: an intro, then A, B
/// and a bridge in a neighbouring key that repeat. Each section has its own melody,
/// bass, harmony and drum pattern over a bassline, chord arpeggios or pads and a
/// melody built from seeded motifs in the song's mode. The repeating part is rendered
/// into a wrapping buffer, so notes ringing past its end sound at its start, and the
/// intro ends on the same turnaround bar as the bridge: either way into the loop
/// start is the same join. Empty for an unknown name.
std::optional<Track> ComposeSong(std::string_view name);

}  // namespace soundgen
