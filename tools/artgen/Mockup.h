#pragma once

#include "Atlas.h"
#include "Image.h"

#include <string>
#include <vector>

namespace artgen {

/// A made-up game screen for judging the art together: background layers, a small
/// autotiled terrain map ('#' ground, 'S' stone, '=' plank) and sprites placed on it.
class Mockup {
public:
    Mockup(int width, int height) : screen_(width, height) {}

    void Background(const Image& layer, int scrollX);
    /// Rows of the map from top to bottom; each character is one 32 px tile.
    void Terrain(const Atlas& tiles, const std::vector<std::string>& rows, int originY);
    /// A sprite with its pivot at (x, y) in screen pixels.
    void Sprite(const Atlas& atlas, const std::string& name, int x, int y, bool flip = false);
    void Overlay(const Image& image, int x, int y) { screen_.Draw(image, x, y); }

    const Image& Screen() const { return screen_; }

private:
    Image screen_;
};

}  // namespace artgen
