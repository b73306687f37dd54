// vellmora-capture as a newcomer meets it: help and version, mistakes, output paths checked
// before anything is drawn, and the progress line on a terminal interrupted by Ctrl+C.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>

#include <memory>

#include "capture_process.h"
#include "support/scratch_dir.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

TEST(CaptureCommandLine, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const char* word : {"--help", "-h", "help"}) {
        const ProcessResult result = runCapture({word});
        EXPECT_EQ(result.status, 0) << word;
        // rfind with a start of 0 can only match at the very beginning, so the usage line must be
        // the first thing printed, with nothing before it.
        EXPECT_EQ(result.out.rfind("usage: vellmora-capture frames DIR", 0), 0u)
            << word << " printed:\n" << result.out;
        EXPECT_EQ(result.err, "") << word;
    }
    const ProcessResult version = runCapture({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole of standard output is compared, so the version line must be the tool's name, one
    // space, the version string and a newline, and nothing more.
    EXPECT_EQ(version.out, std::string("vellmora-capture ") + vellmoraVersion + "\n");
}

TEST(CaptureCommandLine, AMistakeIsOneLineOnStandardErrorAndStatusTwo) {
    // 29 is not one of the allowed rates, so this is a usage mistake: status 2, empty standard
    // output, and a hint to run --help after the message.
    const ProcessResult result = runCapture({"video", "show.mp4", "--fps", "29"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "vellmora-capture: --fps 29 is out of range (24, 25, 30, 50 or 60)\n"
              "Run 'vellmora-capture --help' for the usage.\n");
}

// Run with no ffmpeg on PATH: a refusal about the path shows it came before ffmpeg, and so
// before the first frame.
TEST(CaptureCommandLine, AVideoPathThatCannotBeWrittenIsRefusedBeforeDrawing) {
    // A file with known contents, a folder named like a video, and a plain file that the third
    // case treats as a parent folder.
    ScratchDir scratch;
    const fs::path empty = scratch.root() / "empty";
    fs::create_directories(empty);
    const fs::path existing = scratch.root() / "old.mp4";
    std::ofstream(existing) << "keep me";
    const fs::path folder = scratch.root() / "folder.mp4";
    fs::create_directories(folder);
    const fs::path plainFile = scratch.root() / "plain";
    std::ofstream(plainFile) << "a file, not a folder";

    const struct {
        fs::path output;
        std::string says;
    } cases[] = {
        {existing, existing.string() + " already exists; add --force to replace it"},
        {folder, folder.string() + " is a folder"},
        {plainFile / "show.mp4", "cannot create the folder " + plainFile.string() + " for " +
                                     (plainFile / "show.mp4").string()},
    };
    for (const auto& c : cases) {
        // PATH is replaced by an empty folder so ffmpeg cannot be found, and any failure that
        // mentions the output path must come from checks made before the encoder starts.
        const ProcessResult result = runCapture({"video", c.output.string()}, empty.string());
        EXPECT_EQ(result.status, 1) << c.output;
        EXPECT_NE(result.err.find(c.says), std::string::npos)
            << "expected \"" << c.says << "\", got:\n" << result.err;
        // No progress line means no frame was drawn, and no .partial name means no temporary
        // output was begun.
        EXPECT_EQ(result.err.find("frame "), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(".partial"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(c.output.string() + ".partial")) << c.output;
    }
    // After a refusal, the existing file keeps its contents and the folder is still there.
    EXPECT_EQ(readText(existing), "keep me");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(CaptureCommandLine, AVideoCreatesItsFoldersAndReplacesOnlyWithForce) {
    ScratchDir scratch;
    const fs::path file = scratch.root() / "new" / "folders" / "short.mp4";
    // At 24 fps, --until=500 gives 500 * 24 / 1000 = 12 frames, which the summary below must
    // report as 12 frames over 0.500 s.
    const ProcessResult made = runCapture({"video", file.string(), "--fps", "24", "--until=500"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string video = readText(file);
    ASSERT_GT(video.size(), 8u);
    // An MP4 file starts with a four-byte box size followed by the box type "ftyp", so bytes 4 to
    // 7 identify the format.
    EXPECT_EQ(video.substr(4, 4), "ftyp") << "expected an MP4 file";
    // The summary: the picture's size, the frames, the file's size and the time taken.
    EXPECT_NE(made.out.find(file.string() + ": 640x480, 12 frames at 24 fps (0.500 s), "),
              std::string::npos)
        << made.out;
    EXPECT_NE(made.out.find(" kB, made in "), std::string::npos) << made.out;

    // Overwriting the file with "old" means the second check can only find an MP4 if --force
    // replaced it; --until is also given here as a separate argument rather than with '='.
    std::ofstream(file, std::ios::trunc) << "old";
    const ProcessResult replaced =
        runCapture({"video", file.string(), "--fps", "24", "--until", "500", "--force"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(readText(file).substr(4, 4), "ftyp") << "expected the old file replaced";
}

// What a terminal shows of a run interrupted by Ctrl+C once its progress line is up: the
// interrupt reaches the whole foreground process group, as it does from a shell.
struct TerminalRun {
    // Every byte read from the terminal's master side, including the carriage returns and newlines
    // the tool wrote.
    std::string screen;
    int status = -1;  // 128 + signal when ended by one
};

TerminalRun interruptOnTerminal(const std::vector<std::string>& args) {
    TerminalRun run;
    int terminal = -1;
    // forkpty puts the child in a new session on a pseudo-terminal, so it leads its own process
    // group and -child names that group.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return run;
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(CAPTURE_TOOL)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (chdir(SHOW_DIR) == 0) execv(CAPTURE_TOOL, argv.data());
        _exit(127);
    }
    bool interrupted = false;
    while (true) {
        pollfd ready{terminal, POLLIN, 0};
        // If nothing arrives within 120 s, the loop stops and the SIGKILL below ends the run.
        if (poll(&ready, 1, 120000) <= 0) break;  // a hung tool; killed below
        char bytes[4096];
        const ssize_t got = read(terminal, bytes, sizeof bytes);
        if (got <= 0) break;  // the last process holding the terminal has exited
        run.screen.append(bytes, static_cast<size_t>(got));
        // The interrupt is sent only once a progress line has appeared, so Ctrl+C arrives in the
        // middle of drawing, and it is sent only once.
        if (!interrupted && run.screen.find("frame ") != std::string::npos) {
            // A negative pid signals the whole group, so any encoder started by the tool is
            // interrupted too, as a shell's Ctrl+C would do.
            kill(-child, SIGINT);
            interrupted = true;
        }
    }
    // This ends a hung tool; if the group has already exited, kill simply fails.
    kill(-child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST(CaptureCommandLine, CtrlCEndsTheProgressLineOnATerminal) {
    ScratchDir scratch;
    const fs::path file = scratch.root() / "show.mp4";
    // Asking for a frame at 160000 ms makes the tool step through most of the show, so the
    // progress line appears well before the run would finish.
    const std::vector<std::string> commands[] = {
        {"frames", (scratch.root() / "frames").string(), "--at", "160000"},
        {"video", file.string()},
    };
    for (const std::vector<std::string>& args : commands) {
        const TerminalRun run = interruptOnTerminal(args);
        // The tool must end by the signal itself, giving 128 + 2 = 130, rather than exiting with a
        // status of its own.
        EXPECT_EQ(run.status, 128 + SIGINT) << args[0] << " printed:\n" << run.screen;
        EXPECT_NE(run.screen.find("\rframe "), std::string::npos)
            << args[0] << ": expected a line rewritten in place, got:\n" << run.screen;
        ASSERT_FALSE(run.screen.empty());
        // The screen must end with a newline so the shell prompt starts on a fresh line instead of
        // after the progress text.
        EXPECT_EQ(run.screen.back(), '\n')
            << args[0] << ": the prompt would follow on the progress line:\n" << run.screen;
    }
    // An interrupted video run must leave neither the finished file nor its .partial file.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".partial"));
}

}  // namespace
