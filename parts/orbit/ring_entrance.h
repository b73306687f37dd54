#pragma once
// The moment the ring enters, in the orbit part's own time: the three dart windows fill the
// part's first 30000 ms, and the music lands its main theme here.
#include <cstdint>

constexpr uint32_t ringEntranceMs = 30000;
