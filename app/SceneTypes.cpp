/*
 * Passes the caller's registry to the game and gallery registrars in turn, adding no types itself.
 */
#include "app/SceneTypes.h"

#include "devtools/gallery/GalleryTypes.h"
#include "game/GameTypes.h"

namespace app {

void RegisterSceneTypes(engine::TypeRegistry& registry) {
    game::RegisterGameTypes(registry);
    gallery::RegisterGalleryTypes(registry);
}

}  // namespace app
