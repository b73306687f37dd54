/*
 * Each frame's first clock reading fixes its lead: the median of the recent read-to-swap times,
 * capped at frameLeadMaxMs; the swap then records that frame's time in a ring of the latest
 * frameLeadFrames.
 */
#include "platform/shared/frame_lead.h"

#include <algorithm>

namespace {

uint32_t medianMs(const FrameLead& lead) {
    uint32_t sorted[frameLeadFrames];
    std::copy(lead.tookUs, lead.tookUs + lead.count, sorted);
    // With an even count this takes the upper of the two middle times.
    std::nth_element(sorted, sorted + lead.count / 2, sorted + lead.count);
    // Rounds to the nearest millisecond, so 1500 µs gives 2 ms.
    return (sorted[lead.count / 2] + 500) / 1000;
}

}  // namespace

uint32_t frameLeadRead(FrameLead* lead, uint32_t clockMs, uint64_t nowUs) {
    if (!lead->reading) {
        lead->reading = 1;
        lead->readAtUs = nowUs;
        lead->leadMs = lead->count ? std::min(medianMs(*lead), frameLeadMaxMs) : 0;
    }
    const uint32_t reading = clockMs + lead->leadMs;
    // Differences, not comparisons, so that the 32-bit clock may wrap.
    if (!lead->given || static_cast<int32_t>(reading - lead->lastMs) > 0) lead->lastMs = reading;
    lead->given = 1;
    return lead->lastMs;
}

void frameLeadSwapped(FrameLead* lead, uint64_t nowUs) {
    if (!lead->reading) return;  // a frame that never read the clock says nothing
    // A wall clock that seems to step back counts as no time taken.
    const uint64_t took = nowUs > lead->readAtUs ? nowUs - lead->readAtUs : 0;
    lead->tookUs[lead->next] = static_cast<uint32_t>(std::min<uint64_t>(took, UINT32_MAX));
    lead->next = (lead->next + 1) % frameLeadFrames;
    lead->count = std::min(lead->count + 1, frameLeadFrames);
    lead->reading = 0;
}
