// The capture tool's command line: the forms it takes, and for the ones it turns away, a reason
// that says which kind of mistake it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/arguments.h"

namespace {

// Runs the parser the way main would: the test's words follow a program name in argv[0]. It
// returns the parser's result, 1 when the line is accepted and 0 when it is refused, as the tests
// below expect.
int parse(std::vector<const char*> words, CaptureArgs& args, std::string& error) {
    words.insert(words.begin(), "vellmora-capture");
    // Cleared first, so that a reason left over from an earlier call on the same string cannot
    // satisfy the check below.
    error.clear();
    const int ok = parseCaptureArgs(static_cast<int>(words.size()), words.data(), args, error);
    // The contract the parser keeps on every call: it writes a reason exactly when it refuses. An
    // accepted line with text in error fails here, and so does a refusal with no reason.
    EXPECT_EQ(ok == 0, !error.empty()) << "a refusal comes with its reason, and only a refusal";
    return ok;
}

// For tests that only need to know whether the line is accepted; the reason is still checked
// against the result inside the other overload.
int parse(std::vector<const char*> words, CaptureArgs& args) {
    std::string error;
    return parse(std::move(words), args, error);
}

// The words as they would be typed, for failure messages: each word gets a leading space, so
// {"check", "-x"} gives " check -x".
std::string joined(const std::vector<const char*>& words) {
    std::string line;
    for (const char* word : words) line += std::string(" ") + word;
    return line;
}

// The times are sorted and duplicates dropped: "80000,0,3000,80000" becomes 0, 3000, 80000.
TEST(CaptureArguments, FramesTakesSortedDistinctTimes) {
    CaptureArgs args;
    ASSERT_EQ(parse({"frames", "out", "--at", "80000,0,3000,80000"}, args), 1);
    EXPECT_EQ(args.command, CaptureCommand::Frames);
    EXPECT_EQ(args.output, "out");
    EXPECT_EQ(args.atMs, (std::vector<uint32_t>{0, 3000, 80000}));
}

// The defaults are checked first. The second parse reuses the same args, so its checks pass only
// if the parser writes each option given on the line.
TEST(CaptureArguments, VideoTakesRateScaleAndEnd) {
    CaptureArgs args;
    ASSERT_EQ(parse({"video", "show.mp4"}, args), 1);
    EXPECT_EQ(args.fps, 60);
    EXPECT_EQ(args.scale, 1);
    EXPECT_EQ(args.supersample, 1);
    EXPECT_EQ(args.pixels, 1);
    EXPECT_EQ(args.untilMs, 0u) << "0: the whole show";
    EXPECT_FALSE(args.force);

    ASSERT_EQ(parse({"video", "show.mp4", "--scale", "2", "--fps", "30", "--until", "1010"}, args),
              1);
    EXPECT_EQ(args.output, "show.mp4");
    EXPECT_EQ(args.fps, 30);
    EXPECT_EQ(args.scale, 2);
    EXPECT_EQ(args.untilMs, 1010u);
}

// Both commands take the same picture options. When --pixels is not given it stays at 1, and that
// is what lets it sit beside --scale and --supersample.
TEST(CaptureArguments, FramesAndVideoTakeThePictureOptions) {
    const std::vector<std::vector<const char*>> forms = {
        {"frames", "out", "--at", "0", "--scale", "3", "--supersample", "2"},
        {"video", "show.mp4", "--scale", "3", "--supersample", "2"},
    };
    for (const std::vector<const char*>& form : forms) {
        CaptureArgs args;
        ASSERT_EQ(parse(form, args), 1) << form[0];
        EXPECT_EQ(args.scale, 3) << form[0];
        EXPECT_EQ(args.supersample, 2) << form[0];
        EXPECT_EQ(args.pixels, 1) << form[0];
    }
}

// --json is bench's own option, but bench also takes --scale.
TEST(CaptureArguments, BenchTakesJson) {
    CaptureArgs args;
    ASSERT_EQ(parse({"bench", "--json"}, args), 1);
    EXPECT_EQ(args.command, CaptureCommand::Bench);
    EXPECT_TRUE(args.json);
    ASSERT_EQ(parse({"bench", "--scale", "3"}, args), 1);
    EXPECT_EQ(args.scale, 3);
}

// With no --step, the checker steps the show 16 ms at a time.
TEST(CaptureArguments, CheckTakesStep) {
    CaptureArgs args;
    ASSERT_EQ(parse({"check"}, args), 1);
    EXPECT_EQ(args.command, CaptureCommand::Check);
    EXPECT_EQ(args.stepMs, 16u);
    ASSERT_EQ(parse({"check", "--step", "1000"}, args), 1);
    EXPECT_EQ(args.stepMs, 1000u);
}

// Each of these lines is accepted, with Help or Version as the command, wherever the flag stands.
// That holds even after a command, and even after "--fps 7", which frames does not take.
TEST(CaptureArguments, HelpAndVersionWinWhereverTheyStand) {
    const struct {
        std::vector<const char*> words;
        CaptureCommand command;
    } cases[] = {
        {{"--help"}, CaptureCommand::Help},
        {{"-h"}, CaptureCommand::Help},
        {{"help"}, CaptureCommand::Help},
        {{"video", "--help"}, CaptureCommand::Help},
        {{"frames", "out", "--fps", "7", "-h"}, CaptureCommand::Help},  // despite the mistake
        {{"--version"}, CaptureCommand::Version},
        {{"bench", "--version"}, CaptureCommand::Version},
    };
    // Each case gets fresh args, so nothing from an earlier case can make it pass.
    for (const auto& c : cases) {
        CaptureArgs args;
        ASSERT_EQ(parse(c.words, args), 1) << "refused:" << joined(c.words);
        EXPECT_EQ(args.command, c.command) << joined(c.words);
    }
}

// Every option in both spellings, and at both ends of its range.
TEST(CaptureArguments, ValuesComeAfterASpaceOrAnEqualsSign) {
    // Each row is a line and the value of every field after parsing; fields the line does not set
    // keep the defaults seen above. force is written as 0 or 1. The rows cover both ends of the
    // ranges (--until 1 and 167000, --at 166999, --step 1 and 1000000). They also show that the
    // folder or file may stand after the options.
    const struct {
        std::vector<const char*> words;
        int fps, scale, supersample, pixels;
        uint32_t untilMs, stepMs;
        bool force;
    } cases[] = {
        {{"video", "v.mp4", "--fps=24", "--scale=4", "--until=167000"}, 24, 4, 1, 1, 167000, 16, 0},
        {{"video", "v.mp4", "--fps", "25", "--supersample=4"}, 25, 1, 4, 1, 0, 16, 0},
        {{"video", "v.mp4", "--pixels", "4"}, 60, 1, 1, 4, 0, 16, 0},
        {{"video", "--fps", "50", "v.mp4", "--force", "--until", "1"}, 50, 1, 1, 1, 1, 16, 1},
        {{"frames", "out", "--at=0,166999", "--scale", "1", "--pixels=3"}, 60, 1, 1, 3, 0, 16, 0},
        {{"frames", "--supersample", "2", "--at", "5", "out"}, 60, 1, 2, 1, 0, 16, 0},
        {{"check", "--step=1"}, 60, 1, 1, 1, 0, 1, 0},
        {{"check", "--step", "1000000"}, 60, 1, 1, 1, 0, 1000000, 0},
    };
    for (const auto& c : cases) {
        CaptureArgs args;
        std::string error;
        ASSERT_EQ(parse(c.words, args, error), 1) << joined(c.words) << ": " << error;
        EXPECT_EQ(args.fps, c.fps) << joined(c.words);
        EXPECT_EQ(args.scale, c.scale) << joined(c.words);
        EXPECT_EQ(args.supersample, c.supersample) << joined(c.words);
        EXPECT_EQ(args.pixels, c.pixels) << joined(c.words);
        EXPECT_EQ(args.untilMs, c.untilMs) << joined(c.words);
        EXPECT_EQ(args.stepMs, c.stepMs) << joined(c.words);
        EXPECT_EQ(args.force, c.force) << joined(c.words);
    }
    // A second --at adds to the first, and the merged list is sorted as well: 3000, then 0 and
    // 40000, gives 0, 3000, 40000.
    CaptureArgs args;
    ASSERT_EQ(parse({"frames", "--at=3000", "out", "--at", "0,40000"}, args), 1);
    EXPECT_EQ(args.output, "out");
    EXPECT_EQ(args.atMs, (std::vector<uint32_t>{0, 3000, 40000})) << "--at given twice adds up";
}

// For each line, says only has to appear somewhere in the reason. Some rows pin the whole message,
// range included; others, such as "out of range" for --fps 1001, pin just the kind of mistake. The
// rows also show some edge cases. "--fps --force" takes the option after --fps as a missing value,
// not as the value. "--scale=" with nothing after it counts as missing. A trailing comma in --at
// yields an empty time. 4294967296 is one past the largest uint32_t.
TEST(CaptureArguments, ARefusalSaysWhichMistakeItIs) {
    const struct {
        std::vector<const char*> words;
        const char* says;
    } cases[] = {
        {{}, "no command given"},
        {{"play"}, "unknown command 'play'"},
        {{"--fps", "30"}, "unknown command '--fps'"},
        // Unknown options.
        {{"video", "show.mp4", "--speed", "2"}, "unknown option '--speed' for video"},
        {{"video", "show.mp4", "--speed=2"}, "unknown option '--speed' for video"},
        {{"check", "-x"}, "unknown option '-x' for check"},
        // Missing values.
        {{"frames", "out", "--at"}, "--at needs a value: MS[,MS...] (0..166999)"},
        {{"video", "show.mp4", "--fps"}, "--fps needs a value: N (24, 25, 30, 50 or 60)"},
        {{"video", "show.mp4", "--fps", "--force"}, "--fps needs a value"},
        {{"video", "show.mp4", "--scale="}, "--scale needs a value: K (1..4)"},
        {{"check", "--step"}, "--step needs a value: MS (1..1000000)"},
        // Values out of range, with the range.
        {{"video", "show.mp4", "--fps", "0"}, "--fps 0 is out of range (24, 25, 30, 50 or 60)"},
        {{"video", "show.mp4", "--fps=29"}, "--fps 29 is out of range (24, 25, 30, 50 or 60)"},
        {{"video", "show.mp4", "--fps", "1001"}, "out of range"},
        {{"video", "show.mp4", "--scale", "9"}, "--scale 9 is out of range (1..4)"},
        {{"video", "show.mp4", "--scale", "0"}, "--scale 0 is out of range (1..4)"},
        {{"frames", "out", "--at", "1", "--supersample", "5"},
         "--supersample 5 is out of range (1..4)"},
        {{"frames", "out", "--at", "1", "--pixels=5"}, "--pixels 5 is out of range (1..4)"},
        {{"video", "show.mp4", "--until", "0"}, "--until 0 is out of range (1..167000)"},
        {{"video", "show.mp4", "--until", "167001"}, "--until 167001 is out of range (1..167000)"},
        {{"frames", "out", "--at", "3000,167000"},
         "--at 167000 is out of range (0..166999): the show is 167000 ms long"},
        {{"frames", "out", "--at", "4294967296"}, "--at 4294967296 is out of range"},
        {{"check", "--step", "0"}, "--step 0 is out of range (1..1000000)"},
        {{"check", "--step", "1000001"}, "--step 1000001 is out of range (1..1000000)"},
        // Values that are not numbers.
        {{"frames", "out", "--at", "3000,"}, "--at '' is not a whole number (0..166999)"},
        {{"frames", "out", "--at", "-5"}, "--at '-5' is not a whole number"},
        {{"frames", "out", "--at", "1e3"}, "--at '1e3' is not a whole number"},
        {{"video", "show.mp4", "--scale", "two"}, "--scale 'two' is not a whole number (1..4)"},
        {{"video", "show.mp4", "--force=yes"}, "--force takes no value"},
        // Options of another command.
        {{"frames", "out", "--at", "0", "--fps", "30"},
         "--fps is an option of video, not of frames"},
        {{"video", "show.mp4", "--json"}, "--json is an option of bench, not of video"},
        {{"bench", "--until", "1000"}, "--until is an option of video, not of bench"},
        {{"bench", "--step", "16"}, "--step is an option of check, not of bench"},
        {{"check", "--json"}, "--json is an option of bench, not of check"},
        {{"check", "--scale=2"}, "--scale is an option of frames, video and bench, not of check"},
        {{"frames", "out", "--at", "0", "--force"}, "--force is an option of video, not of frames"},
        // Whole lines that are not one of the forms.
        {{"frames", "out"}, "frames needs --at MS[,MS...]"},
        {{"frames", "--at", "3000"}, "frames needs a folder"},
        {{"video"}, "video needs a file"},
        {{"video", "a.mp4", "b.mp4"}, "unexpected argument 'b.mp4' for video"},
        {{"bench", "extra"}, "unexpected argument 'extra' for bench"},
        {{"video", "show.mkv"}, "video writes MP4"},
        {{"video", ".mp4"}, "video writes MP4"},
        {{"video", "show.mp4", "--scale", "2", "--pixels", "2"},
         "does not go with --scale or --supersample"},
        {{"frames", "out", "--at", "1", "--supersample", "2", "--pixels", "2"},
         "does not go with --scale or --supersample"},
    };
    // A fresh CaptureArgs and reason for each row, so every refusal is judged on its own line.
    for (const auto& c : cases) {
        CaptureArgs args;
        std::string error;
        EXPECT_EQ(parse(c.words, args, error), 0) << "accepted:" << joined(c.words);
        // npos means the expected wording is missing from the reason; the message shows both texts
        // side by side.
        EXPECT_NE(error.find(c.says), std::string::npos)
            << joined(c.words) << ": expected \"" << c.says << "\", got \"" << error << "\"";
    }
}

// Each fragment only has to appear somewhere in the usage text, so the layout around it is free to
// change. The ranges and defaults named here match what the parser tests above accept and report.
TEST(CaptureArguments, TheUsageShowsEachOptionWithItsRangeAndDefault) {
    const std::string usage = captureUsage();
    for (const char* line : {"--at MS[,MS...]", "0..166999", "--scale K", "--supersample N",
                             "--pixels K", "1..4, default 1", "24, 25, 30, 50 or 60; default 60",
                             "--until MS", "1..167000; default: the whole show", "--force",
                             "--json", "--step MS", "1..1000000; default 16", "--opt=VALUE",
                             "always MP4", "0, 7000, 65000 and 100000"}) {
        EXPECT_NE(usage.find(line), std::string::npos) << "expected \"" << line << "\" in:\n"
                                                       << usage;
    }
}

}  // namespace
