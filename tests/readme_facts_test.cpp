// The READMEs keep their prose: what they say of the show's length and of its data files is held
// to the timeline and the data files' table here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/data_files.h"
#include "sequencer/show_timeline.h"

namespace {

// Reads a file under the source tree whole; an unreadable one records a failure and gives an empty
// string, so every search in it fails too.
std::string sourceText(const char* path) {
    std::ifstream in(std::string(VELLMORA_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Formats one or two unsigned numbers into at most 63 characters; b is ignored by a format with
// one conversion.
std::string printed(const char* format, unsigned a, unsigned b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

TEST(ReadmeFacts, TheShowsLengthIsTheTimelines) {
    // Both figures round down: 754321 ms gives 12 min 34 s.
    const unsigned minutes = showLengthMs() / 60000, seconds = showLengthMs() / 1000 % 60;
    const struct {
        const char* path;
        std::string words;
    } cases[] = {
        {"README.md", printed("about %u min %u s", minutes, seconds)},
        {"packaging/windows/README.txt", printed("about %u minutes %u seconds", minutes, seconds)},
    };
    for (const auto& c : cases) {
        EXPECT_NE(sourceText(c.path).find(c.words), std::string::npos)
            << c.path << " does not say \"" << c.words << "\"";
    }
    const std::string readme = sourceText("README.md");
    for (int row = 0; row < partCount; ++row) {
        // Each part's length in whole seconds, rounded down: 15999 ms reads "(15 s)".
        const std::string words = printed("(%u s)", partLengthMs[row] / 1000);
        EXPECT_NE(readme.find(words), std::string::npos)
            << "README.md does not give row " << row << "'s length as " << words;
    }
}

TEST(ReadmeFacts, TheDataFilesAreCountedAsTheTableHasThem) {
    // The count comes from the table, so adding a data file means changing both phrases in the
    // README.
    const unsigned count = std::size(dataFiles);
    const std::string readme = sourceText("README.md");
    for (const std::string& words : {printed("the show's %u files", count),
                                     printed("each of the %u data files", count)}) {
        EXPECT_NE(readme.find(words), std::string::npos)
            << "README.md does not say \"" << words << "\"";
    }
}

}  // namespace
