/*
 * Runs ffmpeg as a child process fed through a pipe. openFfmpeg spawns it with the pipe's read end
 * as its standard input and keeps the write end in FfmpegPipe. writeFfmpeg pushes bytes into that
 * end, and closeFfmpeg closes it so that ffmpeg sees the end of its input, then reaps the child
 * and reads its exit status. A pipe goes through open, any number of writes, then close.
 */
#include "tools/capture/ffmpeg_pipe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

int openFfmpeg(const std::vector<std::string>& args, FfmpegPipe& pipe, std::string& error) {
    int ends[2];
    // Both ends are close-on-exec, so the child does not inherit the write end, which would keep
    // its own standard input from ever reaching end of file. The dup2 below gives the child a
    // descriptor 0 without that flag.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("no pipe to ffmpeg: ") + std::strerror(errno);
        return 0;
    }
    // Room for most of a frame, so that a write seldom waits for ffmpeg to come and read; a
    // smaller pipe, when the system refuses, only costs time.
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    // A write to an ffmpeg that has exited must fail with EPIPE, not end this process.
    std::signal(SIGPIPE, SIG_IGN);

    // argv[0] is the program name, then the caller's arguments, then the null terminator that
    // posix_spawnp needs. The pointers stay valid while args lives.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("ffmpeg"));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // posix_spawnp returns its error number instead of setting errno, hence strerror(result)
    // below.
    const int result = posix_spawnp(&pipe.pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copy of the read end. Were this process to keep one too, the pipe
    // would still have a reader after ffmpeg exits, and writes would block instead of failing with
    // EPIPE.
    close(ends[0]);
    if (result != 0) {
        close(ends[1]);
        // Resets pid and input to -1, so that nothing refers to a child that was never started.
        pipe = FfmpegPipe{};
        error = result == ENOENT
                    ? std::string("ffmpeg was not found on PATH (Debian package: ffmpeg)")
                    : std::string("ffmpeg could not be started: ") + std::strerror(result);
        return 0;
    }
    pipe.input = ends[1];
    return 1;
}

int writeFfmpeg(FfmpegPipe& pipe, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A partial write only advances: with 3 MB to send and 1 MB taken, the loop goes on with
        // the remaining 2 MB. EINTR retries. Any other failure, such as EPIPE once ffmpeg has
        // exited, returns 0.
        const ssize_t written = write(pipe.input, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return 0;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return 1;
}

int closeFfmpeg(FfmpegPipe& pipe, std::string& error) {
    // ffmpeg only finishes once its input ends, so the write end is closed before the wait, or
    // waitpid would never return.
    if (pipe.input >= 0) close(pipe.input);
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pipe.pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    pipe = FfmpegPipe{};
    if (waited < 0) {
        error = std::string("lost track of ffmpeg: ") + std::strerror(errno);
        return 0;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 1;
    error = WIFEXITED(status)
                ? "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status))
                : "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
    return 0;
}
