/*
 * Keeps one file-wide ProgressState. startProgress sets the total and the clock; reportProgress
 * throttles and prints lines from them; endProgressLine closes an open terminal line, also from a
 * signal handler. durationText formats the elapsed and remaining times. Being plain globals, the
 * state carries into forked children, which print against the same start time.
 */
#include "tools/capture/progress.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

struct ProgressState {
    uint64_t total = 0;
    Clock::time_point start, lastPrint;
    bool terminal = false;
    volatile std::sig_atomic_t lineOpen = 0;  // read by endProgressLine in a signal handler
};
ProgressState progress;

}  // namespace

void startProgress(uint64_t total) {
    progress.total = total;
    progress.start = progress.lastPrint = Clock::now();
    // Chooses between rewriting one line in place and printing plain lines, by whether standard
    // error is a terminal.
    progress.terminal = isatty(STDERR_FILENO);
}

void reportProgress(uint64_t done, uint32_t showMs) {
    const Clock::time_point now = Clock::now();
    const auto interval = progress.terminal ? std::chrono::milliseconds(500)
                                            : std::chrono::milliseconds(5000);
    // The final frame bypasses the interval check, so the job's last line always appears.
    const bool last = done >= progress.total;
    if (!last && now - progress.lastPrint < interval) return;
    progress.lastPrint = now;

    const double seconds = std::chrono::duration<double>(now - progress.start).count();
    // Both guards avoid dividing by zero at the very start. With a total of 1000, 250 done after
    // 10 s gives 25 fps and 750 / 25 = 30 s left.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(progress.total - done) / rate : 0;
    char line[128];
    // Show time is split into seconds and milliseconds: 83045 ms prints as " 83.045 s".
    std::snprintf(line, sizeof line, "frame %llu/%llu  show %3u.%03u s  %.0f fps  %s left",
                  static_cast<unsigned long long>(done),
                  static_cast<unsigned long long>(progress.total), showMs / 1000, showMs % 1000,
                  rate, durationText(left).c_str());
    if (progress.terminal) {
        // Open before the text goes out: an interrupt in between then ends the line at worst
        // twice, never not at all.
        progress.lineOpen = 1;
        // Padded, so that a shorter line covers the longer one before it.
        std::fprintf(stderr, "\r%-72s%s", line, last ? "\n" : "");
        // After the last line's own newline, lineOpen is cleared so endProgressLine adds no second
        // one.
        progress.lineOpen = !last;
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
    std::fflush(stderr);
}

void endProgressLine() {
    if (!progress.lineOpen) return;
    progress.lineOpen = 0;
    // Uses write rather than stdio, since write may be called from a signal handler.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, "\n", 1);
}

double progressSeconds() {
    return std::chrono::duration<double>(Clock::now() - progress.start).count();
}

std::string durationText(double seconds) {
    char text[32];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        // Beyond a minute, time is rounded to whole seconds: 127.4 becomes 127, printed as "2 min
        // 07 s". Below 60, one decimal is kept.
        const long whole = static_cast<long>(seconds + 0.5);
        std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    }
    return text;
}
