// The capture tool's command line against arbitrary words: the input split at its zero bytes,
// as argv's words end. A refusal gives a one-line reason (unless a word it quotes holds a line
// break); an accepted line holds only values in their ranges, and only for options of its
// command: the others keep their defaults. Help and the version win wherever they are asked for.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tools/capture/arguments.h"
#include "tools/capture/picture.h"
#include "tools/capture/show_stepper.h"

namespace {

bool inPictureRange(int value) { return value >= 1 && value <= 4; }

void checkAccepted(const CaptureArgs& args) {
    const CaptureArgs defaults;
    const bool frames = args.command == CaptureCommand::Frames;
    const bool video = args.command == CaptureCommand::Video;
    const bool bench = args.command == CaptureCommand::Bench;
    const bool check = args.command == CaptureCommand::Check;
    if (!frames && !video && !bench && !check) {
        fuzzCheck(args.command == CaptureCommand::Help ||
                  args.command == CaptureCommand::Version);
        return;
    }
    // A value set by an option that the command does not take.
    auto onlyFor = [](bool takes, bool isDefault) { fuzzCheck(takes || isDefault); };
    onlyFor(frames || video, args.output.empty());
    onlyFor(frames, args.atMs.empty());
    onlyFor(video, args.fps == defaults.fps && args.untilMs == defaults.untilMs && !args.force);
    onlyFor(frames || video || bench, args.scale == defaults.scale);
    onlyFor(frames || video,
            args.supersample == defaults.supersample && args.pixels == defaults.pixels);
    onlyFor(bench, !args.json);
    onlyFor(check, args.stepMs == defaults.stepMs);

    fuzzCheck(inPictureRange(args.scale) && inPictureRange(args.supersample) &&
              inPictureRange(args.pixels));
    std::string error;
    fuzzCheck(checkPictureArgs(args, error) == 1);
    fuzzCheck(args.stepMs >= 1 && args.stepMs <= 1000000);
    if (frames) {
        fuzzCheck(!args.output.empty() && !args.atMs.empty());
        fuzzCheck(std::adjacent_find(args.atMs.begin(), args.atMs.end(),
                                     [](uint32_t a, uint32_t b) { return a >= b; }) ==
                  args.atMs.end());
        fuzzCheck(args.atMs.back() < showLengthMs());
    }
    if (video) {
        fuzzCheck(args.output.size() >= 5 && args.output.ends_with(".mp4"));
        fuzzCheck(std::find(std::begin(captureRates), std::end(captureRates), args.fps) !=
                  std::end(captureRates));
        fuzzCheck(args.untilMs <= showLengthMs());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = {"vellmora-capture"};
    for (size_t start = 0; size > 0 && start <= size;) {
        const size_t end = std::min(input.find('\0', start), size);
        words.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    bool asksForHelp = false, lineBreak = false;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
        if (&word == &words[0]) continue;
        asksForHelp = asksForHelp || word == "--help" || word == "-h" || word == "--version";
        lineBreak = lineBreak || word.find('\n') != std::string::npos;
    }

    CaptureArgs args;
    std::string error;
    if (!parseCaptureArgs(static_cast<int>(argv.size()), argv.data(), args, error)) {
        fuzzCheck(!asksForHelp && !error.empty());
        fuzzCheck(lineBreak || error.find('\n') == std::string::npos);
        return 0;
    }
    fuzzCheck(error.empty());
    if (asksForHelp) {
        fuzzCheck(args.command == CaptureCommand::Help || args.command == CaptureCommand::Version);
    }
    checkAccepted(args);
    return 0;
}
