/*
 * Copies the two configured values to the Drawable on the same object and does nothing when there
 * is none; later changes to the fields are not passed on.
 */
#include "game/level/ChangeSortingLayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"

namespace game {

void ChangeSortingLayer::Describe(engine::TypeBuilder& t) {
    t.Field("sortingLayer", &ChangeSortingLayer::sortingLayer);
    t.Field("sortingOrder", &ChangeSortingLayer::sortingOrder);
}

void ChangeSortingLayer::OnFirstFrame() {
    engine::Drawable* drawing = Object().Get<engine::Drawable>();
    if (!drawing) return;
    drawing->SetSortingLayer(sortingLayer);
    drawing->SetOrderInLayer(sortingOrder);
}

}  // namespace game
