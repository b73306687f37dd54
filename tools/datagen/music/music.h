#pragma once
// The music writer with what its limiter did, section by section, for the tests to judge the
// master by: a limiter that only catches peaks leaves the level alone on average.
#include <string>
#include <vector>

struct SectionGain {
    const char* name;
    double meanReductionDb;  // the limiter's gain reduction averaged over the section's samples
    double mostReductionDb;
};

// writeMusic(dir), reporting the limiter's gain reduction for each section of the piece.
int writeMusic(const std::string& dir, std::vector<SectionGain>& limiting);
