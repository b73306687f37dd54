// The capture tool's command line: the forms it takes and the ones it turns away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/arguments.h"

namespace {

// Puts the program name in front as argv[0], and on every call checks that a refusal (0) comes
// with a reason and an acceptance with none.
int parse(std::vector<const char*> words, CaptureArgs& args) {
    words.insert(words.begin(), "vellmora-capture");
    std::string error;
    const int ok = parseCaptureArgs(static_cast<int>(words.size()), words.data(), args, error);
    EXPECT_EQ(ok == 0, !error.empty()) << "a refusal comes with its reason, and only a refusal";
    return ok;
}

TEST(CaptureArguments, FramesTakesSortedDistinctTimes) {
    CaptureArgs args;
    // The input order and the repeated 80000 are both dropped: the times come back ascending, each
    // once.
    ASSERT_EQ(parse({"frames", "out", "--at", "80000,0,3000,80000"}, args), 1);
    EXPECT_EQ(args.command, CaptureCommand::Frames);
    EXPECT_EQ(args.output, "out");
    EXPECT_EQ(args.atMs, (std::vector<uint32_t>{0, 3000, 80000}));
}

TEST(CaptureArguments, VideoTakesRateScaleAndEnd) {
    CaptureArgs args;
    // With only the output given, the defaults are 60 fps, scale 1 and untilMs 0.
    ASSERT_EQ(parse({"video", "show.mp4"}, args), 1);
    EXPECT_EQ(args.fps, 60);
    EXPECT_EQ(args.scale, 1);
    EXPECT_EQ(args.untilMs, 0u) << "0: the whole show";

    // The same args is parsed again, so each option given here must overwrite what the first parse
    // left, in whatever order the options come.
    ASSERT_EQ(parse({"video", "show.mp4", "--scale", "2", "--fps", "30", "--until", "1010"}, args),
              1);
    EXPECT_EQ(args.output, "show.mp4");
    EXPECT_EQ(args.fps, 30);
    EXPECT_EQ(args.scale, 2);
    EXPECT_EQ(args.untilMs, 1010u);
}

TEST(CaptureArguments, FramesAndVideoTakeThePictureOptions) {
    const std::vector<std::vector<const char*>> forms = {
        {"frames", "out", "--at", "0", "--scale", "3", "--supersample", "2", "--pixels", "4"},
        {"video", "show.mp4", "--scale", "3", "--supersample", "2", "--pixels", "4"},
    };
    // A fresh CaptureArgs for each form, so both start from the defaults of 1 checked below.
    for (const std::vector<const char*>& form : forms) {
        CaptureArgs args;
        EXPECT_EQ(args.supersample, 1);
        EXPECT_EQ(args.pixels, 1);
        ASSERT_EQ(parse(form, args), 1) << form[0];
        EXPECT_EQ(args.scale, 3) << form[0];
        EXPECT_EQ(args.supersample, 2) << form[0];
        EXPECT_EQ(args.pixels, 4) << form[0];
    }
}

TEST(CaptureArguments, BenchTakesJson) {
    CaptureArgs args;
    ASSERT_EQ(parse({"bench", "--json"}, args), 1);
    EXPECT_EQ(args.command, CaptureCommand::Bench);
    EXPECT_TRUE(args.json);
    // bench takes no output path, but --scale still applies to it.
    ASSERT_EQ(parse({"bench", "--scale", "3"}, args), 1);
    EXPECT_EQ(args.scale, 3);
}

TEST(CaptureArguments, CheckTakesStep) {
    CaptureArgs args;
    ASSERT_EQ(parse({"check"}, args), 1);
    EXPECT_EQ(args.command, CaptureCommand::Check);
    EXPECT_EQ(args.stepMs, 16u);
    // The step defaults to 16 ms, and --step replaces it.
    ASSERT_EQ(parse({"check", "--step", "1000"}, args), 1);
    EXPECT_EQ(args.stepMs, 1000u);
}

// The edges tried here: fps 0 and 1001, scale 5, supersample 0, pixels 5, step 0 and 1000001, and
// an explicit --until 0. Options are also tied to commands: --fps and --until only for video,
// --json only for bench, --step only for check, --pixels not for bench.
TEST(CaptureArguments, RefusesWhatIsNotOneOfTheForms) {
    const std::vector<std::vector<const char*>> refused = {
        {},
        {"play"},
        {"frames", "out"},                       // no times
        {"frames", "--at", "3000"},              // no folder
        {"frames", "out", "--at", "3000,"},      // empty time
        {"frames", "out", "--at", "-5"},
        {"frames", "out", "--at", "1e3"},
        {"frames", "out", "--at", "4294967296"},  // past 32 bits
        {"frames", "out", "--at"},
        {"frames", "out", "--at", "0", "--fps", "30"},
        {"video", "show.mp4", "--fps", "0"},
        {"video", "show.mp4", "--fps", "1001"},
        {"video", "show.mp4", "--scale", "5"},
        {"video", "show.mp4", "--supersample", "0"},
        {"frames", "out", "--at", "0", "--pixels", "5"},
        {"bench", "--pixels", "2"},
        {"video", "show.mp4", "--until", "0"},
        {"video", "show.mp4", "--json"},
        {"bench", "--until", "1000"},
        {"bench", "extra"},
        {"check", "--step", "0"},
        {"check", "--step", "1000001"},
        {"check", "--step"},
        {"check", "--json"},
        {"bench", "--step", "16"},
    };
    // The joined words go into the failure message to show which form was wrongly accepted.
    for (const auto& words : refused) {
        CaptureArgs args;
        std::string line;
        for (const char* word : words) line += std::string(" ") + word;
        EXPECT_EQ(parse(words, args), 0) << "accepted:" << line;
    }
}

}  // namespace
