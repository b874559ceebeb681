#pragma once

#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// A font as the data names it: "" is the default (DejaVu Sans), a bare name is a
/// system font file ("DejaVuSans-Bold" = DejaVuSans-Bold.ttf in the system font
/// folders), a name with an extension is a file under the asset roots
/// ("fonts/title.ttf").
struct FontRef {
    std::string name;
    bool operator==(const FontRef&) const = default;
    bool IsAssetFile() const;
    /// Why a name cannot be a font name ("" when it can).
    static std::string CheckName(const std::string& name);
};

template <>
struct FieldCodec<FontRef> {
    static constexpr const char* name = "font name (\"DejaVuSans-Bold\" or \"fonts/x.ttf\")";
    static std::string Read(const Json& j, FontRef& out, FieldReader& r);
    static Json Write(const FontRef& f) { return f.name; }
};

}  // namespace engine
