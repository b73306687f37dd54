#include "tools/capture/arguments.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

const char* const captureUsage =
    "usage: vellmora-capture frames DIR --at MS[,MS...] [PICTURE]\n"
    "       vellmora-capture video FILE.mp4 [--fps N] [--until MS] [PICTURE]\n"
    "       vellmora-capture bench [--json] [--scale K]\n"
    "       vellmora-capture check [--step MS]\n"
    "PICTURE: [--scale K] drawn at K x 640 by K x 480, [--supersample N] drawn N times larger\n"
    "and filtered down, or [--pixels K] the 640 x 480 picture enlarged by whole pixels.\n"
    "Run in the folder that holds data/. Times are show times in milliseconds.\n";

namespace {

// A whole decimal number in [low, high], nothing else.
int parseNumber(std::string_view text, unsigned long low, unsigned long high,
                unsigned long& value) {
    if (text.empty() || text.size() > 10) return 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
    }
    value = std::strtoul(std::string(text).c_str(), nullptr, 10);
    return value >= low && value <= high;
}

int parseTimes(std::string_view list, std::vector<uint32_t>& times) {
    while (true) {
        const size_t comma = list.find(',');
        unsigned long ms;
        if (!parseNumber(list.substr(0, comma), 0, UINT32_MAX, ms)) return 0;
        times.push_back(static_cast<uint32_t>(ms));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return 1;
}

// The option at argv[i] with its value at argv[i + 1], for the options that take one.
int parseOption(std::string_view option, std::string_view value, CaptureArgs& args) {
    unsigned long number;
    if (args.command == CaptureCommand::Frames && option == "--at") {
        return parseTimes(value, args.atMs);
    }
    if (args.command == CaptureCommand::Check && option == "--step" &&
        parseNumber(value, 1, 1000000, number)) {
        args.stepMs = static_cast<uint32_t>(number);
        return 1;
    }
    if (args.command == CaptureCommand::Bench && option == "--scale" &&
        parseNumber(value, 1, 4, number)) {
        args.scale = static_cast<int>(number);
        return 1;
    }
    if (args.command != CaptureCommand::Video && args.command != CaptureCommand::Frames) return 0;
    for (auto [name, field] : {std::pair{"--scale", &args.scale},
                               std::pair{"--supersample", &args.supersample},
                               std::pair{"--pixels", &args.pixels}}) {
        if (option == name && parseNumber(value, 1, 4, number)) {
            *field = static_cast<int>(number);
            return 1;
        }
    }
    if (args.command != CaptureCommand::Video) return 0;
    if (option == "--fps" && parseNumber(value, 1, 1000, number)) {
        args.fps = static_cast<int>(number);
        return 1;
    }
    if (option == "--until" && parseNumber(value, 1, UINT32_MAX, number)) {
        args.untilMs = static_cast<uint32_t>(number);
        return 1;
    }
    return 0;
}

}  // namespace

int parseCaptureArgs(int argc, const char* const* argv, CaptureArgs& args, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return 0;
    }
    const std::string_view command = argv[1];
    int i = 2;
    if (command == "frames" || command == "video") {
        args.command = command == "frames" ? CaptureCommand::Frames : CaptureCommand::Video;
        if (argc < 3 || argv[2][0] == '-') {
            error = std::string(command) + " needs an output path";
            return 0;
        }
        args.output = argv[2];
        i = 3;
    } else if (command == "bench") {
        args.command = CaptureCommand::Bench;
    } else if (command == "check") {
        args.command = CaptureCommand::Check;
    } else {
        error = "unknown command '" + std::string(command) + "'";
        return 0;
    }

    for (; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (args.command == CaptureCommand::Bench && option == "--json") {
            args.json = true;
        } else if (i + 1 < argc && parseOption(option, argv[i + 1], args)) {
            ++i;
        } else {
            error = "bad or unknown option '" + std::string(option) + "'" +
                    (i + 1 < argc ? " '" + std::string(argv[i + 1]) + "'" : "");
            return 0;
        }
    }
    if (args.command == CaptureCommand::Frames && args.atMs.empty()) {
        error = "frames needs --at MS[,MS...]";
        return 0;
    }
    return 1;
}
