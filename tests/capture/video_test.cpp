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
                     "stream=codec_name,pix_fmt,width,height,nb_read_frames,start_time,duration"});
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

// Mean difference per channel, the video's picture (scale times larger) sampled at the
// top-left pixel of each block.
double meanDifference(const Picture& frame, const Picture& video, int scale) {
    double total = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                total += std::abs(frame.at(x, y)[c] - video.at(x * scale, y * scale)[c]);
            }
        }
    }
    return total / (frame.width * frame.height * 3);
}

// One short run shared by the checks: 1010 ms at 30 fps, twice enlarged, so frames at 0, 33,
// ..., 1000 ms: 31 frames and 31/30 s, ending in the logo's fade-in.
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
    EXPECT_EQ(video["pix_fmt"], "yuv420p");
    EXPECT_EQ(video["width"], "1280");
    EXPECT_EQ(video["height"], "960");
    EXPECT_EQ(video["nb_read_frames"], "31");
    EXPECT_EQ(video["start_time"], "0.000000");
    auto audio = probe(file_, "a:0");
    EXPECT_FALSE(audio["codec_name"].empty()) << "expected an audio stream";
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
        runCapture({"frames", scratch_->root().string(), "--at", "1000,1500"});
    ASSERT_EQ(frames.status, 0) << frames.err;
    const Picture video = readPng(last);
    const Picture atTime = readPng(scratch_->root() / "frame-001000.png");
    const Picture later = readPng(scratch_->root() / "frame-001500.png");
    ASSERT_EQ(video.width, 1280) << last;
    ASSERT_EQ(atTime.width, 640);
    ASSERT_EQ(later.width, 640);
    // The logo at half of its brightness: the video's compression moves it by a fraction of a
    // level; the fade 500 ms later by several.
    EXPECT_LT(meanDifference(atTime, video, 2), 1.0) << "frame 30 should be the show at 1000 ms";
    EXPECT_GT(meanDifference(later, video, 2), 1.0) << "the check cannot tell 1000 from 1500 ms";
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
    ScratchDir scratch;
    // Writes the start of its output file, reads a little, and gives up.
    const fs::path bin = scratch.root() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "ffmpeg") << "#!/bin/sh\nfor last; do :; done\necho half > \"$last\"\n"
                                     "head -c 1000 >/dev/null\nexit 3\n";
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    const fs::path file = scratch.root() / "show.mp4";
    const ProcessResult result =
        runCapture({"video", file.string(), "--until", "2000"}, bin.string() + ":/usr/bin:/bin");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("exit status 3"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".partial"));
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
