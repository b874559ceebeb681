/*
 * On creation either claims the world's single keeper slot and marks its object persistent, or
 * destroys that object because the slot is taken.
 */
#include "game/ads/AdsKeeper.h"

#include "engine/core/Scene.h"

namespace game {

void AdsKeeper::Describe(engine::TypeBuilder&) {}

void AdsKeeper::OnCreated() {
    engine::Ref<AdsKeeper>& first = Svc().instances.Of<AdsKeeper>();
    if (first) {
        GetScene().Destroy(Object());
        return;
    }
    first.Reset(this);
    GetScene().MarkPersistent(Object());
}

}  // namespace game
