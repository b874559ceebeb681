#pragma once

#include <string>

namespace engine {

/// The calls that led to this one, innermost first, for error reports: one line a
/// frame, "  #N function+0xOFFSET", with C++ names demangled and the source file and
/// line where the build has debug information. `skip` leaves out that many innermost
/// callers; at most `maxFrames` lines. The first call reads the program's symbols:
/// for errors, not for every frame.
std::string CurrentStackTrace(int skip = 0, int maxFrames = 24);

}  // namespace engine
