// The show checker's report: the first OpenGL error, the frame that raised it and its show time.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/scratch_dir.h"
#include "support/test_files.h"
#include "tools/capture/commands.h"
#include "tools/capture/show_stepper.h"

namespace {

// Just enough data for the intro and the orbit part.
void writeFirstPartsData(const ScratchDir& dir) {
    dir.write("data/font.sff", standardFontFile());
    dir.write("data/intro.bmp", solidBitmap(512, 128, {200, 100, 50}));
    dir.write("data/quillfen-grup.bmp", solidBitmap(256, 256, {0, 0, 90}));
    dir.write("data/one_ring.bmp", solidBitmap(128, 128, {220, 180, 60}));
}

TEST(ShowCheck, ErrorAlreadyRaisedCountsAgainstTheFirstFrame) {
    ScratchDir dir;
    writeFirstPartsData(dir);
    glEnable(GL_RGBA);  // not a capability
    const ShowCheck check = checkShow(1000);
    EXPECT_EQ(check.error, static_cast<uint32_t>(GL_INVALID_ENUM));
    EXPECT_EQ(check.frames, 1u);
    EXPECT_EQ(check.errorShowMs, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the flag was read, so cleared";
}

// With the modelview stack left full, the intro (which pushes nothing) draws cleanly and the
// first dart of the orbit part overflows it: the error is the show's own call, mid-show.
TEST(ShowCheck, FindsTheFrameWhoseCallRaisedTheError) {
    ScratchDir dir;
    writeFirstPartsData(dir);
    GLint maxDepth = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
    glMatrixMode(GL_MODELVIEW);
    for (int depth = 1; depth < maxDepth; ++depth) glPushMatrix();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const ShowCheck check = checkShow(1000);
    EXPECT_EQ(check.error, static_cast<uint32_t>(GL_STACK_OVERFLOW));
    EXPECT_GE(check.errorShowMs, partStartShowMs(1));
    EXPECT_LT(check.errorShowMs, partStartShowMs(2));
    EXPECT_GT(check.frames, 7u) << "every intro frame passed";
}

}  // namespace
