// Setting the orbit part up and taking it down: the pictures it loads, and the process ending
// when one of them is missing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "parts/orbit/orbit_part.h"
#include "parts/orbit/ring_mesh.h"
#include "resources/textures.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// The dying process never runs its destructors: it reports how far the set-up got and removes
// its own scratch directory on the way out.
std::filesystem::path dyingScratch;

void reportSetUpOnExit() {
    std::fprintf(stderr, "slot 1 %s, ring %s\n",
                 glIsTexture(textureName(1)) ? "filled" : "empty",
                 ringPositions[0].x == 56 ? "built" : "not built");
    std::filesystem::remove_all(dyingScratch);
}

struct MissingPicture {
    bool backgroundPresent;
    const char* expected;  // on standard error
};

TEST(OrbitInitTest, MissingPictureEndsTheProcessNamingIt) {
    const MissingPicture cases[] = {
        // The ring's picture is not tried once the backdrop has failed.
        {false, "data/quillfen-grup\\.bmp.*slot 1 empty, ring built"},
        {true,  "data/one_ring\\.bmp.*slot 1 filled, ring built"},
    };
    for (const MissingPicture& c : cases) {
        ScratchDir dir;
        if (c.backgroundPresent) {
            dir.write("data/quillfen-grup.bmp", solidBitmap(32, 32, {9, 9, 9}));
        }
        EXPECT_EXIT(
            {
                dyingScratch = dir.root();
                std::atexit(reportSetUpOnExit);
                orbitPartInit();
                std::fprintf(stderr, "init returned\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), c.expected);
    }
}

TEST(OrbitInitTest, TeardownReleasesBothPictures) {
    ScratchDir dir;
    dir.write("data/quillfen-grup.bmp", solidBitmap(32, 32, {9, 9, 9}));
    dir.write("data/one_ring.bmp", solidBitmap(32, 32, {99, 99, 99}));
    orbitPartInit();
    const GLuint background = textureName(1), ring = textureName(2);
    EXPECT_TRUE(glIsTexture(background));
    EXPECT_TRUE(glIsTexture(ring));
    EXPECT_NE(background, ring);
    orbitPartTeardown();
    EXPECT_FALSE(glIsTexture(background));
    EXPECT_FALSE(glIsTexture(ring));
}

}  // namespace
