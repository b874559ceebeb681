#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

/// What an advert card shows: a picture with a headline, a line under it and a tip,
/// a corner badge and a countdown. Sizes are reference-view pixels (1280x720).
struct AdCardContent {
    /// The picture, a sprite by "atlas/sprite"; one that is missing leaves a plain frame.
    std::string art;
    /// The picture's frame; the picture keeps its proportions inside it.
    glm::vec2 artSize{380.0f, 380.0f};
    /// The top-left badge; empty = "Advert" ("Advert (test)" in test mode).
    std::string badge;
    std::string headline;
    /// A line under the headline (empty: none).
    std::string detail;
    std::string tip;
    /// The top-right countdown; "{seconds}" becomes the whole seconds left.
    std::string countdown = "Reward in {seconds}";
    /// Without a Skip button the card always runs its full time.
    bool skippable = true;
};

}  // namespace engine
