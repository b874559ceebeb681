#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Parses JSON text keeping its nesting within a bound, for files a player may edit
/// by hand that a reader wants to keep the good parts of. A value nested deeper than
/// the bound is left out where it stands (its container keeps everything else), and
/// the top-level member that held it is named, so the reader can report it. However
/// deep the text goes, the parser's stack and the kept value stay bounded, and every
/// later copy or dump of the value is safe. Safe to use from any thread.
class BoundedJson {
public:
    struct Result {
        /// The document; discarded when the text is not JSON.
        nlohmann::json value;
        /// The parser's message (escaped for a log line) when the text is not JSON.
        std::string error;
        /// The top-level members (keys, or "[i]" for array elements) that lost values
        /// nested too deep, in order; "(the whole document)" when the root itself was.
        std::vector<std::string> cut;
        bool Ok() const { return error.empty(); }
    };

    /// Parses `text`, keeping containers up to `maxDepth` levels deep (the document's
    /// own array or object is level 1).
    static Result Parse(std::string_view text, int maxDepth);

    /// How many levels of arrays and objects `value` holds (0 for a plain value),
    /// counted no further than `limit` + 1, so a deep value costs no deep recursion.
    static int Depth(const nlohmann::json& value, int limit);
};

}  // namespace engine
