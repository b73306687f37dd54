// The offscreen host's two ways of reading a frame back: at once, and queued through pixel
// buffers while the next frame is drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "platform/offscreen.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Clears to colour, with a white pixel in the top-left corner to show which way up rows come.
void drawFrame(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, offscreenPictureHeight() - 1, 1, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

Bytes pixelsNow() {
    Bytes rgba(static_cast<size_t>(offscreenPictureWidth()) * offscreenPictureHeight() * 4);
    offscreenReadPixels(rgba.data());
    return rgba;
}

TEST(OffscreenRead, QueuedFramesComeOutInOrderAndAsReadAtOnce) {
    drawFrame(1, 0, 0);
    const Bytes red = pixelsNow();
    offscreenQueueRead();
    drawFrame(0, 1, 0);
    const Bytes green = pixelsNow();
    offscreenQueueRead();
    drawFrame(0, 0, 1);  // drawn while both are queued: neither may see it

    ASSERT_EQ(red[0] + red[1] + red[2], 3 * 255) << "expected the white corner at the top left";
    ASSERT_EQ(red[4], 255);
    Bytes taken(red.size());
    offscreenTakeRead(taken.data());
    EXPECT_TRUE(taken == red) << "expected the first queued frame first";
    offscreenTakeRead(taken.data());
    EXPECT_TRUE(taken == green) << "expected the second queued frame next";
    offscreenQueueRead();
    offscreenTakeRead(taken.data());
    EXPECT_EQ(taken[4 + 2], 255) << "expected the slots to be reused for the blue frame";
}

}  // namespace
