/*
 * Runs ffmpeg through a shell pipe, collects its combined output in a log and reads numbers from
 * it by label. Each measure function builds an audio filter chain, runs ffmpeg with a null output
 * and then looks for labels in the log, either after a summary heading or at each repeated key. A
 * non-zero exit or a missing number prints the whole log and returns 0. readAfter is the one
 * parser; it also accepts the -inf that silence produces.
 */
#include "tools/datagen/music/ffmpeg_measure.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The number after `label` in the first line at or after `from` that holds it.
int readAfter(const std::string& log, size_t from, const char* label, double& value) {
    // The search runs from `from` to the end of the log across line breaks, so the first match
    // after `from` wins.
    const size_t at = log.find(label, from);
    if (at == std::string::npos) return 0;
    const char* text = log.c_str() + at + std::strlen(label);
    while (*text == ' ') ++text;
    // -inf counts as a successful reading.
    if (std::strncmp(text, "-inf", 4) == 0) {
        value = -INFINITY;
        return 1;
    }
    char* end = nullptr;
    value = std::strtod(text, &end);
    // 0 when no number follows the label.
    return end != text;
}

int fail(const char* what, const std::string& log) {
    std::fprintf(stderr, "music: ffmpeg %s failed:\n%s\n", what, log.c_str());
    return 0;
}

}  // namespace

// Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

int runCommand(const std::string& command, std::string& log) {
    log.clear();
    // 2>&1 merges standard error into the pipe, so its output also ends up in the log.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) log.append(buffer, n);
    const int status = pclose(pipe);
    // A process ended by a signal returns -1, as does a pipe that could not open.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runFfmpeg(const std::string& arguments, std::string& log) {
    return runCommand("ffmpeg -hide_banner -nostdin " + arguments, log);
}

int measureLoudness(const std::string& input, Loudness& loudness) {
    std::string log;
    if (runFfmpeg(input + " -af ebur128=peak=true -f null -", log) != 0) {
        return fail("loudness", log);
    }
    // Labels are looked up only after "Summary:", and the peak only after "True peak:", because
    // "Peak:" alone could match elsewhere. If that heading is missing, find gives npos and
    // readAfter fails.
    const size_t summary = log.find("Summary:");
    if (summary == std::string::npos ||
        !readAfter(log, summary, "I:", loudness.integratedLufs) ||
        !readAfter(log, summary, "LRA:", loudness.rangeLu) ||
        !readAfter(log, log.find("True peak:", summary), "Peak:", loudness.truePeakDbtp)) {
        return fail("loudness", log);
    }
    return 1;
}

int measureLevels(const std::string& input, const std::string& filter, Levels& levels) {
    std::string log;
    // A non-empty filter runs before astats, joined to it by a comma.
    const std::string chain = (filter.empty() ? "" : filter + ",") + "astats=measure_perchannel=none";
    if (runFfmpeg(input + " -af " + chain + " -f null -", log) != 0) return fail("levels", log);
    const size_t overall = log.find("Overall");
    if (overall == std::string::npos || !readAfter(log, overall, "Peak level dB:", levels.peakDb) ||
        !readAfter(log, overall, "RMS level dB:", levels.rmsDb)) {
        return fail("levels", log);
    }
    return 1;
}

int measureChannels(const std::string& input, const std::string& filter,
                    std::vector<ChannelLevels>& channels) {
    std::string log;
    const std::string chain = (filter.empty() ? "" : filter + ",") +
                              "astats=measure_perchannel=DC_offset+RMS_level:measure_overall=none";
    if (runFfmpeg(input + " -af " + shellQuoted(chain) + " -f null -", log) != 0) {
        return fail("channel levels", log);
    }
    channels.clear();
    // One entry per "Channel:" heading, with its labels read from that heading onward.
    for (size_t at = log.find("Channel:"); at != std::string::npos;
         at = log.find("Channel:", at + 1)) {
        ChannelLevels channel{};
        if (!readAfter(log, at, "DC offset:", channel.dcOffset) ||
            !readAfter(log, at, "RMS level dB:", channel.rmsDb)) {
            return fail("channel levels", log);
        }
        channels.push_back(channel);
    }
    if (channels.empty()) return fail("channel levels", log);
    return 1;
}

