#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

#include "engine/store/FileDescriptor.h"

namespace engine {

/// The log file: lines appended to a regular file that never grows past a bound.
/// When the next line would take the file past kMaxBytes, it is renamed to
/// "<file>.1" (replacing the one before) and a new file is started, so the log
/// takes at most twice the bound on disk. A FIFO, device or anything but a regular
/// file at the name is refused when opening, without blocking. A failed write or
/// rotation throws spdlog_ex, which the logger reports (once, see Log).
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    /// Size at which the file is rotated, bytes.
    static constexpr std::uint64_t kMaxBytes = 4u << 20;

    /// Opens (or creates) `path` for appending; throws spdlog_ex with the reason
    /// when it cannot be used. A file already past the bound is rotated first.
    explicit LogFileSink(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }
    /// "<file>.1", where a full file goes.
    static std::filesystem::path Rotated(const std::filesystem::path& path);

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    void Open();
    void Rotate();

    std::filesystem::path path_;
    FileDescriptor file_{-1};
    std::uint64_t bytes_ = 0;
};

}  // namespace engine
