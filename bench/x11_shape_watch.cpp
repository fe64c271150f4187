// Watches a client's windows from outside: how often their outline changes
// (SHAPE's ShapeNotify events, of the bounding shape or, for a window cut by
// its input shape alone, of that), at what pace, and how much CPU the
// processes named with --cpu use over exactly the same window of time.
//
//   x11_shape_watch (--pid PID | --any) [--seconds 10] [--warmup 2] [--wait 15]
//                   [--cpu PID]...
//
// The windows are the top-level windows whose _NET_WM_PID is PID (inside a
// window manager's frame too), or with --any every top-level window (for a
// client that names no pid, on a server of its own). After the warm-up, the window whose outline changed most is
// the one counted. Prints key=value lines: window, x and y (its place on the
// screen), events, elapsed_s, rate_per_s, mean_period_ms (from the server's
// timestamps), max_gap_ms, and cpu_ms_<pid> for each --cpu.
#include <poll.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_stat.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The windows of `pid` among `parent`'s children and, for a window manager's
// frames, their children in turn, down to `depth` levels.
void CollectWindowsOf(xcb_connection_t* c, xcb_window_t parent, xcb_atom_t pid_atom, uint32_t pid, int depth,
                      std::vector<xcb_window_t>& found) {
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int n = xcb_query_tree_children_length(tree);
  for (int i = 0; i < n; ++i) {
    auto* prop = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], pid_atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool has_pid = prop && xcb_get_property_value_length(prop) == 4;
    if (pid == 0 || (has_pid && *static_cast<uint32_t*>(xcb_get_property_value(prop)) == pid))
      found.push_back(children[i]);
    else if (!has_pid && depth > 1)
      CollectWindowsOf(c, children[i], pid_atom, pid, depth - 1, found);
    std::free(prop);
  }
  std::free(tree);
}

std::vector<xcb_window_t> WindowsOf(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pid_atom,
                                    uint32_t pid) {
  std::vector<xcb_window_t> found;
  CollectWindowsOf(c, root, pid_atom, pid, pid == 0 ? 1 : 3, found);
  return found;
}

}  // namespace

bool IsOutline(const xcb_shape_notify_event_t& e) {
  return e.shape_kind == XCB_SHAPE_SK_BOUNDING || e.shape_kind == XCB_SHAPE_SK_INPUT;
}

