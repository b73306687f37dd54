// vellmora-capture bench --json: one run of the whole show; the figures on standard output as
// JSON, and the same figures as a table on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "capture_process.h"

namespace {

// The part names in show order: the JSON, the table and the row checks below all expect this
// order.
const char* const names[] = {"intro", "orbit", "flythrough", "credits"};

// One part's figures as both outputs give them: init time, median and 99th-percentile frame time
// in ms, and frames per second.
struct Row {
    std::string name;
    double init, median, p99, fps;
};

// The show is run once for the whole suite, and every test reads that same result.
class CaptureBench : public ::testing::Test {
protected:
    // This runs once, before the suite's first test, so a test that fails cannot cause another
    // run.
    static void SetUpTestSuite() { run_ = runCapture({"bench", "--json"}); }
    static ProcessResult run_;
};

ProcessResult CaptureBench::run_;

// Picks out each part object, which must have its keys in this order with ", " between them. A
// part written any other way is not matched, and the row count check fails for it.
std::vector<Row> jsonRows(const std::string& json) {
    static const std::regex part(
        R"re(\{"name": "(\w+)", "init_ms": ([0-9.]+), "frame_ms_median": ([0-9.]+), )re"
        R"re("frame_ms_p99": ([0-9.]+), "fps": ([0-9.]+)\})re");
    std::vector<Row> rows;
    for (std::sregex_iterator m(json.begin(), json.end(), part), end; m != end; ++m) {
        rows.push_back({(*m)[1], std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]),
                        std::stod((*m)[5])});
    }
    return rows;
}

// A table row is a name at the start of a line followed by init, median, p99 and fps, in Row's
// order, separated by spaces. The trailing space after the fifth number is part of the pattern.
std::vector<Row> tableRows(const std::string& table) {
    static const std::regex part(
        R"re((?:^|\n)(\w+) +([0-9.]+) +([0-9.]+) +([0-9.]+) +([0-9.]+) )re");
    std::vector<Row> rows;
    for (std::sregex_iterator m(table.begin(), table.end(), part), end; m != end; ++m) {
        rows.push_back({(*m)[1], std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]),
                        std::stod((*m)[5])});
    }
    return rows;
}

// The number after key in the JSON, or -1.
double jsonNumber(const std::string& json, const std::string& key) {
    // The key goes into the pattern as it is; the keys used here are plain words. If the key
    // appears more than once, the first match is used.
    const std::regex number("\"" + key + "\": ([0-9.]+)");
    std::smatch m;
    return std::regex_search(json, m, number) ? std::stod(m[1]) : -1;
}

TEST_F(CaptureBench, JsonIsOneLineWithEveryPartInShowOrder) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    // The output is one line: the first newline is also the last character.
    EXPECT_EQ(run_.out.find('\n'), run_.out.size() - 1) << "expected one line, got:\n" << run_.out;
    // Four part objects, then exactly floor_frame_ms and longest_init_ms, in that order, with
    // nothing else.
    EXPECT_TRUE(std::regex_match(
        run_.out, std::regex(R"re(\{"parts": \[(\{[^}]*\}, ){3}\{[^}]*\}\], )re"
                             R"re("floor_frame_ms": [0-9.]+, "longest_init_ms": [0-9.]+\}\n)re")))
        << run_.out;
    const std::vector<Row> rows = jsonRows(run_.out);
    ASSERT_EQ(rows.size(), 4u) << run_.out;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].name, names[i]);
        EXPECT_GT(rows[i].median, 0) << names[i];
        EXPECT_GE(rows[i].p99, rows[i].median) << names[i];
        EXPECT_GT(rows[i].fps, 0) << names[i];
    }
    EXPECT_GT(jsonNumber(run_.out, "floor_frame_ms"), 0);
}

TEST_F(CaptureBench, TheBoundaryFigureIsTheLongestInit) {
    double longest = 0;
    // The largest init over all parts. It starts from 0, so a failed match shows up in the check
    // below rather than as a crash.
    for (const Row& row : jsonRows(run_.out)) longest = std::max(longest, row.init);
    EXPECT_GT(longest, 0) << run_.out;
    EXPECT_DOUBLE_EQ(jsonNumber(run_.out, "longest_init_ms"), longest) << run_.out;
}

// The values are compared within a few ULPs after parsing, so the table has to print each figure
// with the same digits as the JSON.
TEST_F(CaptureBench, TheTableShowsTheSameFiguresWithFloorAndBoundary) {
    const std::vector<Row> table = tableRows(run_.err), json = jsonRows(run_.out);
    ASSERT_EQ(table.size(), 4u) << run_.err;
    ASSERT_EQ(json.size(), 4u) << run_.out;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table[i].name, json[i].name);
        EXPECT_DOUBLE_EQ(table[i].init, json[i].init) << names[i];
        EXPECT_DOUBLE_EQ(table[i].median, json[i].median) << names[i];
        EXPECT_DOUBLE_EQ(table[i].p99, json[i].p99) << names[i];
        EXPECT_DOUBLE_EQ(table[i].fps, json[i].fps) << names[i];
    }
    std::smatch m;
    // The floor line is "floor frame", spaces, the number and a space; the boundary line below
    // ends its number with " ms".
    ASSERT_TRUE(std::regex_search(run_.err, m, std::regex(R"re(\nfloor frame +([0-9.]+) )re")))
        << run_.err;
    EXPECT_DOUBLE_EQ(std::stod(m[1]), jsonNumber(run_.out, "floor_frame_ms"));
    ASSERT_TRUE(
        std::regex_search(run_.err, m, std::regex(R"re(\nboundary +([0-9.]+) ms)re")))
        << run_.err;
    EXPECT_DOUBLE_EQ(std::stod(m[1]), jsonNumber(run_.out, "longest_init_ms"));
}

}  // namespace
