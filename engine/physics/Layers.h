#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/physics/LayerMask.h"

namespace engine {

/// The world's table of 32 named physics layers and the collision matrix (which
/// pairs of layers touch). A fixture on layer L has category bit 1 << L and the
/// matrix row of L as its mask. Layer 2 ("Ignore Raycast") is the one default
/// queries skip. Every other layer's name is the project's (Configure).
/// Changing the matrix takes effect at the next physics step.
class Layers {
public:
    static constexpr int kCount = 32;
    /// Layer 0, where an object stands unless its data says otherwise.
    static constexpr std::string_view kDefaultLayerName = "Default";
    /// Layer kIgnoreQueriesLayer, which queries skip unless a mask names it.
    static constexpr std::string_view kIgnoreQueriesLayerName = "Ignore Raycast";

    /// The engine's table: 0 "Default" and 2 "Ignore Raycast", the other layers
    /// unnamed; every pair of layers collides.
    Layers();

    /// Layer number of a name, or -1 if no layer has that name.
    int NameToLayer(std::string_view name) const;
    /// Name of a layer ("" for unnamed layers and numbers outside 0..31).
    const std::string& LayerName(int layer) const;
    /// Names a layer (empty = unnamed). Returns false for numbers outside 0..31.
    bool SetLayerName(int layer, std::string name);

    /// The mask of the named layers; unknown names are skipped.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    /// The bits a mask selects: its bits plus the layers its names name.
    std::uint32_t Bits(const LayerMask& mask) const;

    /// Whether fixtures on layers `a` and `b` touch (symmetric). Out-of-range layers
    /// are ignored.
    void SetCollides(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    /// The layers that layer `layer` touches, as a bit set (a fixture's mask bits).
    std::uint32_t CollisionMask(int layer) const;

    /// Reads the layer part of the project settings:
    ///   {"layers": {"8": "Ledges", ...}, "ignore": [["Ledges", "Ignore Raycast"], ...]}
    /// "layers" renames the listed layers (others keep their names); "ignore", when
    /// present, is the complete list of layer pairs that do not touch (the matrix is
    /// reset to all-touch first). Other keys are left to other readers. On an error
    /// nothing changes and the reason is returned; "" on success.
    std::string Configure(const nlohmann::json& project);

    /// Changes with every change of the matrix, so physics knows to refilter.
    std::uint64_t Revision() const { return revision_; }

private:
    static bool Valid(int layer) { return layer >= 0 && layer < kCount; }

    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_{};
    std::uint64_t revision_ = 1;
};

}  // namespace engine
