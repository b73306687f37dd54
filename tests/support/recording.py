"""Picture and sound recorded by one ffmpeg process, so that both share its clock: the X
server's screen (x11grab) and the sound server's sink monitor. What was seen and heard is then
found in the recording: the picture's fades by their brightness, the music's moments by
correlation with the decoded MP3."""

import os
import signal
import subprocess

import numpy

from show_facts import PICTURE
from sound_server import RATE, SINK

SMALL = (160, 120)  # the recorded picture, scaled down: brightness is all that is read
FPS = 30
CORRELATION_RATE = 11025


class Recording:
    """Records the top-left 640 x 480 of the screen and the sink's monitor into directory
    until stopped."""

    def __init__(self, x, sound, directory):
        self.path = os.path.join(directory, "recording.nut")
        self.log = open(os.path.join(directory, "ffmpeg.log"), "w+")
        w, h = PICTURE
        self.process = subprocess.Popen(
            ["ffmpeg", "-loglevel", "error", "-y",
             "-thread_queue_size", "1024", "-f", "pulse", "-sample_rate", str(RATE),
             "-channels", "2", "-fragment_size", "4096",
             "-i", f"{SINK}.monitor",
             "-thread_queue_size", "1024", "-f", "x11grab", "-framerate", str(FPS),
             "-video_size", f"{w}x{h}", "-draw_mouse", "0", "-i", f"{x.name}+0,0",
             "-copyts", "-fps_mode", "passthrough",
             "-vf", f"scale={SMALL[0]}:{SMALL[1]}:flags=area,format=gray",
             "-c:v", "rawvideo", "-c:a", "pcm_s16le", "-f", "nut", self.path],
            env=sound.env(os.environ), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
            stderr=self.log)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.seek(0)
        errors = self.log.read()
        self.log.close()
        assert os.path.exists(self.path), f"ffmpeg recorded nothing: {errors}"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def frames(self):
        """(times in seconds, frames as a numpy array of gray SMALL pictures)."""
        times = subprocess.run(
            ["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
             "packet=pts_time", "-of", "csv=p=0", self.path],
            capture_output=True, text=True, check=True).stdout.split()
        frames = small_gray_pictures("-copyts", "-i", self.path)
        count = min(len(times), len(frames))
        return numpy.array([float(t) for t in times[:count]]), frames[:count]

    def sound(self):
        """(a function from a sample's index to its time in seconds, mono samples at RATE as
        floats). The sink's monitor may deliver nothing for a while and then a burst, so each
        sample is timed by the packet it came in."""
        packets = subprocess.run(
            ["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries",
             "packet=pts_time,size", "-of", "csv=p=0", self.path],
            capture_output=True, text=True, check=True).stdout.split()
        starts, firsts = [], [0]
        for packet in packets:
            pts, size = packet.split(",")
            starts.append(float(pts))
            firsts.append(firsts[-1] + int(size) // 4)  # 16-bit stereo frames
        starts = numpy.array(starts)
        firsts = numpy.array(firsts[:-1])

        def time_of(index):
            packet = max(int(numpy.searchsorted(firsts, index, side="right")) - 1, 0)
            return starts[packet] + (index - firsts[packet]) / RATE

        return time_of, decode(self.path, RATE)


def small_gray_pictures(*input_options):
    """The pictures of ffmpeg's input as a recording keeps them, as a numpy array of gray SMALL
    pictures: scaled down by area if they are larger."""
    raw = subprocess.run(
        ["ffmpeg", "-v", "error", *input_options, "-map", "0:v", "-vsync", "passthrough",
         "-vf", f"scale={SMALL[0]}:{SMALL[1]}:flags=area,format=gray", "-f", "rawvideo",
         "-pix_fmt", "gray", "-"],
        capture_output=True, check=True).stdout
    return numpy.frombuffer(raw, numpy.uint8).reshape(-1, SMALL[1], SMALL[0])


def decode(path, rate):
    """The file's sound, mixed down to mono at rate, as floats."""
    raw = subprocess.run(
        ["ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-ac", "1", "-ar", str(rate),
         "-f", "s16le", "-"], capture_output=True, check=True).stdout
    return numpy.frombuffer(raw, numpy.int16).astype(numpy.float64)


def resample(samples, rate, to_rate):
    step = rate // to_rate
    return samples[:len(samples) // step * step].reshape(-1, step).mean(axis=1)


def where_heard(recorded, time_of, music, music_ms, window_ms=2000):
    """The recording time (s) at which the music's moment music_ms was heard: the window of the
    music from there on, found in the recording by cross-correlation."""
    step = RATE // CORRELATION_RATE
    rec = resample(recorded, RATE, CORRELATION_RATE)
    mus = resample(music, RATE, CORRELATION_RATE)
    first = music_ms * CORRELATION_RATE // 1000
    piece = mus[first:first + window_ms * CORRELATION_RATE // 1000]
    piece = piece - piece.mean()
    size = 1 << int(numpy.ceil(numpy.log2(len(rec) + len(piece))))
    correlation = numpy.fft.irfft(numpy.fft.rfft(rec, size) *
                                  numpy.conj(numpy.fft.rfft(piece, size)), size)[:len(rec)]
    # Normalise by the recording's energy under the window, so loud stretches do not win; the
    # window's sums by running totals, as a long recording makes a convolution slow.
    totals = numpy.concatenate(([0.0], numpy.cumsum(rec * rec)))
    ends = numpy.minimum(numpy.arange(len(rec)) + len(piece), len(rec))
    energy = numpy.sqrt(numpy.maximum(totals[ends] - totals[:len(rec)], 0) + 1e-9)
    score = correlation / energy
    best = int(numpy.argmax(score))
    # Refine to a fraction of a sample with the parabola through the peak and its neighbours.
    offset = 0.0
    if 0 < best < len(score) - 1:
        a, b, c = score[best - 1:best + 2]
        offset = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0.0
    return time_of(int(best * step)) + offset * step / RATE


def ramp_zero(times, brightness, rising, full):
    """Where a fade's linear ramp meets black (s): a line fitted through the frames between
    15 % and 85 % of full brightness, on the ramp's side of the frames at full brightness."""
    bright = numpy.flatnonzero(brightness >= 0.95 * full)
    assert len(bright), "the picture never reached its full brightness"
    side = numpy.arange(len(times)) < bright[0] if rising else numpy.arange(len(times)) > bright[-1]
    inside = side & (brightness > 0.15 * full) & (brightness < 0.85 * full)
    assert inside.sum() >= 4, f"no fade found: {inside.sum()} frames on the ramp"
    slope, intercept = numpy.polyfit(times[inside], brightness[inside], 1)
    assert (slope > 0) == rising, f"the fade runs the wrong way: slope {slope}"
    return -intercept / slope


def silent_gaps(samples, start, end, shortest_ms=3):
    """The lengths in ms of the runs of digital silence of at least shortest_ms between sample
    indices start and end: where the output ran dry, the sink mixed nothing."""
    quiet = numpy.abs(samples[start:end]) <= 1
    edges = numpy.diff(numpy.concatenate(([0], quiet.astype(numpy.int8), [0])))
    runs = numpy.flatnonzero(edges == -1) - numpy.flatnonzero(edges == 1)
    return [run * 1000 / RATE for run in runs if run >= shortest_ms * RATE // 1000]
