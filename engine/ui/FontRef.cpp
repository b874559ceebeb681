/*
 * Checks font names while data is read, before a font is opened. A name passes the path rules
 * first; an asset font is then looked up under the asset roots if a library is at hand, while a
 * system font is accepted without a lookup.
 */
#include "engine/ui/FontRef.h"

#include <filesystem>

#include "engine/assets/AssetLibrary.h"

namespace engine {

bool FontRef::IsAssetFile() const { return std::filesystem::path(name).has_extension(); }

std::string FontRef::CheckName(const std::string& name) {
    std::filesystem::path p(name);
    if (p.is_absolute()) return "font \"" + name + "\" must be relative to the asset roots";
    // Whole path parts are compared, so "fonts/../x.ttf" is refused but "a..b.ttf" passes.
    for (const auto& part : p)
        if (part == "..") return "font \"" + name + "\" must not leave the asset folders";
    if (!p.has_extension() && name.find('/') != std::string::npos)
        return "font \"" + name + "\": a system font is a bare file name, an asset font needs its extension";
    return {};
}

std::string FieldCodec<FontRef>::Read(const Json& j, FontRef& out, FieldReader& r) {
    // Reset first and assigned only after the checks, so null or a failed read leaves the default
    // font.
    out = FontRef{};
    if (j.is_null()) return {};
    if (!j.is_string()) return detail::TypeError(name, j);
    FontRef font{j.get<std::string>()};
    if (std::string err = FontRef::CheckName(font.name); !err.empty()) return err;
    if (font.IsAssetFile())
        if (AssetLibrary* assets = r.Assets(); assets && !assets->Find(font.name))
            return "font file \"" + font.name + "\" not found under the asset roots";
    out = std::move(font);
    return {};
}

}  // namespace engine
