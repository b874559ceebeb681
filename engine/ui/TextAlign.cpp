/*
 * Converts the two alignment enums to and from their words in the data. Reading accepts exact
 * lower-case words and answers anything else with a type error, leaving the target unchanged.
 */
#include "engine/ui/TextAlign.h"

namespace engine {

std::string FieldCodec<HorizontalAlign>::Read(const Json& j, HorizontalAlign& out, FieldReader&) {
    // A value that is not a string becomes "", which matches no word and so ends in the error.
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "left") out = HorizontalAlign::Left;
    else if (s == "center" || s == "centre") out = HorizontalAlign::Center;
    else if (s == "right") out = HorizontalAlign::Right;
    else return detail::TypeError(name, j);
    return {};
}

Json FieldCodec<HorizontalAlign>::Write(const HorizontalAlign& a) {
    // Data read as "centre" is written back as "center".
    return a == HorizontalAlign::Left ? "left" : a == HorizontalAlign::Center ? "center" : "right";
}

std::string FieldCodec<VerticalAlign>::Read(const Json& j, VerticalAlign& out, FieldReader&) {
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "top") out = VerticalAlign::Top;
    else if (s == "middle") out = VerticalAlign::Middle;
    else if (s == "bottom") out = VerticalAlign::Bottom;
    else return detail::TypeError(name, j);
    return {};
}

Json FieldCodec<VerticalAlign>::Write(const VerticalAlign& a) {
    return a == VerticalAlign::Top ? "top" : a == VerticalAlign::Middle ? "middle" : "bottom";
}

}  // namespace engine
