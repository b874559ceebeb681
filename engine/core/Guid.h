#pragma once

#include <string>
#include <string_view>

namespace engine {

class Random;

/// A new random (version 4) GUID in its 36-character text form, lower-case hex in
/// groups of 8-4-4-4-12: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" with y one of 8, 9, a, b.
/// Used as the identifiers of coins, which are also their settings keys.
std::string NewGuid(Random& random);

/// True when `text` has the GUID text form NewGuid writes: 36 characters, lower-case
/// hexadecimal digits in groups of 8-4-4-4-12 separated by hyphens. Any version and
/// variant is accepted, since level data may hold identifiers made elsewhere.
bool IsGuidText(std::string_view text);

}  // namespace engine
