#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// Index of the layer that queries skip unless a mask names it ("Ignore Raycast").
inline constexpr int kIgnoreQueriesLayer = 2;
/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// What ray casts and overlap queries look at when no mask is given: every layer
/// but layer 2.
inline constexpr std::uint32_t kDefaultQueryMask = kAllLayers & ~(1u << kIgnoreQueriesLayer);

/// A set of physics layers for queries: bit i selects layer i. Level data may give
/// layer names instead of bits; those are looked up in the world's layer table
/// (Layers::Bits) each time the mask is used, so a renamed table needs no reload.
struct LayerMask {
    std::uint32_t bits = 0;
    /// Layer names added to `bits` when the mask is used; unknown names select nothing.
    std::vector<std::string> names;

    LayerMask() = default;
    /// A plain bit set (implicit, so a number can be passed wherever a mask is asked).
    LayerMask(std::uint32_t bitSet) : bits(bitSet) {}
    static LayerMask Named(std::vector<std::string> layerNames) {
        LayerMask m;
        m.names = std::move(layerNames);
        return m;
    }
    bool operator==(const LayerMask&) const = default;
};

/// Level data writes a mask as a number (the bit set; -1 is every layer), one layer
/// name, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static constexpr const char* name = "layer mask (bit set number, layer name or list of layer names)";
    static std::string Read(const Json& j, LayerMask& out, FieldReader&);
    static Json Write(const LayerMask& m);
};

}  // namespace engine
