/*
 * Builds JSON text in one string, using a stack of open objects and arrays to place commas and
 * indents. Values and keys first call BeforeValue, which writes the separator, and each Begin
 * needs its matching End. The caller keeps the structure valid, with a Key before each value in an
 * object; nothing here checks it.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace artgen {

void JsonWriter::Newline() {
    out_ += '\n';
    out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    // Key already wrote the separator, so its value only clears the flag and stays on the same
    // line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!stack_.empty()) {
        if (!stack_.back().empty) {
            out_ += ',';
        }
        stack_.back().empty = false;
        Newline();
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    stack_.push_back({false, true});
}

void JsonWriter::EndObject() {
    // The level is popped before Newline so the closing brace lines up with the line that opened
    // it; an empty object stays `{}`. A level must be open, since back() on an empty stack is
    // undefined.
    const bool empty = stack_.back().empty;
    stack_.pop_back();
    if (!empty) {
        Newline();
    }
    out_ += '}';
    if (stack_.empty()) {
        out_ += '\n';
    }
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    stack_.push_back({true, true});
}

void JsonWriter::EndArray() {
    const bool empty = stack_.back().empty;
    stack_.pop_back();
    if (!empty) {
        Newline();
    }
    out_ += ']';
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += Quote(key);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    out_ += Quote(value);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    out_ += FormatNumber(value);
}

void JsonWriter::Int(long long value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

// No level is pushed, so the items stay on one line.
void JsonWriter::InlineNumbers(const std::vector<double>& values) {
    BeforeValue();
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        out_ += (i ? ", " : "") + FormatNumber(values[i]);
    }
    out_ += ']';
}

void JsonWriter::InlineStrings(const std::vector<std::string>& values) {
    BeforeValue();
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        out_ += (i ? ", " : "") + Quote(values[i]);
    }
    out_ += ']';
}

std::string JsonWriter::Quote(std::string_view s) {
    std::string q = "\"";
    for (char c : s) {
        switch (c) {
            case '"': q += "\\\""; break;
            case '\\': q += "\\\\"; break;
            case '\n': q += "\\n"; break;
            case '\t': q += "\\t"; break;
            default:
                // The cast keeps bytes from 0x80 up, as in UTF-8 text, from looking negative and
                // being escaped.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    q += buf;
                } else {
                    q += c;
                }
        }
    }
    return q + "\"";
}

std::string JsonWriter::FormatNumber(double v) {
    // Whole values print without a point, 3.0 as 3; 0.25 prints as 0.250000 and is trimmed to
    // 0.25.
    if (std::fabs(v - std::round(v)) < 1e-9) {
        return std::to_string(static_cast<long long>(std::llround(v)));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    return s;
}

}  // namespace artgen
