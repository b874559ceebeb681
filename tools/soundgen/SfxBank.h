#pragma once

#include <string_view>
#include <vector>

namespace soundgen {

/// Synthesises the effect named `name` (one of kEffects) as mono samples in
/// [-1, 1], peaking just under full scale. Returns an empty vector for an unknown
/// name.
std::vector<float> MakeEffect(std::string_view name);

}  // namespace soundgen
