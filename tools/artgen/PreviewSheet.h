#pragma once

#include "Atlas.h"
#include "Image.h"

#include <vector>

namespace artgen {

/// A contact sheet for eyeballing the art: every sprite of the given atlases in name
/// order on a dark checkerboard, a band per atlas, enlarged `scale` times.
Image ContactSheet(const std::vector<const Atlas*>& atlases, int maxWidth, int scale);

}  // namespace artgen
