#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace artgen {

/// Writes indented JSON text by hand, in the order the calls come, so the files the
/// generators write are identical from run to run and readable in a diff.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The next value's key inside an object.
    void Key(std::string_view key);
    void String(std::string_view value);
    void Number(double value);
    void Int(long long value);
    void Bool(bool value);
    /// An array of numbers on one line, as rectangles and pivots read best.
    void InlineNumbers(const std::vector<double>& values);
    void InlineStrings(const std::vector<std::string>& values);

    const std::string& Text() const { return out_; }

private:
    struct Level {
        bool array;
        bool empty;
    };
    void BeforeValue();
    void Newline();
    static std::string Quote(std::string_view s);
    static std::string FormatNumber(double v);

    std::string out_;
    std::vector<Level> stack_;
    bool afterKey_ = false;
};

}  // namespace artgen
