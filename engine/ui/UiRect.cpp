#include "engine/ui/UiRect.h"

#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::Describe(TypeBuilder& t) {
    t.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeDelta", &UiRect::sizeDelta);
}

void UiRect::OnCreated() {
    // An element made outside any canvas (a pooled image spawned at the top level),
    // or spawned at a given place, is placed by its transform: the anchored position
    // of its data means nothing there.
    const glm::vec3 local = GetTransform().LocalPosition();
    adoptFirst_ = Object().GetInParent<Canvas>() == nullptr || local.x != 0.0f || local.y != 0.0f;
}

void UiRect::SetAnchoredPosition(const glm::vec2& position) {
    anchoredPosition = position;
    if (!laidOut_) return;
    const glm::vec2 local = (anchorRef_ + anchoredPosition) * unitsPerPixel_;
    const glm::vec3 current = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, current.z});
    lastWritten_ = local;
}

void UiRect::Layout(const UiBox& parent, float unitsPerPixel) {
    unitsPerPixel_ = unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f;
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 aMin = parent.min + anchorMin * parentSize;
    const glm::vec2 aMax = parent.min + anchorMax * parentSize;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    anchorRef_ = aMin + (aMax - aMin) * pivot;
    localBox_ = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};

    Transform& t = GetTransform();
    const glm::vec3 current = t.LocalPosition();
    const glm::vec2 currentXY{current.x, current.y};
    // Someone moved the transform since the last layout: the rect follows it.
    const bool moved = laidOut_ ? currentXY != lastWritten_ : adoptFirst_;
    laidOut_ = true;
    if (moved) {
        anchoredPosition = currentXY / unitsPerPixel_ - anchorRef_;
        lastWritten_ = currentXY;
        return;
    }
    const glm::vec2 local = (anchorRef_ + anchoredPosition) * unitsPerPixel_;
    if (local != currentXY) t.SetLocalPosition({local.x, local.y, current.z});
    lastWritten_ = local;
}

}  // namespace engine
