// vellmora-capture video: a short run through the real ffmpeg, read back with ffprobe, and the
// ways it must fail without leaving a file that looks whole.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "capture_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// ffprobe's key=value lines for one stream ("v:0", "a:0") or, with an empty selector, the format.
std::map<std::string, std::string> probe(const fs::path& file, const std::string& stream) {
    std::vector<std::string> args = {"-v", "error", "-of", "default=noprint_wrappers=1"};
    if (stream.empty()) {
        args.insert(args.end(), {"-show_entries", "format=duration"});
    } else {
        args.insert(args.end(),
                    {"-select_streams", stream, "-count_frames", "-show_entries",
                     "stream=codec_name,profile,pix_fmt,width,height,nb_read_frames,r_frame_rate,"
                     "color_space,color_primaries,color_transfer,color_range,sample_rate,"
                     "start_time,duration"});
    }
    args.push_back(file.string());
    const ProcessResult result = runProcess("ffprobe", args, fs::current_path());
    std::map<std::string, std::string> fields;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
}

// Mean difference per channel of two pictures of the same size.
double meanDifference(const Picture& frame, const Picture& video) {
    double total = 0;
    for (size_t i = 0; i < frame.rgb.size(); ++i) total += std::abs(frame.rgb[i] - video.rgb[i]);
    return total / frame.rgb.size();
}

// One short run shared by the checks: 1010 ms at 30 fps, drawn at twice the size, so frames at
// 0, 33, ..., 1000 ms: 31 frames and 31/30 s, ending in the logo's fade-in.
class CaptureVideoShortRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>();
        file_ = scratch_->root() / "short.mp4";
        run_ = runCapture(
            {"video", file_.string(), "--fps", "30", "--pixels", "2", "--until", "1010"});
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    static std::unique_ptr<ScratchDir> scratch_;
    static fs::path file_;
    static ProcessResult run_;
};

std::unique_ptr<ScratchDir> CaptureVideoShortRun::scratch_;
fs::path CaptureVideoShortRun::file_;
ProcessResult CaptureVideoShortRun::run_;

TEST_F(CaptureVideoShortRun, IsH264WithTheMusicAndTheAskedLength) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    EXPECT_NE(run_.err.find("frame 31/31"), std::string::npos)
        << "expected the progress line to reach frame 31/31, got:\n" << run_.err;

    auto video = probe(file_, "v:0");
    EXPECT_EQ(video["codec_name"], "h264");
    EXPECT_EQ(video["profile"], "High");
    EXPECT_EQ(video["pix_fmt"], "yuv420p");
    EXPECT_EQ(video["width"], "1280");
    EXPECT_EQ(video["height"], "960");
    EXPECT_EQ(video["nb_read_frames"], "31");
    EXPECT_EQ(video["r_frame_rate"], "30/1");
    EXPECT_EQ(video["start_time"], "0.000000");
    for (const char* tag : {"color_space", "color_primaries", "color_transfer"}) {
        EXPECT_EQ(video[tag], "bt709") << tag;
    }
    EXPECT_EQ(video["color_range"], "tv");
    auto audio = probe(file_, "a:0");
    EXPECT_EQ(audio["codec_name"], "aac");
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_EQ(audio["start_time"], "0.000000") << "the music must start with the first frame";
    const double expected = 31.0 / 30;
    for (const std::string& duration :
         {video["duration"], audio["duration"], probe(file_, "")["duration"]}) {
        ASSERT_FALSE(duration.empty());
        EXPECT_NEAR(std::stod(duration), expected, 1.0 / 30)
            << "expected about " << expected << " s";
    }
    EXPECT_FALSE(fs::exists(file_.string() + ".partial"));
}

TEST_F(CaptureVideoShortRun, ItsLastFrameIsTheShowAtThatFramesTime) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    const fs::path last = scratch_->root() / "last.png";
    runProcess("ffmpeg",
               {"-v", "error", "-i", file_.string(), "-vf", "select=eq(n\\,30)", "-frames:v", "1",
                last.string()},
               scratch_->root());
    const ProcessResult frames =
        runCapture({"frames", scratch_->root().string(), "--at", "1000,1500", "--scale", "2"});
    ASSERT_EQ(frames.status, 0) << frames.err;
    const Picture video = readPng(last);
    const Picture atTime = readPng(scratch_->root() / "frame-001000.png");
    const Picture later = readPng(scratch_->root() / "frame-001500.png");
    ASSERT_EQ(video.width, 1280) << last;
    ASSERT_EQ(atTime.width, 1280);
    ASSERT_EQ(later.width, 1280);
    // The logo at half of its brightness: the video's compression moves it by a fraction of a
    // level; the fade 500 ms later by several.
    EXPECT_LT(meanDifference(atTime, video), 1.0) << "frame 30 should be the show at 1000 ms";
    EXPECT_GT(meanDifference(later, video), 1.0) << "the check cannot tell 1000 from 1500 ms";
}

