#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// Writes 16-bit PCM at 44100 Hz: one channel when `right` is empty, else two.
/// Samples are in [-1, 1] and are clamped. Returns false with the path and reason
/// in `error` when the file cannot be written.
bool SaveWav(const std::filesystem::path& path, const std::vector<float>& left, const std::vector<float>& right,
             std::string& error);

}  // namespace soundgen
