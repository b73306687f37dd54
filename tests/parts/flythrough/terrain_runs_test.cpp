// The run of each terrain strip that is sent: every triangle the view may see lies in it.
#include <gtest/gtest.h>

#include "flythrough_files.h"
#include "parts/flythrough/terrain_runs.h"

namespace {

class TerrainRunsTest : public ::testing::Test {
protected:
    // The bumpy heightmap gives the triangles differing heights, so their boxes differ and the
    // culling has something to tell apart.
    void SetUp() override {
        dir.write("data/rohan.raw", bumpyHeightmapFile());
        ASSERT_EQ(buildTerrain("data/rohan.raw"), 1);
    }
    ScratchDir dir;
};

// Holds one viewpoint: a heading in degrees, an eye position and a label for failure messages.
struct RunCase {
    float heading;
    Vec3 eye;
    const char* what;
};

TEST_F(TerrainRunsTest, EveryTriangleTouchingTheViewIsInItsStripsRun) {
    // One box per triangle: the run must keep every triangle its box test keeps.
    const RunCase cases[] = {
        {0, {160, 140, 320}, "from the south edge looking north"},
        {90, {314.5f, 140, 160}, "from the east edge looking west"},
        {225, {40, 140, 40}, "from the north-west corner looking south-east"},
        {30, {160, 140, 160}, "from the middle"},
    };
    for (const RunCase& c : cases) {
        const ViewPlanes view = viewPlanesOf(c.heading, c.eye);
        int sent = 0, skipped = 0;
        for (int s = 0; s < terrainStripCount; ++s) {
            const StripRun run = visibleStripRun(view, s);
            // Even strip indices hold the upper-row vertex of a column, so an even first index
            // starts the run at a cell edge.
            ASSERT_EQ(run.first % 2, 0) << c.what << ", strip " << s << " starts mid-cell";
            ASSERT_GE(run.first, 0);
            // The run may never reach past the strip's end.
            ASSERT_LE(run.first + run.count, terrainStripLength);
            // Triangle i is made of strip vertices i, i+1 and i+2, so a strip has
            // terrainStripLength - 2 triangles.
            for (int i = 0; i + 2 < terrainStripLength; ++i) {
                // Builds the axis-aligned box around the triangle's three vertices, starting from
                // vertex i.
                WorldBox box = {terrainPositions[terrainStrips[s][i]],
                                terrainPositions[terrainStrips[s][i]]};
                for (int k = 1; k < 3; ++k) {
                    const Vec3& v = terrainPositions[terrainStrips[s][i + k]];
                    box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y),
                               std::min(box.min.z, v.z)};
                    box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y),
                               std::max(box.max.z, v.z)};
                }
                // A triangle counts as sent only if all three of its vertices fall in the run.
                // With first 4 and count 6, that is triangles 4 to 7.
                const bool inRun = i >= run.first && i + 2 < run.first + run.count;
                if (inRun) ++sent;
                else ++skipped;
                // Only triangles whose box the view keeps must be in the run; the run may still
                // hold extra triangles that the box test would drop.
                if (!boxOutsideView(view, box)) {
                    EXPECT_TRUE(inRun) << c.what << ": strip " << s << ", triangle " << i;
                }
            }
        }
        // Without these two counts, a run that sent nothing or everything could pass unnoticed.
        EXPECT_GT(sent, 0) << c.what;
        EXPECT_GT(skipped, 0) << c.what << ": some of the landscape lies outside every view";
    }
}

TEST_F(TerrainRunsTest, NothingIsSentLookingAwayFromTheLandscape) {
    // West of the landscape, facing west.
    const ViewPlanes view = viewPlanesOf(90, {-10, 140, 160});
    // With the eye at x = -10 facing west, every strip lies behind the view, so each run must be
    // empty.
    for (int s = 0; s < terrainStripCount; ++s) EXPECT_EQ(visibleStripRun(view, s).count, 0);
}

TEST_F(TerrainRunsTest, AllOfEveryStripIsSentWhenTheWholeLandscapeIsAhead) {
    // High above the south, looking north: all of it inside the view.
    const ViewPlanes view = viewPlanesOf(0, {157.5f, 140, 900});
    for (int s = 0; s < terrainStripCount; ++s) {
        const StripRun run = visibleStripRun(view, s);
        EXPECT_EQ(run.first, 0) << "strip " << s;
        // A full run starts at 0 and covers every vertex of the strip.
        EXPECT_EQ(run.count, terrainStripLength) << "strip " << s;
    }
}

}  // namespace
