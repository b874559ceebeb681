#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A file of SDL game-controller mappings (gamecontrollerdb.txt, one mapping a line:
/// "GUID,name,a:b0,...,platform:Linux,"), split into the lines for this platform
/// before SDL sees any of it, so the file is read by the engine's own bounded and
/// checked reads rather than by SDL's. Blank lines and "#" comments are skipped, as
/// SDL skips lines for other platforms and lines that name none.
class PadMappingFile {
public:
    /// Largest file read, bytes (the community file is about 600 KB).
    static constexpr std::size_t kMaxBytes = 4u << 20;
    /// Longer lines are no mapping and are skipped.
    static constexpr std::size_t kMaxLineBytes = 4096;

    struct Lines {
        /// The mapping lines for the platform, in file order, without line ends.
        std::vector<std::string> mappings;
        /// Lines that were too long to be a mapping.
        std::size_t tooLong = 0;
    };

    /// The mapping lines of `text` for `platform` (as SDL_GetPlatform names it; the
    /// comparison ignores case).
    static Lines Split(std::string_view text, std::string_view platform);
};

}  // namespace engine
