/*
 * Keeps the newest frame times in a ring that overwrites its oldest entry once full. Readers get a
 * separate snapshot, so new records show up only after the next CaptureFrameTimings.
 */
#include "engine/render/FrameTimingManager.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct Records {
    std::array<FrameTiming, FrameTimingManager::kCapacity> ring{};
    std::uint32_t next = 0;   // slot the next record goes to
    std::uint32_t count = 0;  // records held, up to the capacity
    std::array<FrameTiming, FrameTimingManager::kCapacity> snapshot{};
    std::uint32_t snapshotCount = 0;  // newest first in the snapshot
};

Records& State() {
    static Records records;
    return records;
}

} // namespace

void FrameTimingManager::Record(const FrameTiming& timing) {
    Records& r = State();
    r.ring[r.next] = timing;
    r.next = (r.next + 1) % kCapacity;
    r.count = std::min(r.count + 1, kCapacity);
}

void FrameTimingManager::CaptureFrameTimings() {
    Records& r = State();
    r.snapshotCount = r.count;
    // `next` is one past the newest record, and adding kCapacity keeps the subtraction from going
    // below zero: with next = 2, i = 3 reads slot (2 + 8 - 1 - 3) % 8 = 6.
    for (std::uint32_t i = 0; i < r.count; ++i) r.snapshot[i] = r.ring[(r.next + kCapacity - 1 - i) % kCapacity];
}

std::uint32_t FrameTimingManager::GetLatestTimings(std::uint32_t count, FrameTiming* out) {
    Records& r = State();
    std::uint32_t n = std::min(count, r.snapshotCount);
    // A null `out` asks only how many records could be copied.
    if (!out) return n;
    for (std::uint32_t i = 0; i < n; ++i) out[i] = r.snapshot[i];
    return n;
}

void FrameTimingManager::Reset() { State() = Records{}; }

} // namespace engine
