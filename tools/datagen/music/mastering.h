#pragma once
// The sample-level steps of mastering. Loudness itself is measured by ffmpeg (ffmpeg_measure.h),
// never here.
#include "tools/datagen/music/synth_render.h"

// Multiplies both channels by a raised-cosine fade that starts at fromSeconds and reaches zero
// at toSeconds; everything after is zero.
void fadeOut(StereoPcm& pcm, double fromSeconds, double toSeconds);

// Multiplies both channels by 10^(db / 20).
void applyGain(StereoPcm& pcm, double db);

// A look-ahead peak limiter: afterwards no sample of either channel exceeds ceilingDb (dBFS).
// The gain falls smoothly over attackMs before a peak (the whole file is at hand, so it looks
// ahead without delaying the signal) and recovers with a time constant of releaseMs.
void limitPeaks(StereoPcm& pcm, double ceilingDb, double attackMs, double releaseMs);
