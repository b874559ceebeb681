/*
 * Holds the first keeper in a static reference; an OnCreated that finds it set destroys its own
 * object.
 */
#include "game/ads/AdsKeeper.h"

#include "engine/core/Scene.h"

namespace game {

engine::Ref<AdsKeeper> AdsKeeper::instance_;

void AdsKeeper::Describe(engine::TypeBuilder&) {}

void AdsKeeper::OnCreated() {
    if (instance_) {
        GetScene().Destroy(Object());
        return;
    }
    instance_.Reset(this);
    GetScene().MarkPersistent(Object());
}

}  // namespace game