// Every number that follows `key=` in the log, in order.
static std::vector<double> valuesAfter(const std::string& log, const std::string& key) {
    std::vector<double> values;
    // Each search restarts one character past the last match, so every occurrence is read once.
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        double value = 0;
        if (readAfter(log, at, key.c_str(), value)) values.push_back(value);
    }
    return values;
}

int measureLevelCurve(const std::string& input, double windowSeconds, std::vector<double>& rmsDb) {
    std::string log;
    const std::string key = "lavfi.astats.Overall.RMS_level=";
    // The window is converted to samples at the resampled 44100 Hz: 0.5 s makes frames of 22050
    // samples. reset=1 measures each frame alone, and ametadata prints the key without its '='.
    const std::string chain =
        "aresample=44100,asetnsamples=n=" + std::to_string(std::lround(windowSeconds * 44100)) +
        ",astats=metadata=1:reset=1:measure_perchannel=none,ametadata=print:key=" +
        key.substr(0, key.size() - 1);
    if (runFfmpeg(input + " -af " + shellQuoted(chain) + " -f null -", log) != 0) {
        return fail("level curve", log);
    }
    rmsDb = valuesAfter(log, key);
    if (rmsDb.empty()) return fail("level curve", log);
    return 1;
}

int measurePhase(const std::string& input, const std::string& filter, double& phase) {
    std::string log;
    const std::string key = "lavfi.aphasemeter.phase=";
    const std::string chain = (filter.empty() ? "" : filter + ",") +
                              "aphasemeter=video=0,ametadata=print:key=" +
                              key.substr(0, key.size() - 1);
    if (runFfmpeg(input + " -af " + shellQuoted(chain) + " -f null -", log) != 0) {
        return fail("phase", log);
    }
    const std::vector<double> phases = valuesAfter(log, key);
    if (phases.empty()) return fail("phase", log);
    double sum = 0;
    for (double p : phases) sum += p;
    // The mean over every reading that was printed.
    phase = sum / phases.size();
    return 1;
}

std::string octaveBand(double centreHz) {
    char band[64];
    // %g prints 1000 as "1000"; the same band-pass is then repeated after a comma.
    std::snprintf(band, sizeof band, "bandpass=f=%g:width_type=o:width=1", centreHz);
    return std::string(band) + "," + band;
}

int measureLoudnessCurve(const std::string& input, std::vector<LoudnessReading>& readings) {
    std::string log;
    // Raises the log level so that the meter's frame lines, with framelog=verbose, end up in the
    // log.
    if (runFfmpeg("-loglevel verbose " + input + " -af ebur128=framelog=verbose -f null -", log) !=
        0) {
        return fail("loudness curve", log);
    }
    readings.clear();
    size_t at = 0;
    // The leading space keeps the search off labels that merely end in t; ++at moves past each
    // match.
    while ((at = log.find(" t: ", at)) != std::string::npos) {
        LoudnessReading reading{};
        if (readAfter(log, at, " t:", reading.seconds) &&
            readAfter(log, at, " M:", reading.momentaryLufs) &&
            readAfter(log, at, " S:", reading.shortTermLufs)) {
            readings.push_back(reading);
        }
        ++at;
    }
    if (readings.empty()) return fail("loudness curve", log);
    return 1;
}

std::string pinkNoiseInput(double seconds) {
    char input[128];
    // The fixed seed gives the same noise on every run.
    std::snprintf(input, sizeof input,
                  "-f lavfi -i anoisesrc=color=pink:seed=7:duration=%g:sample_rate=44100", seconds);
    return input;
}
