// What the kernel says about a process: its CPU time so far.
#pragma once

#include <sys/types.h>

namespace brizel::bench {

// CPU time of all the process's threads, in milliseconds: the scheduler's
// nanosecond account where the kernel keeps one, else user plus system time
// in clock ticks (10 ms on most systems); -1 when the process is gone.
double CpuMilliseconds(pid_t pid);

}  // namespace brizel::bench
