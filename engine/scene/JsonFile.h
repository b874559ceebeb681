#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Reads and parses one JSON data file with the limits every data file obeys, so a
/// hostile or broken file gives an error instead of exhausting memory or stack.
/// Safe to use from any thread (it touches nothing but the file).
class JsonFile {
public:
    /// Largest file accepted, bytes.
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;
    /// Deepest nesting of arrays and objects accepted.
    static constexpr int kMaxDepth = 200;

    struct Result {
        /// The parsed document; null when `error` is set.
        std::shared_ptr<const nlohmann::json> json;
        /// The path as it appears in error texts.
        std::string file;
        /// One line naming the file and the fault; empty on success.
        std::string error;
        /// Size of the file, bytes.
        std::size_t bytes = 0;
        bool Ok() const { return error.empty(); }
    };

    /// Called as the file is read: bytes read so far and the file size.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    static Result Read(const std::filesystem::path& path, const Progress& progress = {});
    /// Parses text that did not come from a file; `file` names it in errors.
    static Result Parse(std::string_view text, const std::string& file);

    /// A short description of a value for error texts: small values as written,
    /// long texts cut, arrays and objects by kind.
    static std::string Brief(const nlohmann::json& value);

private:
    static std::string DepthError(std::string_view text);
};

}  // namespace engine
