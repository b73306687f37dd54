#include "resources/data_root.h"

#include <errno.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/show_services.h"

namespace {

namespace fs = std::filesystem;

int holdsData(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_directory(folder / "data", ignored);
}

// Empty for the current directory: relative paths then stay exactly as the show wrote them.
// Looked up at each open, as the working directory may change (tests give each case its own).
fs::path dataRoot() {
    if (holdsData(".")) return {};
    const fs::path executableFolder = platformExecutableFolder();
    if (executableFolder.empty()) return {};
    if (holdsData(executableFolder)) return executableFolder;
    return executableFolder / VELLMORA_INSTALLED_DATA;
}

// The folder a relative path was looked for in, for messages.
std::string rootForMessages() {
    const fs::path root = dataRoot();
    if (!root.empty()) return root.string();
    std::error_code failed;
    const fs::path current = fs::current_path(failed);
    return failed ? std::string(".") : current.string();
}

}  // namespace

std::string dataFilePath(const char* path) {
    const fs::path given(path);
    const fs::path root = given.is_absolute() ? fs::path() : dataRoot();
    return root.empty() ? std::string(path) : (root / given).string();
}

std::FILE* openDataFile(const char* path) {
    std::FILE* file = std::fopen(dataFilePath(path).c_str(), "rb");
    if (!file) {
        const int reason = errno;
        const fs::path given(path);
        const std::string name = given.is_absolute() ? given.filename().string() : path;
        const std::string folder =
            given.is_absolute() ? given.parent_path().string() : rootForMessages();
        platformPrintError("%s: cannot open %s in %s: %s\n", platformProgramName(),
                           name.c_str(), folder.c_str(), std::strerror(reason));
        errno = reason;  // callers may give the reason again
    }
    return file;
}
