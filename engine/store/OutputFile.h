#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/FileDescriptor.h"

namespace engine {

/// A file a run writes for whoever started it (a per-frame trace, a screenshot, the
/// summary on standard output). Every write is checked and the first failure is kept
/// with the path and the system's reason ("No space left on device", "File too
/// large"), so the run can end with a failing status instead of leaving a cut-off
/// file behind as if all were well. After a failure further writes do nothing.
/// Devices and pipes (/dev/stdout, /dev/full) work as targets like regular files.
class OutputFile {
public:
    /// Creates or empties `path` for writing; Ok() is false (with the reason) when it
    /// cannot be opened.
    static OutputFile Create(const std::filesystem::path& path);
    /// The process's standard output (through a descriptor of its own, so closing
    /// this leaves standard output open).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&&) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;

    /// Appends `bytes`; false once any write (this one or an earlier) failed.
    bool Write(std::string_view bytes);
    /// Closes the file (a late write error shows up here); true when every write and
    /// the close succeeded.
    bool Close();

    bool Ok() const { return error_.empty(); }
    /// "cannot write <path>: <reason>" after a failure, else empty.
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    OutputFile(std::filesystem::path path, int fd, int openError);
    void Fail(const char* action, int error);

    std::filesystem::path path_;
    FileDescriptor fd_;
    std::string error_;
};

}  // namespace engine
