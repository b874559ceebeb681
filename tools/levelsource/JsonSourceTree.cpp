/*
 * A recursive-descent JSON reader that builds a node tree in one pass and notes the byte range of
 * each value as it goes. Parse gives an empty root to a Parser; Document calls Value, which picks
 * a reader by the first character and recurses through Object and Array. The readers share one
 * cursor and on success leave it just past what they consumed. A false result climbs straight back
 * to Parse, which reports the first recorded failure as a line and column. Quote goes the other
 * way and turns plain text into a literal that can be written into a source.
 */
#include "tools/levelsource/JsonSourceTree.h"

#include <cstdint>

namespace levelsource {

namespace {

// Deeper documents are refused, like the scene loader refuses them.
constexpr int kMaxDepth = 200;

// Good for one document: the cursor and the error are not reset. It only views the text, which
// must stay alive while the parser is used.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool Document(JsonSourceNode& root) {
        // Editors may leave a UTF-8 byte order mark; positions still count it.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        SkipSpace();
        if (!Value(root, 0)) return false;
        SkipSpace();
        if (pos_ != text_.size()) return Fail("unexpected text after the document");
        return true;
    }

    std::string Error() const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < failAt_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + error_;
    }

private:
    // Keeps only the first reason and the cursor position at that moment. It returns false so that
    // a reader can fail and leave in one statement.
    bool Fail(const std::string& why) {
        if (error_.empty()) {
            error_ = why;
            failAt_ = pos_;
        }
        return false;
    }

    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Compares just the word's own length, so "trueish" passes here and is refused by the caller,
    // which then finds "ish" where a comma, a bracket or the end is due. A text that ends too
    // early compares unequal.
    bool Literal(std::string_view word, JsonSourceNode::Kind kind, JsonSourceNode& out) {
        if (text_.substr(pos_, word.size()) != word) return Fail("invalid literal");
        out.kind = kind;
        out.begin = pos_;
        pos_ += word.size();
        out.end = pos_;
        out.text = std::string(word);
        return true;
    }

    // Needs the cursor on the value's first character and a fresh node, since the container
    // readers append to it. The depth is the number of containers around the value, 0 for the
    // root; the limit bounds the recursion and with it the call stack.
    bool Value(JsonSourceNode& out, int depth) {
        if (depth > kMaxDepth) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (pos_ >= text_.size()) return Fail("unexpected end of text");
        switch (text_[pos_]) {
            case '{': return Object(out, depth);
            case '[': return Array(out, depth);
            case '"':
                out.kind = JsonSourceNode::Kind::String;
                // The range includes both quotes while the node's text is decoded without them, so
                // a replacement for the range must bring its own quotes.
                out.begin = pos_;
                if (!String(out.text)) return false;
                out.end = pos_;
                return true;
            case 't': return Literal("true", JsonSourceNode::Kind::Bool, out);
            case 'f': return Literal("false", JsonSourceNode::Kind::Bool, out);
            case 'n': return Literal("null", JsonSourceNode::Kind::Null, out);
            default: return Number(out);
        }
    }

    // The empty object is handled before the loop because the loop demands a name after each
    // comma; that is how a trailing comma is refused. Repeated names are all kept, in source
    // order.
    bool Object(JsonSourceNode& out, int depth) {
        out.kind = JsonSourceNode::Kind::Object;
        out.begin = pos_++;
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            out.end = ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a member name");
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("expected ':'");
            ++pos_;
            SkipSpace();
            // The member is added first and filled in place. The reference stays valid during the
            // recursion, which grows only the new node's own lists.
            out.members.emplace_back();
            out.members.back().key = std::move(key);
            if (!Value(out.members.back(), depth + 1)) return false;
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                out.end = ++pos_;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    // Works like Object. In "[1,]" the comma leads back to Value, which meets the bracket, passes
    // it to Number and fails with "invalid value".
    bool Array(JsonSourceNode& out, int depth) {
        out.kind = JsonSourceNode::Kind::Array;
        out.begin = pos_++;
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            out.end = ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            out.items.emplace_back();
            if (!Value(out.items.back(), depth + 1)) return false;
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                out.end = ++pos_;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    // Also the fallback for a character that starts no other value, hence the general "invalid
    // value". The source spelling is kept and not converted, so no precision or range is lost. A
    // leading zero ends the integer part: "01" stops after the 0 and the caller refuses the 1.
    bool Number(JsonSourceNode& out) {
        const std::size_t start = pos_;
        // Takes a run of digits and tells whether there was at least one, so "1." and "1e" fail.
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '0')
            ++pos_;
        else if (!digits())
            return Fail("invalid value");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) return Fail("invalid number");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return Fail("invalid number");
        }
        out.kind = JsonSourceNode::Kind::Number;
        out.begin = start;
        out.end = pos_;
        out.text = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    // Reads exactly four hex digits, the highest first, shifting by 4 bits for each: "0041" gives
    // 0x41. The length check up front lets the loop index without further bounds checks.
    bool Hex4(std::uint32_t& out) {
        if (pos_ + 4 > text_.size()) return Fail("truncated \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Fail("invalid \\u escape");
        }
        return true;
    }

    // Splits the code point into groups of 6 bits behind a lead byte that tells the length. U+00E9
    // gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    static void AppendUtf8(std::string& s, std::uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Needs the cursor on the opening quote and leaves it after the closing one. Member names and
    // string values are both decoded here.
    bool String(std::string& out) {
        ++pos_;  // the opening quote
        out.clear();
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            if (++pos_ >= text_.size()) break;
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (text_.substr(pos_, 2) != "\\u") return Fail("lone surrogate in \\u escape");
                        pos_ += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate in \\u escape");
                        // Each half of the pair carries 10 bits. D83D and DE00 give 0x10000 +
                        // (0x3D << 10) + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail("lone surrogate in \\u escape");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: return Fail("invalid escape");
            }
        }
        return Fail("unterminated string");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t failAt_ = 0;
};

}  // namespace

// Searches from the back so that the last of several equal names wins. The pointer leads into this
// node's members and is valid as long as they are. A node without members gives null.
const JsonSourceNode* JsonSourceNode::Find(std::string_view name) const {
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->key == name) return &*it;
    return nullptr;
}

// A failed parse drops the partly filled tree. The nodes own their strings, but their offsets fit
// only the text that was parsed; after an edit that changes its length, later offsets no longer
// match.
std::unique_ptr<JsonSourceNode> JsonSourceTree::Parse(std::string_view text, std::string& error) {
    auto root = std::make_unique<JsonSourceNode>();
    Parser parser(text);
    if (!parser.Document(*root)) {
        error = parser.Error();
        return nullptr;
    }
    error.clear();
    return root;
}

std::string JsonSourceTree::Quote(std::string_view value) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char c : value) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace levelsource
