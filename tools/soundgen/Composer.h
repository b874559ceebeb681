#pragma once

#include "Synth.h"

#include <optional>
#include <string_view>

namespace soundgen {

/// Writes the looping chiptune for `name` (one of kMusic): a bassline, chord
/// arpeggios, a melody built from a seeded motif in the song's mode, and drums.
/// The loop is a whole number of bars rendered into a wrapping buffer, so it plays
/// on from its end into its start without a click. Empty for an unknown name.
std::optional<Mix> ComposeSong(std::string_view name);

}  // namespace soundgen
