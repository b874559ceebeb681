/*
 * Binds the names that scene data uses to the C++ classes of the board and clip card behaviours.
 */
#include "devtools/gallery/GalleryTypes.h"

#include "devtools/gallery/GalleryBoard.h"
#include "devtools/gallery/GalleryClipCard.h"
#include "engine/core/TypeRegistry.h"

namespace gallery {

void RegisterGalleryTypes(engine::TypeRegistry& registry) {
    registry.Register<GalleryBoard>("GalleryBoard");
    registry.Register<GalleryClipCard>("GalleryClipCard");
}

}  // namespace gallery
