// The generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "resources/data_files.h"
#include "support/scratch_dir.h"

namespace {

std::vector<char> contents(const std::filesystem::path& path) {
    // A missing file reads as an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataGenerator, TwoRunsWriteIdenticalFiles) {
    ScratchDir dir;
    const std::string generator = VELLMORA_DATAGEN;
    // The output folders are given by relative names and then looked for under dir.root(). A
    // nonzero exit status stops the test.
    ASSERT_EQ(std::system((generator + " first >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((generator + " second >/dev/null").c_str()), 0);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.root() / "first")) {
        const auto name = entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(dir.root() / "second" / name)) << name;
        // The files are compared byte for byte, walking only the entries of the first folder.
        EXPECT_TRUE(contents(entry.path()) == contents(dir.root() / "second" / name)) << name;
        names.insert(name.string());
    }
    // Every file the show opens, and nothing else.
    std::set<std::string> expected;
    for (const DataFile& file : dataFiles) expected.insert(dataFileName(file.path));
    // If dataFileName gives two table entries the same name, the set ends up smaller than the
    // table.
    EXPECT_EQ(expected.size(), std::size(dataFiles)) << "a file listed twice";
    EXPECT_EQ(names, expected);
}

}  // namespace
