// The credits scroller as a viewer sees it: which pixel rows hold ink, and in which colour.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "parts/credits.h"
#include "show_clock.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "sequencer/part_table.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// The brightest green of each pixel row: 0 for a row without ink.
std::vector<int> inkPerRow(const Frame& frame) {
    std::vector<int> ink(480, 0);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) ink[y] = std::max(ink[y], frame.at(x, y).g);
    }
    return ink;
}

// What rows a viewer should see: line `first` at top edge y, the next ones 40 pixels lower,
// each 16 pixels tall in the test font, white (255) or grey (128) by the table's colour.
std::vector<int> expectedInk(int first, int count, int y) {
    std::vector<int> ink(480, 0);
    for (int row = first; row < first + count; ++row, y += 40) {
        if (!creditsTable[row].text) continue;
        const int level = creditsTable[row].g == 1.0f ? 255 : 128;
        for (int py = y; py < y + 16; ++py) {
            if (py >= 0 && py < 480) ink[py] = level;
        }
    }
    return ink;
}

class CreditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write("data/font.sff", standardFontFile());
        startBlankFrame();
        ASSERT_TRUE(loadFont("data/font.sff", 0));
        creditsInit();
    }
    void TearDown() override { creditsTeardown(); }

    ScratchDir dir_;
};

struct ScrollCase {
    uint32_t ms;
    int firstRow, rowCount, topY;  // rowCount 0: nothing on screen
};

TEST_F(CreditsTest, LinesRiseFromBelowTheScreenAndLeaveAtTheTop) {
    const ScrollCase cases[] = {
        {524, 0, 0, 0},        // the integer scroll is 20: nothing yet
        {525, 0, 1, 479},      // row 0 enters at the bottom
        {11500, 0, 11, 40},    // scroll 460: rows 0 to 10 at 40 .. 440, none at 480
        {12525, 0, 13, -1},    // scroll 501: rows 0 to 12 from -1 to 479
        {40000, 27, 13, -20},  // scroll 1600: d = 1100, q = 27, r = 20
        {62500, 50, 0, 0},     // scroll 2500: only the empty rows are left
    };
    for (const ScrollCase& c : cases) {
        glClearColor(0.3f, 0.3f, 0.3f, 1);  // the part must clear to black itself
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        creditsDraw(c.ms);
        const std::vector<int> got = inkPerRow(readFrame());
        const std::vector<int> want = expectedInk(c.firstRow, c.rowCount, c.topY);
        for (int y = 0; y < 480; ++y) {
            EXPECT_NEAR(got[y], want[y], 1) << "at " << c.ms << " ms, pixel row " << y;
            if (std::abs(got[y] - want[y]) > 1) break;
        }
    }
}

TEST_F(CreditsTest, TextColourIsWhiteAgainAfterAFrame) {
    creditsDraw(12525);  // the last row drawn is grey
    glClear(GL_COLOR_BUFFER_BIT);
    drawText(320, 100, "W", 1);
    EXPECT_EQ(readFrame().at(320, 108).r, 255);
}

TEST_F(CreditsTest, EveryLineFitsTheFontsRangeAndTheScreen) {
    for (int row = 0; row < 50; ++row) {
        ASSERT_NE(creditsTable[row].text, nullptr) << "row " << row;
        for (const char* p = creditsTable[row].text; *p; ++p) {
            EXPECT_TRUE(*p == ' ' || (*p >= 33 && *p <= 121)) << "row " << row << ": '" << *p
                                                               << "'";
        }
    }
    EXPECT_STREQ(creditsTable[36].text, "Greetings to : ");
    EXPECT_STREQ(creditsTable[49].text, "We are Out......click!  press ESC to exit!");
}

// The font is released however the show ends. Rows 1 and 2 are stood in for by empty rows so
// that only the intro and the credits touch textures.
void noDraw(uint32_t) {}
void nothing() {}

struct StopCase {
    const char* name;
    int escapeInRow;  // -1: the show runs to its end
};

TEST(CreditsStopTest, FontIsReleasedByEveryWayTheShowEnds) {
    const StopCase cases[] = {{"natural end", -1}, {"Escape in the intro", 0},
                              {"Escape in the credits", 3}};
    for (const StopCase& c : cases) {
        ScratchDir dir;
        dir.write("data/intro.bmp", solidBitmap(512, 128, {200, 100, 50}));
        dir.write("data/font.sff", standardFontFile());
        PartTableSwap swap;
        swap.record(1, noDraw, nothing, nothing);
        swap.record(2, noDraw, nothing, nothing);
        restartShow();

        int result = 0;
        for (int row = 0; row < partCount && !result; ++row) {
            result = frameAtPartTime(0);
            if (row == c.escapeInRow) offscreenSetEscape(1);
            if (!result) result = frameAtPartTime(c.escapeInRow == row ? 100 : partTable[row].durationMs);
        }
        EXPECT_EQ(result, 1) << c.name;
        EXPECT_FALSE(glIsTexture(textureName(0))) << c.name << ": the font is released";
        EXPECT_FALSE(glIsTexture(textureName(1))) << c.name << ": the logo is released";

    }
}

}  // namespace
