/*
 * Writes finished pictures and text to disk, making the target folder first. Both writers stop at
 * the first step that fails, describe it in the caller's error string and return false; on success
 * that string is left as it was.
 */
#include "PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <vector>

namespace artgen {

namespace {

bool MakeParent(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = path.parent_path().string() + ": cannot create folder: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool SavePng(const Image& image, const std::filesystem::path& path, std::string& error) {
    if (!MakeParent(path, error)) {
        return false;
    }
    if (image.Width() == 0 || image.Height() == 0) {
        error = path.string() + ": refusing to write an empty picture";
        return false;
    }
    // The surface borrows this memory instead of copying it, so the vector must live until
    // SDL_FreeSurface.
    std::vector<Rgba> pixels = image.Pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.Width(), image.Height(), 32,
                                                              image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = path.string() + ": cannot make a surface: " + SDL_GetError();
        return false;
    }
    // The result is kept so that the surface is freed on success and failure alike.
    const int rc = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = path.string() + ": cannot write PNG: " + IMG_GetError();
        return false;
    }
    return true;
}

bool SaveText(const std::string& text, const std::filesystem::path& path, std::string& error) {
    if (!MakeParent(path, error)) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
    // the test below.
    out.close();
    if (!out) {
        error = path.string() + ": cannot write file";
        return false;
    }
    return true;
}

}  // namespace artgen
