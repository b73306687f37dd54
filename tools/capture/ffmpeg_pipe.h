#pragma once
// The ffmpeg command line as a child process whose standard input is a pipe from this one.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct FfmpegPipe {
    pid_t pid = -1;
    int input = -1;  // write end of ffmpeg's standard input
};

// Starts "ffmpeg" found on PATH with args after the program name; its standard output and
// error are this process's. 1 on success; 0 with the reason in error (ffmpeg not installed or
// not on PATH, no pipe).
int openFfmpeg(const std::vector<std::string>& args, FfmpegPipe& pipe, std::string& error);

// Writes all of data. 0 when ffmpeg no longer reads (it has exited), 1 otherwise.
int writeFfmpeg(FfmpegPipe& pipe, const void* data, size_t size);

// Ends ffmpeg's input and waits for it. 1 when it exited with status 0; 0 with the reason in
// error otherwise.
int closeFfmpeg(FfmpegPipe& pipe, std::string& error);
