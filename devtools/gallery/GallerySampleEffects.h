#pragma once

#include <set>
#include <string>
#include <vector>

#include "devtools/gallery/GalleryEffect.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {
class AssetLibrary;
class Scene;
}  // namespace engine

namespace gallery {

/// Effects built in code from the particles atlas for the particle sprites that no
/// prefab uses yet (confetti, sparks, a coin's burst, dust, embers, smoke, healing, a
/// blast, leaves, drips), so each can be judged in motion, and the dash after-image
/// from the game's own trail prefab. Samples whose sprites are missing are left out.
class GallerySampleEffects {
public:
    /// `used`: particle sprites ("particles/x") the prefabs already show; a sample
    /// whose every sprite is among them is left out. `trail` may be null: the
    /// after-image is then left out.
    static std::vector<GalleryEffect> Make(engine::Scene& scene, engine::AssetLibrary& assets,
                                           const std::set<std::string>& used, engine::Prefab trail);
};

}  // namespace gallery
