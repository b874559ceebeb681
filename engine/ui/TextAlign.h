#pragma once

#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// Where a label's lines sit across its rect.
enum class HorizontalAlign { Left, Center, Right };
/// Where a label's block of lines sits down its rect.
enum class VerticalAlign { Top, Middle, Bottom };

/// Reads "left", "center" (or "centre") and "right".
template <>
struct FieldCodec<HorizontalAlign> {
    static constexpr const char* name = "\"left\", \"center\" or \"right\"";
    static std::string Read(const Json& j, HorizontalAlign& out, FieldReader&);
    static Json Write(const HorizontalAlign& a);
};
/// Reads "top", "middle" and "bottom".
template <>
struct FieldCodec<VerticalAlign> {
    static constexpr const char* name = "\"top\", \"middle\" or \"bottom\"";
    static std::string Read(const Json& j, VerticalAlign& out, FieldReader&);
    static Json Write(const VerticalAlign& a);
};

}  // namespace engine
