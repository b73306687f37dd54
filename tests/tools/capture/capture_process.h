#pragma once
// Running vellmora-capture (and ffprobe) as a viewer would, and reading what they leave behind.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProcessResult {
    int status;  // exit status; 128 + signal when ended by one
    std::string out;
    std::string err;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts program with args in directory dir, its standard output and error going to the files
// outPath and errPath; path, when not empty, replaces PATH. With ownGroup the child leads a
// process group of its own, as a terminal's foreground job does. The child's id, or -1.
inline pid_t startProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& dir, const std::filesystem::path& outPath,
                          const std::filesystem::path& errPath, const std::string& path = "",
                          bool ownGroup = false) {
    const pid_t child = fork();
    if (child != 0) return child;
    if ((ownGroup && setpgid(0, 0) != 0) || chdir(dir.c_str()) != 0 ||
        !std::freopen(outPath.c_str(), "w", stdout) ||
        !std::freopen(errPath.c_str(), "w", stderr)) {
        _exit(127);
    }
    if (!path.empty()) setenv("PATH", path.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
}

// Runs program with args in directory dir; path, when not empty, replaces PATH.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& dir, const std::string& path = "") {
    const std::filesystem::path logs = std::filesystem::temp_directory_path() /
                                       ("capture-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(logs);
    const std::filesystem::path outPath = logs / "out", errPath = logs / "err";
    const pid_t child = startProcess(program, args, dir, outPath, errPath, path);
    if (child < 0) return {-1, "", "fork failed"};
    int status = 0;
    waitpid(child, &status, 0);
    ProcessResult result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                         readText(outPath), readText(errPath)};
    std::filesystem::remove_all(logs);
    return result;
}

// The tool, run in the build folder that holds the generated data/.
inline ProcessResult runCapture(const std::vector<std::string>& args,
                                const std::string& path = "") {
    return runProcess(CAPTURE_TOOL, args, SHOW_DIR, path);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first

    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

// An empty picture when the file is not a PNG.
inline Picture readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return Picture{};
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}
