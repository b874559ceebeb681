#pragma once

// Starts the emberleap executable as a child process the way a hostile machine would:
// with extra environment variables, as an unprivileged user, with a limit on the size
// of files it may write, and lets the test kill it at any moment.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/TestPaths.h"

extern char** environ;

namespace e2e {

/// How to start one run of the game.
struct LaunchOptions {
    /// Arguments after the executable's name.
    std::vector<std::string> args;
    /// Environment variables set (or replaced) for the child only.
    std::vector<std::pair<std::string, std::string>> env;
    /// Run as the user and group "nobody" (65534) when the test runs as root, so that
    /// file permissions apply to the game as they do to a player.
    bool dropRoot = false;
    /// RLIMIT_FSIZE for the child in bytes: every write that would make a regular file
    /// larger fails with EFBIG, as writes on a full disk fail with ENOSPC. SIGXFSZ is
    /// ignored, as the write error is what the game must handle.
    std::optional<rlim_t> fileSizeLimit;
    /// When set, stdout and stderr go to this file instead of pipes to the test.
    std::filesystem::path outputFile;
    /// A program (absolute path first) that runs the game: the game's path and
    /// arguments follow its own.
    std::vector<std::string> wrapper;
};

/// What a finished run left behind.
struct Finished {
    /// The exit code, or -1 when the child did not exit by itself.
    int exitCode = -1;
    /// The signal that ended the child, or 0.
    int signal = 0;
    std::string out;
    std::string err;
};

/// One child process running the game.
class GameProcess {
public:
    explicit GameProcess(const LaunchOptions& options) {
        const std::string exe = (testing_support::BinDir() / "emberleap").string();
        std::vector<std::string> argv = options.wrapper;
        argv.push_back(exe);
        argv.insert(argv.end(), options.args.begin(), options.args.end());
        std::vector<std::string> envp;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const auto& [name, value] : options.env) replaced = replaced || entry.rfind(name + "=", 0) == 0;
            if (!replaced) envp.push_back(entry);
        }
        for (const auto& [name, value] : options.env) envp.push_back(name + "=" + value);
        // Everything the child needs is laid out before fork: between fork and exec a
        // child of a threaded process may only make plain system calls.
        std::vector<char*> argPointers = Pointers(argv);
        std::vector<char*> envPointers = Pointers(envp);
        const bool drop = options.dropRoot && ::geteuid() == 0;
        int outPipe[2] = {-1, -1};
        int errPipe[2] = {-1, -1};
        int outFile = -1;
        if (options.outputFile.empty()) {
            if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return;
        } else {
            outFile = ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (outFile < 0) return;
        }
        // The trace may go to /dev/stdout, which an unprivileged child can open only
        // when it owns the pipe.
        if (drop && outPipe[1] >= 0 && ::fchown(outPipe[1], 65534, 65534) != 0) return;
        struct rlimit limit {};
        if (options.fileSizeLimit) limit.rlim_cur = limit.rlim_max = *options.fileSizeLimit;

        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = outFile >= 0 ? outFile : outPipe[1];
            const int err = outFile >= 0 ? outFile : errPipe[1];
            if (::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
            if (options.fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
            }
            if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
            ::execve(argPointers[0], argPointers.data(), envPointers.data());
            ::_exit(127);
        }
        if (outFile >= 0) ::close(outFile);
        if (outPipe[1] >= 0) ::close(outPipe[1]);
        if (errPipe[1] >= 0) ::close(errPipe[1]);
        out_ = outPipe[0];
        err_ = errPipe[0];
    }

    ~GameProcess() {
        if (pid_ > 0 && !reaped_) Kill();
        CloseReaders();
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    /// True once the child has ended; reaps it then (non-blocking).
    bool Ended() {
        if (reaped_ || pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        Reaped(status);
        return true;
    }

    /// SIGKILL, then waits for the child's end.
    Finished Kill() {
        if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
        return Wait();
    }

    /// Reads the child's output until `enough` holds for what it wrote to stderr so far
    /// or the output closes; tells whether `enough` held.
    bool ReadUntil(const std::function<bool(const std::string& err)>& enough) {
        while (!enough(finished_.err)) {
            if (out_ < 0 && err_ < 0) return false;
            ReadOnce();
        }
        return true;
    }

    /// ReadUntil within `limit`; false as well when the time ran out.
    bool ReadUntilWithin(const std::function<bool(const std::string& err)>& enough, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!enough(finished_.err)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if ((out_ < 0 && err_ < 0) || left.count() <= 0) return false;
            ReadOnce(static_cast<int>(left.count()));
        }
        return true;
    }

    /// SIGTERM, then WaitWithin `limit`.
    Finished TerminateWithin(std::chrono::milliseconds limit, bool& timedOut) {
        if (pid_ > 0 && !reaped_) ::kill(pid_, SIGTERM);
        return WaitWithin(limit, timedOut);
    }

    /// SIGTERM (what a desktop sends on log-out), then waits for the child's end.
    Finished Terminate() {
        if (pid_ > 0 && !reaped_) ::kill(pid_, SIGTERM);
        return Wait();
    }

    /// Wait, within `limit`: a child that has not ended by then is killed, and
    /// `timedOut` says so (a hang is a failure the test reports, not one it waits out).
    Finished WaitWithin(std::chrono::milliseconds limit, bool& timedOut) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto left = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        };
        timedOut = false;
        while ((out_ >= 0 || err_ >= 0) && left().count() > 0) ReadOnce(static_cast<int>(left().count()));
        while (!Ended() && left().count() > 0) ::poll(nullptr, 0, 10);
        if (!Ended()) {
            timedOut = true;
            return Kill();
        }
        return Wait();
    }

    /// Reads the child's output until it closes, then waits for its end.
    Finished Wait() {
        Drain();
        if (pid_ > 0 && !reaped_) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            Reaped(status);
        }
        return finished_;
    }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    void Reaped(int status) {
        reaped_ = true;
        if (WIFEXITED(status)) finished_.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) finished_.signal = WTERMSIG(status);
    }

    // Both pipes are read together, so a child that fills one never blocks on it.
    void Drain() {
        while (out_ >= 0 || err_ >= 0) ReadOnce();
    }

    void ReadOnce(int timeoutMs = -1) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0) {
            if (errno != EINTR) CloseReaders();
            return;
        }
        ReadSome(fds[0], out_, finished_.out);
        ReadSome(fds[1], err_, finished_.err);
    }

    static void ReadSome(const pollfd& p, int& fd, std::string& into) {
        if (fd < 0 || p.revents == 0) return;
        char buffer[8192];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            return;
        }
        if (got < 0 && errno == EINTR) return;
        ::close(fd);
        fd = -1;
    }

    void CloseReaders() {
        for (int* fd : {&out_, &err_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
    Finished finished_;
};

}  // namespace e2e
