// The generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

std::vector<char> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataGenerator, TwoRunsWriteIdenticalFiles) {
    ScratchDir dir;
    const std::string generator = VELLMORA_DATAGEN;
    ASSERT_EQ(std::system((generator + " first >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((generator + " second >/dev/null").c_str()), 0);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.root() / "first")) {
        const auto name = entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(dir.root() / "second" / name)) << name;
        EXPECT_TRUE(contents(entry.path()) == contents(dir.root() / "second" / name)) << name;
        names.insert(name.string());
    }
    // Every file the show opens, and nothing else.
    const std::set<std::string> expected = {
        "back.bmp",  "bottom.bmp", "font.sff",     "front.bmp",         "horse.mod",
        "intro.bmp", "left.bmp",   "music.mp3",    "one_ring.bmp",      "quillfen-grup.bmp",
        "right.bmp", "rock.bmp",   "rock2.mod",    "rock3.mod",         "rohan.raw",
        "top.bmp",   "tree.bmp",   "tree.mod",     "water.bmp"};
    EXPECT_EQ(names, expected);
}

}  // namespace
