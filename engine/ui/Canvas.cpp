/*
 * Fits the canvas over the camera's view and converts points between world units and view pixels.
 * Place stores the scale, origin and view size that both conversions share, so they answer for the
 * most recent layout.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Describe(TypeBuilder& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);
}

void Canvas::OnEnabled() {
    if (UiSystem* ui = Svc().ui) ui->Register(*this);
}

void Canvas::OnDisabled() {
    if (UiSystem* ui = Svc().ui) ui->Unregister(*this);
}

void Canvas::Place(const glm::vec2& viewSize, const glm::vec2& viewCentre, float pixelsPerUnit) {
    viewSize_ = viewSize;
    // A reference side of 0 or less takes the view's own size, making that ratio 1.
    const glm::vec2 ref{referenceResolution.x > 0.0f ? referenceResolution.x : viewSize.x,
                        referenceResolution.y > 0.0f ? referenceResolution.y : viewSize.y};
    const float match = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
    const float logW = std::log2(viewSize.x / ref.x);
    const float logH = std::log2(viewSize.y / ref.y);
    // Blending logarithms gives the geometric mean: ratios 2 and 1 have logs 1 and 0, so a match
    // of 0.5 gives 2^0.5, about 1.41.
    scale_ = std::exp2(logW + (logH - logW) * match);
    size_ = viewSize / scale_;
    worldPerPixel_ = scale_ / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 64.0f);
    origin_ = {viewCentre.x, viewCentre.y, 0.0f};

    Transform& t = GetTransform();
    glm::vec3 parentScale{1.0f};
    if (Transform* p = t.Parent()) parentScale = p->LossyScale();
    // Cancels the parent's scale: under a parent scaled by 2, a local scale of 0.5 leaves the
    // canvas at 1.
    const glm::vec3 localScale{1.0f / parentScale.x, 1.0f / parentScale.y, 1.0f / parentScale.z};
    if (t.Position() != origin_) t.SetPosition(origin_);
    if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
    if (t.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The y term is subtracted because world y grows upwards and view y downwards.
glm::vec2 Canvas::WorldToView(const glm::vec3& world) const {
    const glm::vec2 p = glm::vec2(world.x - origin_.x, world.y - origin_.y) / worldPerPixel_;
    return {viewSize_.x * 0.5f + p.x * scale_, viewSize_.y * 0.5f - p.y * scale_};
}

glm::vec3 Canvas::ViewToWorld(const glm::vec2& view) const {
    const glm::vec2 p{(view.x - viewSize_.x * 0.5f) / scale_, (viewSize_.y * 0.5f - view.y) / scale_};
    return {origin_.x + p.x * worldPerPixel_, origin_.y + p.y * worldPerPixel_, 0.0f};
}

}  // namespace engine
