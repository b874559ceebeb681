#pragma once

#include "Image.h"

#include <filesystem>
#include <string>

namespace artgen {

/// Writes `image` as an RGBA PNG at `path` (creating its folder). Returns false and
/// fills `error` with the path and the reason when it cannot.
bool SavePng(const Image& image, const std::filesystem::path& path, std::string& error);

/// Writes `text` to `path` (creating its folder), with the same error reporting.
bool SaveText(const std::string& text, const std::filesystem::path& path, std::string& error);

}  // namespace artgen
