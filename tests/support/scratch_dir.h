#pragma once
// A fresh temporary directory that becomes the working directory for one test, with a data/
// folder for the files the test writes; the old working directory comes back afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <cstdlib>
#include <unistd.h>

// The scratch directories alive in this process, and the process that made each. A death
// test's child ends by exit() inside the test, past every destructor: an exit handler removes
// the directories that the child made, and none that it inherited from its parent by fork.
inline std::vector<std::pair<pid_t, std::filesystem::path>>& liveScratchRoots() {
    static std::vector<std::pair<pid_t, std::filesystem::path>> roots;
    static const int removedAtExit = std::atexit([] {
        std::error_code ignored;
        for (const auto& [maker, root] : liveScratchRoots()) {
            if (maker == getpid()) std::filesystem::remove_all(root, ignored);
        }
    });
    (void)removedAtExit;
    return roots;
}

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellmora-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        liveScratchRoots().emplace_back(getpid(), root_);
        previous_ = std::filesystem::current_path();
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::current_path(root_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
        auto& roots = liveScratchRoots();
        std::erase_if(roots, [this](const auto& live) { return live.second == root_; });
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes bytes to a path relative to the directory, "data/intro.bmp" for instance.
    void write(const std::string& relative, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(root_ / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};
