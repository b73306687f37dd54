/*
 * Checks where the video will go before anything is rendered. A folder at the path, or an existing
 * file without replace, is refused. Missing parent folders are created, and the partial file is
 * proven creatable by making and removing it. fileSizeText formats a finished file's size in
 * decimal kB below one million bytes and in MB above.
 */
#include "tools/capture/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

int prepareOutputFile(const std::string& path, const std::string& partialPath, bool replace) {
    std::error_code failure;
    // A missing path gives a not-found status rather than an error, so is_directory and exists are
    // both false and the checks below let it through.
    const fs::file_status status = fs::status(path, failure);
    if (fs::is_directory(status)) {
        std::fprintf(stderr, "vellmora-capture: %s is a folder; name a file in it, such as %s\n",
                     path.c_str(), (fs::path(path) / "vellmora.mp4").c_str());
        return 0;
    }
    if (fs::exists(status) && !replace) {
        std::fprintf(stderr, "vellmora-capture: %s already exists; add --force to replace it\n",
                     path.c_str());
        return 0;
    }
    // For a bare name such as "show.mp4" the parent is empty, meaning the current folder, so there
    // is nothing to create.
    const fs::path folder = fs::path(path).parent_path();
    // create_directories returns false both when the folder already exists and on error; only a
    // set failure means the latter.
    if (!folder.empty() && !fs::create_directories(folder, failure) && failure) {
        std::fprintf(stderr, "vellmora-capture: cannot create the folder %s for %s: %s\n",
                     folder.c_str(), path.c_str(), failure.message().c_str());
        return 0;
    }
    // ffmpeg would find out only after the first frames, and name the partial file.
    const int probe = open(partialPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (probe < 0) {
        std::fprintf(stderr, "vellmora-capture: cannot write %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return 0;
    }
    // The probe file is removed again, so no empty partial file is left behind for ffmpeg to find.
    close(probe);
    unlink(partialPath.c_str());
    return 1;
}

std::string fileSizeText(const std::string& path) {
    std::error_code failure;
    // With 312000 bytes this gives "312 kB"; with 41600000 it gives "41.6 MB".
    const double bytes = static_cast<double>(fs::file_size(path, failure));
    if (failure) return "size unknown";
    char text[32];
    if (bytes < 1e6) {
        std::snprintf(text, sizeof text, "%.0f kB", bytes / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    }
    return text;
}
