// What the kernel says about a process: its CPU time so far.
#pragma once

#include <sys/types.h>

namespace brizel::bench {

// User plus system CPU time of all the process's threads, in milliseconds
// (the kernel counts it in clock ticks, 10 ms on most systems); -1 when the
// process is gone.
double CpuMilliseconds(pid_t pid);

}  // namespace brizel::bench
