/*
 * Hands the whole removal to the scene at creation; nothing here runs per frame.
 */
#include "game/level/DestroyAfter.h"

#include "engine/core/Scene.h"

namespace game {

void DestroyAfter::Describe(engine::TypeBuilder& t) { t.Field("destryTime", &DestroyAfter::destryTime); }

void DestroyAfter::OnCreated() { GetScene().Destroy(Object(), destryTime); }

}  // namespace game
