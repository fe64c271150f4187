/*
 * Replaces the global operator new and delete so that heap requests made through them pass one
 * counter. The forms of new funnel into Allocate or AllocateAligned, which call Note first and
 * then take the memory from the C heap. Note shares two flags with TraceAllocations, one to ask
 * for call stacks and one to keep the stack printer from tracing itself.
 */
#include "bench/alloc_count.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace brizel::bench {
namespace {

std::uint64_t g_allocations = 0;
bool g_tracing = false;
bool g_in_trace = false;  // backtrace() itself may allocate the first time

// The environment is read on the first call only; later changes to it have no effect. A value that
// merely begins with 1 also counts.
bool TraceWanted() {
  static const bool wanted = [] {
    const char* v = std::getenv("BRIZEL_BENCH_TRACE_ALLOC");
    return v && *v == '1';
  }();
  return wanted;
}

// Runs before the memory is requested, so a request that then fails is counted too.
void Note(std::size_t size) {
  ++g_allocations;
  if (!g_tracing || g_in_trace) return;
  // If backtrace() comes back through operator new, the nested call is still counted but returns
  // at the check above instead of recursing.
  g_in_trace = true;
  char line[64];
  const int n = snprintf(line, sizeof line, "--- allocation of %zu bytes in a tick:\n", size);
  write(2, line, static_cast<std::size_t>(n));
  void* frames[32];
  const int depth = backtrace(frames, 32);
  // Writes straight to the descriptor, where backtrace_symbols would allocate its result.
  backtrace_symbols_fd(frames, depth, 2);
  g_in_trace = false;
}

void* Allocate(std::size_t size) {
  Note(size);
  // malloc(0) may return null, which would be mistaken for running out of memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment: 20 bytes at 16 gives 35 / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t AllocationCount() { return g_allocations; }

void TraceAllocations(bool on) {
  if (on && TraceWanted()) {
    // Load the unwinder before the traced work, so its own set-up is not traced.
    void* frames[2];
    g_in_trace = true;
    backtrace(frames, 2);
    g_in_trace = false;
  }
  g_tracing = on && TraceWanted();
}

}  // namespace brizel::bench

using brizel::bench::Allocate;
using brizel::bench::AllocateAligned;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
// free() takes back blocks from both malloc and aligned_alloc, so the deletes share one body. None
// of them lowers the count.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
