#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace game {

/// A fault of a save file or of writing one: bad content, a size or nesting limit,
/// a failed file operation. Caught and logged by the save-file handler, with the call
/// trace of where it was raised.
class SaveFileError : public std::runtime_error {
public:
    explicit SaveFileError(const std::string& message);

    /// The calls that led to the point where this error was raised.
    const std::string& Trace() const { return trace_; }

private:
    std::string trace_;
};

/// The description of a caught error as the save-file handler logs it: the error's kind
/// (its type name) and message, "kind: message", then its call trace: where it was
/// raised for a SaveFileError, where it was caught for any other error. The message is
/// escaped (Log::Escape): it may quote the file's own bytes.
std::string DescribeError(const std::exception& error);

}  // namespace game
