#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace game {

/// A fault of a save file or of writing one: bad content, a size or nesting limit,
/// a failed file operation. Caught and logged by the save-file handler.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The description of a caught error as the save-file handler logs it: the error's kind
/// (its type name) and message, "kind: message".
std::string DescribeError(const std::exception& error);

}  // namespace game
