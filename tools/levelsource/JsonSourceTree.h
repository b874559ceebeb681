#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace levelsource {

/// A JSON value together with where it stands in its source text, so a tool can
/// change single values of a hand-written data file and leave every other byte
/// (layout, order, spacing) exactly as it was.
struct JsonSourceNode {
    enum class Kind { Object, Array, String, Number, Bool, Null };
    Kind kind = Kind::Null;
    /// Byte range [begin, end) of the value in the source text.
    std::size_t begin = 0;
    std::size_t end = 0;
    /// The decoded text of a string; the source text of other scalars.
    std::string text;
    /// The member name under which this value stands in its object (decoded).
    std::string key;
    /// Object members in source order, each with its `key`.
    std::vector<JsonSourceNode> members;
    /// Array elements in source order.
    std::vector<JsonSourceNode> items;

    bool IsObject() const { return kind == Kind::Object; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsString() const { return kind == Kind::String; }
    /// The last member of that key (as JSON readers keep it), or null.
    const JsonSourceNode* Find(std::string_view name) const;
};

/// Parses JSON text (RFC 8259) into nodes with their source positions.
class JsonSourceTree {
public:
    /// The root value, or null with the reason ("line L, column C: ...") in `error`.
    static std::unique_ptr<JsonSourceNode> Parse(std::string_view text, std::string& error);
    /// `value` as a JSON string literal (quotes and escapes).
    static std::string Quote(std::string_view value);
};

}  // namespace levelsource
