#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Keeps its scene object (the advert initialiser's) alive across scene loads; the
/// first keeper wins and any later one removes its own object.
class AdsKeeper : public engine::Behaviour {
public:
    /// The surviving keeper; only AdsKeeper sets it.
    static const engine::Ref<AdsKeeper>& instance() { return instance_; }

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;

private:
    static engine::Ref<AdsKeeper> instance_;
};

}  // namespace game
