/*
 * Reads and writes whole files as raw bytes for the persistence tests. Stream failures become
 * std::runtime_error, so a broken setup shows up as such and is not mistaken for bad save data.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "tests/fixtures/TestPaths.h"

namespace game::testing {

using testing_support::TempDir;

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // Opening an ofstream does not create folders, so a new profile folder has to be made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace game::testing
