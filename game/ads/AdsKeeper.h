#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Keeps its scene object (the advert initialiser's) alive across scene loads; the
/// first keeper wins and any later one removes its own object.
class AdsKeeper : public engine::Behaviour {
public:
    /// The surviving keeper of `world`; only AdsKeeper sets it.
    static const engine::Ref<AdsKeeper>& instance(engine::Services& world) {
        return world.instances.Of<AdsKeeper>();
    }

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
};

}  // namespace game
