#pragma once
// The sample-level steps of mastering. Loudness itself is measured by ffmpeg (ffmpeg_measure.h),
// never here.
#include "tools/datagen/music/score.h"
#include "tools/datagen/music/synth_render.h"

// Multiplies both channels by a raised-cosine fade that starts at fromSeconds and reaches zero
// at toSeconds; everything after is zero.
void fadeOut(StereoPcm& pcm, double fromSeconds, double toSeconds);

// Multiplies both channels by 10^(db / 20).
void applyGain(StereoPcm& pcm, double db);

// A look-ahead peak limiter: afterwards no sample of either channel exceeds ceilingDb (dBFS).
// The gain falls smoothly over attackMs before a peak (the whole file is at hand, so it looks
// ahead without delaying the signal) and recovers with a time constant of releaseMs. `gain`
// receives the gain it applied to each frame (1 where it left the signal alone).
void limitPeaks(StereoPcm& pcm, double ceilingDb, double attackMs, double releaseMs,
                std::vector<float>& gain);

// A Butterworth high-pass at frequencyHz on both channels: takes out DC and rumble below the
// music.
void highPass(StereoPcm& pcm, double frequencyHz);

// Makes everything below about frequencyHz mono: the side signal (L - R) / 2 goes through a
// fourth-order high-pass there, the mid (L + R) / 2 stays as it is.
void monoBelow(StereoPcm& pcm, double frequencyHz);

// Runs each section of the score through its own bands of `score.tone`, crossfading from one
// section's sound to the next over crossfadeSeconds around the boundary.
void equalizeSections(StereoPcm& pcm, const Score& score, double crossfadeSeconds);
