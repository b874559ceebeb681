/*
 * Appends formatted log lines to a file and tracks its size in bytes_, which Open takes from the
 * existing file and each successful write advances. At the bound, Rotate closes, renames and
 * reopens; failures surface as spdlog_ex.
 */
#include "engine/core/LogFileSink.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <spdlog/common.h>

#include "engine/store/RegularFile.h"

namespace engine {

LogFileSink::LogFileSink(std::filesystem::path path) : path_(std::move(path)) {
    Open();
    if (bytes_ >= kMaxBytes) Rotate();
}

std::filesystem::path LogFileSink::Rotated(const std::filesystem::path& path) {
    std::filesystem::path rotated = path;
    rotated += ".1";
    return rotated;
}

void LogFileSink::Open() {
    RegularFile::Opened opened = RegularFile::OpenForAppend(path_);
    if (!opened.Ok()) throw spdlog::spdlog_ex(opened.problem);
    file_ = std::move(opened.file);
    bytes_ = opened.size;
}

void LogFileSink::Rotate() {
    file_.Close();
    // Only a regular file at the rotated name is replaced; rename refuses directories.
    if (std::rename(path_.c_str(), Rotated(path_).c_str()) != 0)
        throw spdlog::spdlog_ex("cannot rotate to " + Rotated(path_).string() + " (" +
                                std::generic_category().message(errno) + ")");
    // The rename has freed the name, so this starts a new file and sets bytes_ afresh.
    Open();
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    // A rotation that threw leaves the file closed, and later lines are dropped here.
    if (!file_.Valid()) return;
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    // An empty file is not rotated, as that would gain no room for an oversized line.
    if (bytes_ > 0 && bytes_ + formatted.size() > kMaxBytes) Rotate();
    const std::string_view line(formatted.data(), formatted.size());
    if (const int error = file_.WriteAll(line)) {
        throw spdlog::spdlog_ex(std::generic_category().message(error));
    }
    bytes_ += formatted.size();
}

}  // namespace engine
