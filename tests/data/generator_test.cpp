// The generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<char> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataGenerator, TwoRunsWriteIdenticalFiles) {
    ScratchDir dir;
    const std::string generator = VELLMORA_DATAGEN;
    ASSERT_EQ(std::system((generator + " first >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((generator + " second >/dev/null").c_str()), 0);
    int files = 0;
    // Every file of the first run must exist in the second under the same name and match byte for
    // byte; files only in the second run are not looked at.
    for (const auto& entry : std::filesystem::directory_iterator(dir.root() / "first")) {
        const auto name = entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(dir.root() / "second" / name)) << name;
        EXPECT_TRUE(contents(entry.path()) == contents(dir.root() / "second" / name)) << name;
        ++files;
    }
    // Guards against runs that write few or no files, which would pass the loop.
    EXPECT_GE(files, 18) << "expected every picture, the font, the models and the heightmap";
}

}  // namespace
