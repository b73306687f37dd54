// Where the running executable lies, for the Linux hosts and tools: the kernel's own link to
// it, which resolves any symlink it was started through.
#include <filesystem>
#include <system_error>

#include "platform/show_services.h"

std::string platformExecutableFolder() {
    std::error_code failed;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : executable.parent_path().string();
}
