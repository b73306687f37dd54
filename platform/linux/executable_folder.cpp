// Where the running executable lies and what it is called, for the Linux hosts and tools: the
// kernel's own link to it, which resolves any symlink it was started through, and the name it
// was started by (glibc's).
#include <errno.h>

#include <filesystem>
#include <system_error>

#include "platform/show_services.h"

std::string platformExecutableFolder() {
    std::error_code failed;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : executable.parent_path().string();
}

const char* platformProgramName() { return program_invocation_short_name; }
