// Entry of every render test: one offscreen context for the whole process.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/offscreen.h"

namespace {

class OffscreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!offscreenOpen()) {
            std::fprintf(stderr, "no offscreen OpenGL context (EGL surfaceless on Mesa)\n");
            std::abort();
        }
    }
    void TearDown() override { offscreenClose(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);
    return RUN_ALL_TESTS();
}
