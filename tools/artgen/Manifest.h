#pragma once

#include "Atlas.h"
#include "BackgroundArt.h"

#include <string>
#include <vector>

namespace artgen {

/// The index of every generated asset, `manifest.json` at the top of the output
/// folder: the app icon; each atlas with its files, sprite and clip names; each
/// background with its size; each sound file. The gallery and the tests read it.
std::string ManifestJson(const std::vector<const Atlas*>& atlases, const std::vector<NamedImage>& backgrounds);

}  // namespace artgen
