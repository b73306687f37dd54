// The generated models, loaded with loadModel: closed, wound outward, sized for the placement
// table, textured from the right regions of tree.bmp, and a horse that reads as one in
// silhouette.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "data_files.h"
#include "resources/model.h"
#include "support/frame.h"

namespace {

// Frees the model when the object leaves scope, including when an ASSERT returns early from the
// test.
struct Loaded {
    MeshModel* model;
    explicit Loaded(const char* name) : model(loadModel(dataPath(name).c_str())) {}
    ~Loaded() { freeModel(model); }
};

struct Box {
    // The corners start inverted at plus and minus 1e9, so the first vertex sets both. A model
    // with no vertices keeps these values.
    Vec3 low{1e9f, 1e9f, 1e9f};
    Vec3 high{-1e9f, -1e9f, -1e9f};
};

Box boundsOf(const MeshModel& m) {
    Box box;
    for (int i = 0; i < m.vertexCount; ++i) {
        const Vec3& v = m.vertices[i];
        box.low = {std::min(box.low.x, v.x), std::min(box.low.y, v.y), std::min(box.low.z, v.z)};
        box.high = {std::max(box.high.x, v.x), std::max(box.high.y, v.y), std::max(box.high.z, v.z)};
    }
    return box;
}

int findRoot(std::vector<int>& parent, int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

const char* const modelNames[] = {"tree.mod", "horse.mod", "rock2.mod", "rock3.mod"};

TEST(DataModels, EveryModelIsClosedAndEveryEdgeMeetsItsTwinOnce) {
    for (const char* name : modelNames) {
        const Loaded loaded(name);
        ASSERT_NE(loaded.model, nullptr) << name << " does not load";
        const MeshModel& m = *loaded.model;
        ASSERT_GT(m.faceCount, 0) << name;
        std::map<std::pair<int, int>, int> edges;
        for (int f = 0; f < m.faceCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                // Each triangle contributes its three directed edges in winding order. In a closed
                // mesh wound one way, each directed edge occurs once and its reverse occurs once,
                // from the neighbouring face.
                const int a = m.faces[f].vertexIndex[k], b = m.faces[f].vertexIndex[(k + 1) % 3];
                // Indices are unsigned 16-bit, so only the upper bound needs checking.
                ASSERT_LT(a, m.vertexCount) << name;
                ++edges[{a, b}];
            }
        }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            const auto twin = edges.find({edge.second, edge.first});
            // An edge fails in three cases: it appears twice (two faces wound alike across it),
            // its reverse is missing (a hole), or its reverse repeats (more than two faces meet
            // there).
            if (count != 1 || twin == edges.end() || twin->second != 1) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << name << ": edges without exactly one opposite twin";
    }
}

TEST(DataModels, EveryPieceIsWoundOutward) {
    // With every edge matched, a piece whose triangles face outward encloses a positive volume.
    for (const char* name : modelNames) {
        const Loaded loaded(name);
        ASSERT_NE(loaded.model, nullptr) << name;
        const MeshModel& m = *loaded.model;
        std::vector<int> parent(m.vertexCount);
        std::iota(parent.begin(), parent.end(), 0);
        for (int f = 0; f < m.faceCount; ++f) {
            const uint16_t* v = m.faces[f].vertexIndex;
            // Joining each face's three vertices leaves one root per connected piece of the mesh.
            parent[findRoot(parent, v[0])] = findRoot(parent, v[1]);
            parent[findRoot(parent, v[1])] = findRoot(parent, v[2]);
        }
        std::map<int, double> volumes;
        for (int f = 0; f < m.faceCount; ++f) {
            const uint16_t* v = m.faces[f].vertexIndex;
            const Vec3 &a = m.vertices[v[0]], &b = m.vertices[v[1]], &c = m.vertices[v[2]];
            Vec3 bc;
            vecCross(bc, b, c);
            // Adds the signed volume of the tetrahedron from the origin to this face, a dot (b
            // cross c) / 6. Summed over a closed piece, this is its enclosed volume wherever the
            // origin lies, and it is positive when faces wind counterclockwise seen from outside.
            volumes[findRoot(parent, v[0])] += (a.x * bc.x + a.y * bc.y + a.z * bc.z) / 6.0;
        }
        for (const auto& [piece, volume] : volumes) {
            // The 1e-4 floor also rejects pieces whose volume cancels to about zero.
            EXPECT_GT(volume, 1e-4) << name << ": a piece is wound inward or flat";
        }
    }
}

TEST(DataModels, SizesFitThePlacementTable) {
    struct Expected {
        const char* name;
        float shortest, longest;  // of the largest side of the bounding box
    };
    const Expected expected[] = {
        {"tree.mod", 15, 25}, {"horse.mod", 3.5f, 4.5f}, {"rock2.mod", 3, 8}, {"rock3.mod", 3, 8}};
    for (const Expected& e : expected) {
        const Loaded loaded(e.name);
        ASSERT_NE(loaded.model, nullptr) << e.name;
        const Box box = boundsOf(*loaded.model);
        // Only the largest side of the bounding box is bounded; the other two sides are free.
        const float largest = std::max({box.high.x - box.low.x, box.high.y - box.low.y,
                                        box.high.z - box.low.z});
        EXPECT_GE(largest, e.shortest) << e.name;
        EXPECT_LE(largest, e.longest) << e.name;
        // Origin at the centre of the base: the base at or just below y = 0, centred on the
        // vertical axis.
        EXPECT_LE(box.low.y, 0.0f) << e.name;
        // The base may sink at most 1.5 units below y = 0.
        EXPECT_GE(box.low.y, -1.5f) << e.name;
        // Equivalent to the box centre lying within an eighth of the width plus 0.25 of the axis.
        // For example, x from -2 to 3 gives |1| < 0.25 * 5 + 0.5 = 1.75, which passes.
        EXPECT_LT(std::abs(box.high.x + box.low.x), 0.25f * (box.high.x - box.low.x) + 0.5f)
            << e.name;
        EXPECT_LT(std::abs(box.high.z + box.low.z), 0.25f * (box.high.z - box.low.z) + 0.5f)
            << e.name;
    }
}

TEST(DataModels, TreeCrownsLeaveRoomForNeighboursTenUnitsApart) {
    const Loaded loaded("tree.mod");
    ASSERT_NE(loaded.model, nullptr);
    float reach = 0;
    for (int i = 0; i < loaded.model->vertexCount; ++i) {
        const Vec3& v = loaded.model->vertices[i];
        // Horizontal distance from the vertical axis, ignoring height. Below 5, two trees ten
        // units apart cannot touch.
        reach = std::max(reach, std::hypot(v.x, v.z));
    }
    EXPECT_LT(reach, 5.0f);
    EXPECT_GT(reach, 2.5f) << "expected a crown, not a pole";
}

TEST(DataModels, RocksDiffer) {
    const Loaded a("rock2.mod"), b("rock3.mod");
    ASSERT_NE(a.model, nullptr);
    ASSERT_NE(b.model, nullptr);
    const Box ba = boundsOf(*a.model), bb = boundsOf(*b.model);
    // Sum of the differences of the three box sides. For example, sides 4, 3, 5 against 4.5, 3,
    // 5.8 give 0.5 + 0 + 0.8 = 1.3, which passes.
    const float difference = std::abs((ba.high.x - ba.low.x) - (bb.high.x - bb.low.x)) +
                             std::abs((ba.high.y - ba.low.y) - (bb.high.y - bb.low.y)) +
                             std::abs((ba.high.z - ba.low.z) - (bb.high.z - bb.low.z));
    EXPECT_GT(difference, 1.0f);
}

TEST(DataModels, TreeTrunkSamplesBarkAndTheCrownSamplesNeedles) {
    const Loaded loaded("tree.mod");
    ASSERT_NE(loaded.model, nullptr);
    const LoadedPicture texture = loadPicture("tree.bmp");
    ASSERT_GT(texture.width, 0);
    const MeshModel& m = *loaded.model;
    int trunk = 0, barkOnTrunk = 0, crown = 0, needlesOnCrown = 0;
    for (int f = 0; f < m.faceCount; ++f) {
        const MeshFace& face = m.faces[f];
        // Each face is classed by its widest horizontal reach and its highest vertex. Trunk faces
        // stay within 0.7 of the axis and below 2.5 high; crown faces reach past 1.2; faces in
        // between are not counted.
        float farthest = 0, highest = -1e9f;
        for (const uint16_t i : face.vertexIndex) {
            const Vec3& v = m.vertices[i];
            farthest = std::max(farthest, std::hypot(v.x, v.z));
            highest = std::max(highest, v.y);
        }
        // The texture is sampled once per face, at the mean of its three texture coordinates.
        const float s = (face.s[0] + face.s[1] + face.s[2]) / 3;
        const float t = (face.t[0] + face.t[1] + face.t[2]) / 3;
        // s wraps by its fractional part: s = 1.25 on a 64-wide texture gives column 16. The %
        // keeps a rounding up to the full width in range, while t is clamped to a row, not
        // wrapped.
        const int x = static_cast<int>((s - std::floor(s)) * texture.width) % texture.width;
        const int y = std::clamp(static_cast<int>(t * texture.height), 0, texture.height - 1);
        const Rgbf c = texture.at(x, y);
        if (farthest < 0.7f && highest < 2.5f) {
            ++trunk;
            // Brown is taken as red above green above blue.
            if (c.r > c.g && c.g > c.b) ++barkOnTrunk;  // brown
        } else if (farthest > 1.2f) {  // every crown face reaches out to a cone's rim
            ++crown;
            if (c.g > c.r && c.g > c.b) ++needlesOnCrown;  // green
        }
    }
    ASSERT_GT(trunk, 0);
    ASSERT_GT(crown, 0);
    // At least nine in ten faces must show the expected colour, rounded down. For example, 25
    // trunk faces need 22.
    EXPECT_GE(barkOnTrunk, trunk * 9 / 10);
    EXPECT_GE(needlesOnCrown, crown * 9 / 10);
}

// Lit runs along one row of the frame.
std::vector<std::pair<int, int>> litRuns(const Frame& frame, int y) {
    std::vector<std::pair<int, int>> runs;
    // A lit pixel (red at 128 or more) extends the last run when it directly follows it, or else
    // starts a new one. Runs are inclusive column pairs, left to right.
    for (int x = 0; x < pictureWidth; ++x) {
        if (frame.at(x, y).r < 128) continue;
        if (runs.empty() || runs.back().second != x - 1) runs.push_back({x, x});
        else runs.back().second = x;
    }
    return runs;
}

TEST(DataModels, HorseReadsAsAHorseFromTheSide) {
    const Loaded loaded("horse.mod");
    ASSERT_NE(loaded.model, nullptr);
    // Side view, facing +x: model x from -2.5 to 2.5 across, y from -0.5 to 3.25 up.
    glViewport(0, 0, pictureWidth, pictureHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A box 5 units wide and 3.75 high, matching the rowOf and unitsOf conversions below.
    glOrtho(-2.5, 2.5, -0.5, 3.25, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With back faces culled, a region wound inward would show as a dark gap in the silhouette.
    glEnable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    drawModel(loaded.model);
    glDisable(GL_CULL_FACE);
    const Frame frame = readFrame();
    // Model height to frame row, with row 0 at the top: y = 3.25 maps to row 0 and y = -0.5 to
    // pictureHeight.
    const auto rowOf = [](float y) { return static_cast<int>((3.25f - y) / 3.75f * pictureHeight); };
    // Pixels to model units: 5 units span pictureWidth pixels.
    const auto unitsOf = [](int pixels) { return pixels * 5.0f / pictureWidth; };

    const auto legs = litRuns(frame, rowOf(0.6f));
    ASSERT_GE(legs.size(), 2u) << "expected legs apart from each other near the ground";
    // At leg height, the gap from the end of the first lit run to the start of the last one must
    // exceed one unit.
    EXPECT_GT(unitsOf(legs.back().first - legs.front().second), 1.0f)
        << "expected the belly's gap between fore and hind legs";

    const auto body = litRuns(frame, rowOf(2.1f));
    ASSERT_FALSE(body.empty());
    const auto longest = std::max_element(body.begin(), body.end(), [](auto a, auto b) {
        return a.second - a.first < b.second - b.first;
    });
    EXPECT_GT(unitsOf(longest->second - longest->first), 2.0f) << "expected a long barrel";

    // The head is carried high at the front.
    int topRow = pictureHeight, topX = 0, left = pictureWidth, right = 0;
    // Rows are scanned top down, and only a strictly higher row replaces topX, so topX is the
    // leftmost lit pixel of the top row. It must lie in the right third of the lit width, toward
    // +x.
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            if (frame.at(x, y).r < 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            if (y < topRow) {
                topRow = y;
                topX = x;
            }
        }
    }
    EXPECT_GT(topX, left + (right - left) * 2 / 3) << "expected the highest point at the head end";
}

}  // namespace