TEST(CaptureVideo, WithoutFfmpegOnThePathItSaysSoAndFails) {
    ScratchDir scratch;
    fs::create_directories(scratch.root() / "empty");
    const fs::path file = scratch.root() / "show.mp4";
    const ProcessResult result =
        runCapture({"video", file.string(), "--until", "500"}, (scratch.root() / "empty").string());
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("ffmpeg was not found on PATH"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(file));
}

TEST(CaptureVideo, AnFfmpegThatStopsEarlyLeavesNoFileBehind) {
    struct Case {
        const char* end;     // how the stand-in ffmpeg stops
        const char* reason;  // what the tool must say
    };
    const Case cases[] = {{"exit 3", "exit status 3"}, {"kill -KILL $$", "signal 9"}};
    for (const Case& c : cases) {
        ScratchDir scratch;
        // Writes the start of its output file, reads a little, and gives up.
        const fs::path bin = scratch.root() / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "ffmpeg") << "#!/bin/sh\nfor last; do :; done\necho half > \"$last\"\n"
                                         "head -c 1000 >/dev/null\n" << c.end << "\n";
        fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
        const fs::path file = scratch.root() / "show.mp4";
        const ProcessResult result = runCapture({"video", file.string(), "--until", "2000"},
                                                bin.string() + ":/usr/bin:/bin");
        EXPECT_NE(result.status, 0) << c.end;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.end << ": " << result.err;
        EXPECT_FALSE(fs::exists(file)) << c.end;
        EXPECT_FALSE(fs::exists(file.string() + ".partial")) << c.end;
    }
}

// Each frame rate the tool offers for upload: its frames at that rate, the sound at 48 kHz.
TEST(CaptureVideo, EachRateGivesItsFrameCount) {
    struct Case {
        const char* fps;
        const char* frames;  // over 400 ms: frames n with floor(n * 1000 / fps) < 400
    };
    const Case cases[] = {{"24", "10"}, {"25", "10"}, {"50", "20"}, {"60", "24"}};
    for (const Case& c : cases) {
        ScratchDir scratch;
        const fs::path file = scratch.root() / "show.mp4";
        const ProcessResult result =
            runCapture({"video", file.string(), "--fps", c.fps, "--until", "400"});
        ASSERT_EQ(result.status, 0) << c.fps << ": " << result.err;
        auto video = probe(file, "v:0");
        EXPECT_EQ(video["nb_read_frames"], c.frames) << c.fps << " fps";
        EXPECT_EQ(video["r_frame_rate"], std::string(c.fps) + "/1");
        EXPECT_EQ(probe(file, "a:0")["sample_rate"], "48000") << c.fps << " fps";
    }
}

// Interrupted while ffmpeg writes the file, by a signal to the tool alone or, as from a terminal,
// to its whole process group: the tool stops ffmpeg, removes the partial file and ends by the
// signal, and no process of the group is left.
TEST(CaptureVideo, AnInterruptedRunLeavesNoFileAndNoFfmpegBehind) {
    struct Case {
        int signal;
        bool toGroup;
    };
    const Case cases[] = {{SIGINT, true}, {SIGINT, false}, {SIGTERM, false}, {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.toGroup ? " to the group" : ""));
        ScratchDir scratch;
        const fs::path file = scratch.root() / "show.mp4";
        const fs::path partial = file.string() + ".partial";
        const pid_t tool = startProcess(CAPTURE_TOOL, {"video", file.string()}, SHOW_DIR,
                                        scratch.root() / "out", scratch.root() / "err", "", true);
        ASSERT_GT(tool, 0);
        // Under way once ffmpeg has written the start of the file.
        const auto written = [&partial] {
            std::error_code missing;
            const uintmax_t size = fs::file_size(partial, missing);
            return !missing && size > 0;
        };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!written() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const bool writing = written();
        kill(writing && !c.toGroup ? tool : -tool, writing ? c.signal : SIGKILL);
        int status = 0;
        waitpid(tool, &status, 0);
        ASSERT_TRUE(writing) << "ffmpeg wrote nothing in 120 s\n" << readText("err");
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "status " << status << "\n" << readText("err");
        EXPECT_FALSE(fs::exists(partial));
        EXPECT_FALSE(fs::exists(file));
        const bool groupLeft = kill(-tool, 0) == 0 || errno != ESRCH;
        EXPECT_FALSE(groupLeft) << "ffmpeg outlived the tool";
        if (groupLeft) kill(-tool, SIGKILL);
    }
}

TEST(CaptureVideo, WithoutTheMusicItNamesTheFileAndFails) {
    ScratchDir scratch;  // its data/ is empty
    const fs::path file = scratch.root() / "show.mp4";
    const ProcessResult result =
        runProcess(CAPTURE_TOOL, {"video", file.string(), "--until", "500"}, scratch.root());
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("data/music.mp3"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
