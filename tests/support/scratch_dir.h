#pragma once
// A fresh temporary directory that becomes the working directory for one test, with a data/
// folder for the files the test writes; the old working directory comes back afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cstdlib>
#include <unistd.h>

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellmora-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::current_path(root_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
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
