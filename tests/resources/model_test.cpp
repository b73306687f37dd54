// What loadModel reads from a ".mod" file and what it rejects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "resources/model.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// Three vertices with distinct coordinates, one with a negative x and a fractional y, so that
// vertex order and bounds can be checked exactly.
const std::vector<Vec3> triangle = {{1, 2, 3}, {4, 5, 6}, {-7, 8.5f, 9}};
// The corners name the vertices in reverse order, and each corner has its own s and t, so a corner
// paired with the wrong vertex or coordinates would show.
const ModelFace face210 = {{2, 1, 0}, {0.25f, 0.5f, 0.75f}, {0.1f, 0.2f, 0.3f}};

TEST(Model, ReadsCountsVerticesAndFacesAsStored) {
    ScratchDir dir;
    const Bytes file = modelFile(triangle, {face210});
    // Two 2-byte counts, three vertices of three 4-byte floats each, and one face of three 2-byte
    // indices plus six 4-byte floats (6 + 24 = 30).
    ASSERT_EQ(file.size(), 70u) << "3 vertices and 1 face: 4 + 36 + 30 bytes";
    dir.write("data/tri.mod", file);

    MeshModel* model = loadModel("data/tri.mod");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->vertexCount, 3);
    EXPECT_EQ(model->faceCount, 1);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(model->vertices[v].x, triangle[v].x) << "vertex " << v;
        EXPECT_EQ(model->vertices[v].y, triangle[v].y) << "vertex " << v;
        EXPECT_EQ(model->vertices[v].z, triangle[v].z) << "vertex " << v;
    }
    // MeshFace is packed: its fields are copied out (int{}, float{}) before being compared.
    const MeshFace& face = model->faces[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(int{face.vertexIndex[k]}, int{face210.vertexIndex[k]}) << "corner " << k;
        EXPECT_EQ(float{face.s[k]}, float{face210.s[k]}) << "corner " << k;
        EXPECT_EQ(float{face.t[k]}, float{face210.t[k]}) << "corner " << k;
    }
    freeModel(model);
}

// Each face corner draws as its vertex with its picture coordinates; corners equal in all
// three share one element, and corners of one vertex with other coordinates do not.
TEST(Model, CornersHoldEachFaceCornerAndShareOnlyExactRepeats) {
    ScratchDir dir;
    const std::vector<ModelFace> faces = {
        face210,
        {{0, 1, 2}, {0.25f, 0.5f, 0.75f}, {0.3f, 0.2f, 0.1f}},  // 0 and 2 with other coordinates
        {{1, 2, 0}, {0.5f, 0.25f, 0.75f}, {0.2f, 0.1f, 0.3f}},  // the first face's corners again
    };
    dir.write("data/corners.mod", modelFile(triangle, faces));
    MeshModel* model = loadModel("data/corners.mod");
    ASSERT_NE(model, nullptr);
    // Traced: the second face's vertex 1 at (0.5, 0.2) repeats the first face's corner, while its
    // vertices 0 and 2 have other s, so they are new. The third face repeats all three of the
    // first face's corners and adds none.
    EXPECT_EQ(model->cornerCount, 5u) << "3 of the first face, 2 new of the second";
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            // cornerIndices holds three entries per face in face order, so corner k of face f sits
            // at 3 f + k.
            const uint32_t element = model->cornerIndices[3 * f + k];
            ASSERT_LT(element, model->cornerCount) << "face " << f << " corner " << k;
            const MeshCorner& c = model->corners[element];
            const Vec3& v = triangle[faces[f].vertexIndex[k]];
            EXPECT_EQ(c.s, faces[f].s[k]) << "face " << f << " corner " << k;
            EXPECT_EQ(c.t, faces[f].t[k]) << "face " << f << " corner " << k;
            EXPECT_EQ(c.position.x, v.x) << "face " << f << " corner " << k;
            EXPECT_EQ(c.position.y, v.y) << "face " << f << " corner " << k;
            EXPECT_EQ(c.position.z, v.z) << "face " << f << " corner " << k;
        }
    }
    freeModel(model);
}

