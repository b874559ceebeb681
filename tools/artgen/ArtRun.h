#pragma once

#include <filesystem>

namespace artgen {

/// Paints and writes every atlas, background, preview and the manifest under
/// `root`. Prints the reason and returns false on the first file it cannot write.
bool RunAll(const std::filesystem::path& root);

}  // namespace artgen
