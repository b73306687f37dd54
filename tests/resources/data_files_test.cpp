// The data folder's table: each file once, in data/, loaded by a part of the part table or by
// the shell.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/data_files.h"
#include "sequencer/part_table.h"

namespace {

TEST(DataFiles, EachIsInTheDataFolderOnce) {
    std::set<std::string> names;
    for (const DataFile& file : dataFiles) {
        EXPECT_EQ(std::string(file.path).rfind("data/", 0), 0u) << file.path;
        EXPECT_TRUE(names.insert(dataFileName(file.path)).second) << file.path << " twice";
    }
    EXPECT_EQ(names.count("intro.bmp"), 1u) << "expected the names without their folder";
}

TEST(DataFiles, EachIsLoadedByAPartOfTheTableOrTheShell) {
    std::set<std::string> loaders = {"shell"};
    for (const DemoPart& part : partTable) loaders.insert(part.name);
    for (const DataFile& file : dataFiles) {
        EXPECT_EQ(loaders.count(file.loadedBy), 1u) << file.path << " loaded by " << file.loadedBy;
    }
}

}  // namespace
