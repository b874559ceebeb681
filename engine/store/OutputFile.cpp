/*
 * Writes output through one owned descriptor and remembers the first thing that went wrong.
 * Opening, writing and closing all report through Fail, and Ok() is simply the absence of an error
 * text.
 */
#include "engine/store/OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

OutputFile::OutputFile(std::filesystem::path path, int fd, int openError) : path_(std::move(path)), fd_(fd) {
    if (fd < 0) Fail("open", openError);
}

OutputFile OutputFile::Create(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // errno is passed along even on success; the constructor reads it only when fd is negative.
    return OutputFile(path, fd, errno);
}

OutputFile OutputFile::StandardOutput() {
    // A descriptor of its own, so closing it leaves the process's standard output open.
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    return OutputFile("standard output", fd, errno);
}

void OutputFile::Fail(const char* action, int error) {
    // Later failures are often only consequences, so the first reason stands.
    if (!error_.empty()) return;
    error_ = std::string("cannot ") + action + " " + path_.string() + ": " + std::strerror(error);
}

bool OutputFile::Write(std::string_view bytes) {
    if (!Ok()) return false;
    if (const int error = fd_.WriteAll(bytes); error != 0) Fail("write", error);
    return Ok();
}

bool OutputFile::Close() {
    // A second Close skips this and repeats the earlier result.
    if (fd_.Valid()) {
        if (const int error = fd_.Close(); error != 0) Fail("write", error);
    }
    return Ok();
}

}  // namespace engine
