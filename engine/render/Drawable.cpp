/*
 * Ties a drawable's live period to one renderer, remembering which one took it so that it leaves
 * that same one.
 */
#include "engine/render/Drawable.h"

#include "engine/render/Renderer.h"

namespace engine {

void Drawable::OnEnabled() {
    if (registeredWith_) return;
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

}  // namespace engine