int main(int argc, char** argv) {
  uint32_t pid = 0;
  bool any = false;
  double seconds = 10, warmup = 2, wait = 15;
  std::vector<pid_t> cpu_pids;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--any") {
      any = true;
      --i;
    } else if (i + 1 >= argc) {
      std::fprintf(stderr, "x11_shape_watch: %s needs a value\n", flag.c_str());
      return 2;
    } else if (flag == "--pid") pid = static_cast<uint32_t>(std::atol(argv[i + 1]));
    else if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (flag == "--warmup") warmup = std::atof(argv[i + 1]);
    else if (flag == "--wait") wait = std::atof(argv[i + 1]);
    else if (flag == "--cpu") cpu_pids.push_back(static_cast<pid_t>(std::atol(argv[i + 1])));
    else {
      std::fprintf(stderr, "x11_shape_watch: unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (pid == 0 && !any) {
    std::fprintf(stderr, "usage: x11_shape_watch (--pid PID | --any) [--seconds S] [--warmup S] "
                         "[--wait S] [--cpu PID]...\n");
    return 2;
  }

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11_shape_watch: cannot open the display\n");
    return 1;
  }
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (!shape || !shape->present) {
    std::fprintf(stderr, "x11_shape_watch: the server has no SHAPE extension\n");
    return 1;
  }
  const uint8_t shape_notify = shape->first_event + XCB_SHAPE_NOTIFY;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t pid_atom = Atom(c, "_NET_WM_PID");

  // The client's windows, once it has made them.
  std::vector<xcb_window_t> windows;
  for (const auto start = Clock::now(); SecondsSince(start) < wait;) {
    windows = WindowsOf(c, root, pid_atom, pid);
    if (!windows.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (windows.empty()) {
    std::fprintf(stderr, "x11_shape_watch: no window of pid %u\n", pid);
    return 1;
  }
  for (xcb_window_t w : windows) xcb_shape_select_input(c, w, 1);
  xcb_flush(c);

  // Runs `each` for every ShapeNotify until `until`.
  const int fd = xcb_get_file_descriptor(c);
  auto read_events = [&](Clock::time_point until, auto&& each) {
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        if ((e->response_type & 0x7f) == shape_notify)
          each(*reinterpret_cast<xcb_shape_notify_event_t*>(e));
        std::free(e);
      }
      if (xcb_connection_has_error(c)) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return true;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(left.count()) + 1);
    }
  };

  // Warm-up: which window is the one that keeps changing. It starts at the
  // first change (a loaded machine may take a while from the windows to the
  // first tick), and gives up after --wait seconds of none.
  std::map<xcb_window_t, int> changes;
  auto count = [&](const xcb_shape_notify_event_t& e) {
    if (IsOutline(e)) ++changes[e.affected_window];
  };
  const auto seconds_from_now = [](double s) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  // Windows made after the first were found are watched too: the head may
  // come after the program's first window.
  for (const auto given_up = seconds_from_now(wait); changes.empty() && Clock::now() < given_up;) {
    read_events(seconds_from_now(0.1), count);
    for (xcb_window_t w : WindowsOf(c, root, pid_atom, pid)) {
      if (std::find(windows.begin(), windows.end(), w) != windows.end()) continue;
      windows.push_back(w);
      xcb_shape_select_input(c, w, 1);
      xcb_flush(c);
    }
  }
  read_events(seconds_from_now(warmup), count);
  xcb_window_t head = 0;
  int most = 0;
  for (const auto& [w, n] : changes)
    if (n > most) head = w, most = n;
  if (!head) {
    std::fprintf(stderr, "x11_shape_watch: no outline of pid %u changed in the warm-up\n", pid);
    return 1;
  }

  // The measured window: CPU before, events, CPU after.
  std::vector<double> cpu_before;
  for (pid_t p : cpu_pids) cpu_before.push_back(brizel::bench::CpuMilliseconds(p));
  const auto start = Clock::now();
  long events = 0;
  uint32_t first_time = 0, last_time = 0, max_gap = 0;
  const bool ok = read_events(
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)),
      [&](const xcb_shape_notify_event_t& e) {
        if (e.affected_window != head || !IsOutline(e)) return;
        if (events == 0) first_time = e.server_time;
        else if (e.server_time - last_time > max_gap) max_gap = e.server_time - last_time;
        last_time = e.server_time;
        ++events;
      });
  const double elapsed = SecondsSince(start);
  std::vector<double> cpu_after;
  for (pid_t p : cpu_pids) cpu_after.push_back(brizel::bench::CpuMilliseconds(p));
  if (!ok) {
    std::fprintf(stderr, "x11_shape_watch: the display connection broke\n");
    return 1;
  }

  std::printf("window=0x%x\n", head);
  if (auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, head, root, 0, 0),
                                                 nullptr)) {
    std::printf("x=%d\ny=%d\n", at->dst_x, at->dst_y);
    std::free(at);
  }
  std::printf("events=%ld\n", events);
  std::printf("elapsed_s=%.3f\n", elapsed);
  std::printf("rate_per_s=%.1f\n", static_cast<double>(events) / elapsed);
  if (events > 1)
    std::printf("mean_period_ms=%.4f\n",
                static_cast<double>(last_time - first_time) / static_cast<double>(events - 1));
  std::printf("max_gap_ms=%u\n", max_gap);
  for (std::size_t i = 0; i < cpu_pids.size(); ++i) {
    const bool gone = cpu_before[i] < 0 || cpu_after[i] < 0;
    std::printf("cpu_ms_%d=%.1f\n", static_cast<int>(cpu_pids[i]),
                gone ? -1.0 : cpu_after[i] - cpu_before[i]);
  }
  xcb_disconnect(c);
  return 0;
}
