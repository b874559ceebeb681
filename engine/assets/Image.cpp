/*
 * Owns an SDL surface for the object's lifetime, copying its size at construction; a null surface
 * leaves both sizes at 0.
 */
#include "engine/assets/Image.h"

#include <SDL.h>

namespace engine {

Image::Image(std::string name, std::filesystem::path path, SDL_Surface* surface)
    : name_(std::move(name)), path_(std::move(path)), surface_(surface) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Image::~Image() {
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
