#pragma once
// A frame is seen only once it has been drawn and swapped (and, with vsync, at the refresh after
// that), while the show reads the clock before it draws. The desktop hosts therefore hand the
// show the clock as it will read when the frame is seen: the reading plus how long the recent
// frames took from their first reading to the end of their swap. Plain arithmetic on readings
// passed in, so that tests can drive it.
#include <cstdint>

// Frames in the running estimate: a median over them lets one slow frame pass unnoticed.
constexpr int frameLeadFrames = 9;
// The most a frame is drawn ahead of the clock. A machine that falls further behind shows each
// frame late rather than have the picture leap ahead of the music.
constexpr uint32_t frameLeadMaxMs = 50;

struct FrameLead {
    uint32_t tookUs[frameLeadFrames];  // the latest frames' times from reading to swapped
    int count;
    int next;
    int reading;        // this frame has read the clock...
    uint64_t readAtUs;  // ...first at this wall-clock time
    uint32_t leadMs;    // added to every reading of this frame
    uint32_t lastMs;    // the latest reading given, which no later one undercuts
    int given;
};

// The clock as this frame will show it, from the clock's own reading clockMs, at wall-clock
// time nowUs (microseconds on any monotonic clock); never below an earlier result.
uint32_t frameLeadRead(FrameLead* lead, uint32_t clockMs, uint64_t nowUs);
// The frame has been swapped at wall-clock time nowUs: its time joins the estimate.
void frameLeadSwapped(FrameLead* lead, uint64_t nowUs);

// A performance counter's ticks in microseconds, without overflow for any uptime.
constexpr uint64_t counterMicroseconds(uint64_t ticks, uint64_t frequency) {
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}
