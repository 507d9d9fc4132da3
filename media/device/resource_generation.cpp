/*
 * Holds the process-wide count by which holders of engine resources notice a wholesale release.
 */
#include "media/device/resource_generation.h"

#include <atomic>

namespace {

// Starts at 1, so the generation 0 of a KeptResource that was never filled does not match.
std::atomic<uint32_t> Generation{1};

}  // namespace

uint32_t ResourceGeneration() { return Generation.load(std::memory_order_acquire); }

void AdvanceResourceGeneration() { Generation.fetch_add(1, std::memory_order_acq_rel); }
