#include "devtools/gallery/GalleryScroller.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace gallery {

void GalleryScroller::OnFrame() {
    engine::SpriteRenderer* sprite = Object().Get<engine::SpriteRenderer>();
    if (!sprite || !Svc().time) return;
    // Kept within one width: the picture repeats, and a small number stays exact.
    offset_ = std::fmod(offset_ + speed * Svc().time->DeltaTime(), 1.0f);
    sprite->SetTextureOffset(engine::Material::kMainTexture, {offset_, 0.0f});
}

}  // namespace gallery
