// The yardstick for the program's cost per spin tick: exactly the work a
// tick must do, with bare XCB calls and nothing else. One 34 x 47 window with
// no background, like the head; at every tick its outline is set to the next
// frame's (the program's own outlines and frame sequence, from where a
// start-up starts) and that frame's cell is copied onto it from the sprite
// sheet, which lives in a pixmap on the server. One flush a tick, no round
// trip; the ticks come from a timerfd armed once at absolute times, every
// 10 ms (the program's pace at speed 0: the timers' floor) or --period MS.
//
//   raw_xcb_loop [--seconds 10] [--period 10] [--at X,Y] [--free] [--scale K] [--argb-input]
//
// --at puts the window where the program's head is (the server's work for a
// window under the pointer differs from one away from it); --free runs the
// ticks back to back; --scale K does the work of the program drawn at scale
// K (a window, outlines and sheet K times their size). Prints frames=N and
// elapsed_s=S at the end.
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench/head_tick_work.h"

namespace {

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  brizel::bench::LoopOptions options;
  if (!brizel::bench::ReadLoopOptions(argc, argv, "raw_xcb_loop", true, options)) return 2;
  const double seconds = options.seconds;
  const bool free_running = options.free_running;
  const int period_ms = options.period_ms;

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "raw_xcb_loop: cannot open the display\n");
    return 1;
  }
  brizel::bench::HeadTickWork head(c, options.x, options.y, options.k, "raw_xcb_loop", options.argb_input);

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const std::int64_t start_ns = NowNs();
  const std::int64_t period_ns = static_cast<std::int64_t>(period_ms) * 1000000LL;
  itimerspec spec{};
  spec.it_interval.tv_sec = static_cast<time_t>(period_ns / 1000000000LL);
  spec.it_interval.tv_nsec = static_cast<long>(period_ns % 1000000000LL);
  spec.it_value.tv_sec = static_cast<time_t>((start_ns + period_ns) / 1000000000LL);
  spec.it_value.tv_nsec = static_cast<long>((start_ns + period_ns) % 1000000000LL);
  if (!free_running) timerfd_settime(timer, TFD_TIMER_ABSTIME, &spec, nullptr);

  const std::int64_t until_ns = start_ns + static_cast<std::int64_t>(seconds * 1e9);
  long frames = 0;
  while (NowNs() < until_ns) {
    if (!free_running) {
      std::uint64_t expirations;
      if (read(timer, &expirations, sizeof expirations) != sizeof expirations) break;
    }
    const int frame = head.NextFrame();
    head.Cut(frame);
    head.Paint(frame);
    if (xcb_flush(c) <= 0) {
      std::fprintf(stderr, "raw_xcb_loop: the connection broke\n");
      return 1;
    }
    ++frames;
  }
  const double elapsed = static_cast<double>(NowNs() - start_ns) / 1e9;
  std::printf("frames=%ld\nelapsed_s=%.3f\n", frames, elapsed);
  xcb_disconnect(c);
  return 0;
}
