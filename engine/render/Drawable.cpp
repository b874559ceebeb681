#include "engine/render/Drawable.h"

#include <limits>

#include "engine/render/Renderer.h"

namespace engine {

void Drawable::OnEnabled() {
    if (registeredWith_) return;
    // Joining afresh: drawn where it is, not from where it was when it was hidden.
    if (Renderer* r = Svc().renderer) {
        r->Register(*this);
        registeredWith_ = r;
    }
}

void Drawable::OnDisabled() {
    if (!registeredWith_) return;
    registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
}

float Drawable::DrawnReach(const glm::vec2&) const { return std::numeric_limits<float>::infinity(); }

void Drawable::CaptureDrawnState(const Renderer&, std::uint64_t) {}

DrawnPose Drawable::Placement(const Renderer& renderer) const { return renderer.PlacementOf(*this); }

}  // namespace engine
