/*
 * Converts layer masks between JSON and LayerMask. Read picks a form by JSON type, with ReadBits
 * taking numbers and ReadNames taking one name or a list; an object may carry both. Write chooses
 * the shortest form that keeps the bits and names, and Read accepts each of them.
 */
#include "engine/physics/LayerMask.h"

#include <climits>

namespace engine {

namespace {

std::string ReadBits(const Json& j, std::uint32_t& out) {
    // Signed values come from masks written as -1 ("every layer"); both forms are
    // the same 32 bits.
    if (j.is_number_unsigned()) {
        std::uint64_t v = j.get<std::uint64_t>();
        if (v > kAllLayers) return "layer mask " + j.dump() + " has bits above layer 31";
        out = static_cast<std::uint32_t>(v);
        return {};
    }
    std::int64_t v = j.get<std::int64_t>();
    if (v < INT32_MIN) return "layer mask " + j.dump() + " is out of range";
    // Going through 32 signed bits keeps the pattern: -1 becomes 0xFFFFFFFF, and the lowest value
    // accepted selects layer 31 alone.
    out = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return {};
}

std::string ReadNames(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out = {j.get<std::string>()};
        return {};
    }
    if (!j.is_array()) return detail::TypeError("layer name or list of layer names", j);
    out.clear();
    for (const Json& e : j) {
        if (!e.is_string()) return detail::TypeError("layer name", e);
        out.push_back(e.get<std::string>());
    }
    return {};
}

}  // namespace

std::string FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, FieldReader&) {
    // Filled on the side and moved to `out` at the end, so a failed read leaves `out` as it was.
    LayerMask m;
    if (j.is_number_integer()) {
        if (std::string err = ReadBits(j, m.bits); !err.empty()) return err;
    } else if (j.is_string() || j.is_array()) {
        if (std::string err = ReadNames(j, m.names); !err.empty()) return err;
    } else if (j.is_object()) {
        // Both keys are optional, and an empty object gives an empty mask.
        for (const auto& [key, value] : j.items()) {
            if (key == "bits" && value.is_number_integer()) {
                if (std::string err = ReadBits(value, m.bits); !err.empty()) return err;
            } else if (key == "names") {
                if (std::string err = ReadNames(value, m.names); !err.empty()) return err;
            } else {
                return "layer mask: unexpected key \"" + key + "\" (bits, names)";
            }
        }
    } else {
        return detail::TypeError(name, j);
    }
    out = std::move(m);
    return {};
}

Json FieldCodec<LayerMask>::Write(const LayerMask& m) {
    // A mask without names is a plain number, 0 included.
    if (m.names.empty()) return m.bits;
    Json names = Json::array();
    for (const auto& n : m.names) names.push_back(n);
    // Names alone are written as a list, even a single one; the object form is needed only when
    // bits are set as well.
    if (m.bits == 0) return names;
    return Json{{"bits", m.bits}, {"names", names}};
}

}  // namespace engine
