#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gallery {

/// One page of the gallery: its title, the camera zoom it is laid out for, the
/// object tree that shows it (inactive while another page is up) and the names of
/// the art it shows, so a review can tell that nothing is missing.
struct GalleryPage {
    std::string title;
    std::string subtitle;
    /// View pixels per art pixel through the camera (2 = the game's own scale).
    float zoom = 1.0f;
    engine::Ref<engine::GameObject> root;
    /// "atlas/sprite" of every sprite shown.
    std::vector<std::string> sprites;
    /// "atlas/clip" of every clip playing.
    std::vector<std::string> clips;
    /// Names of the effects replaying ("DustPuff", "confetti").
    std::vector<std::string> effects;
    /// Paths of the background pictures shown.
    std::vector<std::string> images;
};

}  // namespace gallery
