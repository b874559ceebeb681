#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

/// The sizes of the launcher icon a desktop installs (hicolor theme), pixels.
std::vector<int> IconSizes();

/// `icon` (square) at `size` pixels: a whole-factor enlargement stays nearest
/// neighbour, a reduction averages the covered area (alpha-weighted, so edges do not
/// darken); a 4x pixel-art icon reduced by 4 gives back its art pixels exactly.
Image IconAtSize(const Image& icon, int size);

/// Writes "icons/<size>x<size>/emberleap.png" under `root` for every size.
bool SaveIconSizes(const Image& icon, const std::filesystem::path& root, std::string& error);

}  // namespace artgen
