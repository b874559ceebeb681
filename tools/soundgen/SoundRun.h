#pragma once

#include <filesystem>

namespace soundgen {

/// Writes every effect to audio/sfx/<name>.wav and every song to
/// audio/music/<name>.ogg under `root`, printing each file's length and peak and
/// where each song's loop starts.
/// Returns false, after printing the path and reason, on the first failure.
bool RunAll(const std::filesystem::path& root);

}  // namespace soundgen
