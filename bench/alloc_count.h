// Every heap allocation of the benchmark binary is counted: global operator
// new is replaced in alloc_count.cpp. A benchmark reads the count before and
// after the work it measures.
//
// With BRIZEL_BENCH_TRACE_ALLOC=1 in the environment, an allocation made while
// tracing is on prints its call stack on stderr, to find the code that made it.
#pragma once

#include <cstdint>

namespace brizel::bench {

std::uint64_t AllocationCount();

// Turns the call-stack printing on or off (it only prints when the
// environment asks for it).
void TraceAllocations(bool on);

}  // namespace brizel::bench