// The bounds hold the model turned any way about +y: the reach is the furthest vertex from
// the y axis, here (-7, 9) at the root of 130.
TEST(Model, BoundsReachTheFurthestVertexAndTheLowestAndHighest) {
    ScratchDir dir;
    dir.write("data/tri.mod", modelFile(triangle, {face210}));
    MeshModel* model = loadModel("data/tri.mod");
    ASSERT_NE(model, nullptr);
    // Squared distances from the y axis are 1 + 9 = 10, 16 + 36 = 52 and 49 + 81 = 130, so the
    // third vertex sets the reach.
    EXPECT_FLOAT_EQ(model->reachXZ, std::sqrt(130.0f));
    // The y values are 2, 5 and 8.5.
    EXPECT_EQ(model->minY, 2.0f);
    EXPECT_EQ(model->maxY, 8.5f);
    freeModel(model);
}

TEST(Model, LoadsModelsWithoutFaces) {
    const std::vector<Vec3> none;
    // A full vertex list and an empty one, each loaded in its own scratch folder.
    for (const auto& vertices : {triangle, none}) {
        ScratchDir dir;
        dir.write("data/empty.mod", modelFile(vertices, {}));
        MeshModel* model = loadModel("data/empty.mod");
        ASSERT_NE(model, nullptr) << vertices.size() << " vertices";
        EXPECT_EQ(model->vertexCount, vertices.size());
        EXPECT_EQ(model->faceCount, 0);
        freeModel(model);
    }
}

TEST(Model, AcceptsTheLastVertexIndex) {
    ScratchDir dir;
    // Index 2 is vertexCount - 1, the highest index that names a vertex, and all three corners use
    // it.
    dir.write("data/last.mod", modelFile(triangle, {{{2, 2, 2}, {}, {}}}));
    MeshModel* model = loadModel("data/last.mod");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(int{model->faces[0].vertexIndex[0]}, 2);
    freeModel(model);
}

struct ModelCase {
    const char* name;
    Bytes file;
};

// Keeps the first size bytes of a valid file, so the file ends partway through a field.
Bytes cut(Bytes file, size_t size) {
    file.resize(size);
    return file;
}

TEST(Model, RejectsShortFilesAndIndicesPastTheLastVertex) {
    const Bytes good = modelFile(triangle, {face210, face210});
    // The good file declares two faces, so each cut leaves fewer bytes than its counts promise.
    // "no faces" ends right after the 36 bytes of vertices.
    const ModelCase cases[] = {
        {"empty file", {}},
        {"vertex count only", cut(good, 2)},
        {"one byte of the face count", cut(good, 3)},
        {"counts only", cut(good, 4)},
        {"vertices cut short", cut(good, 4 + 35)},
        {"no faces", cut(good, 4 + 36)},
        {"second face cut short", cut(good, good.size() - 1)},
        {"index equal to the vertex count", modelFile(triangle, {{{0, 3, 1}, {}, {}}})},
        {"index 65535", modelFile(triangle, {face210, {{0, 1, 65535}, {}, {}}})},
        {"faces without vertices", modelFile({}, {{{0, 0, 0}, {}, {}}})},
    };
    // Each case gets a fresh folder, and freeModel runs on whatever the load returned, so a
    // wrongly accepted file is still freed.
    for (const ModelCase& c : cases) {
        ScratchDir dir;
        dir.write("data/bad.mod", c.file);
        MeshModel* model = loadModel("data/bad.mod");
        EXPECT_EQ(model, nullptr) << c.name;
        freeModel(model);
    }
}

TEST(Model, MissingFileGivesNull) {
    ScratchDir dir;
    // Nothing is written, so the path does not exist.
    EXPECT_EQ(loadModel("data/none.mod"), nullptr);
}

TEST(Model, FreeingNullDoesNothing) {
    // EXPECT_EXIT runs the block in a child process, so a crash on null fails this test without
    // ending the whole run.
    EXPECT_EXIT(
        {
            freeModel(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
