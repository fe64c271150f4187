// The yardstick for the program's cost per spin tick: the same work done with
// bare XCB calls and nothing else. One shaped 34 x 47 window; every frame its
// outline is set to the next head outline (slots 0..26 in turn, the program's
// own table), one 35 x 35 image is put on it and one round trip is made.
//
//   raw_xcb_loop [--seconds 10] [--pace-ms 1 | --free]
//
// Paced (the default), it waits 1 ms after each frame, as the program's spin
// timer restarts its 1 ms countdown at the end of each tick; --free runs the
// frames back to back. Prints frames=N and elapsed_s=S at the end.
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/fan_state.h"
#include "shape/rgn_proc.h"

namespace {

// The rectangles of one head outline, as the server takes them.
std::vector<xcb_rectangle_t> RectanglesOf(const brizel::app::RGN_DATA& slot) {
  std::vector<xcb_rectangle_t> rects;
  for (int i = 0; i < slot.nCount(); ++i) {
    const std::int32_t* r = slot.rect(i);
    if (r[2] <= r[0] || r[3] <= r[1]) continue;
    rects.push_back({static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]),
                     static_cast<uint16_t>(r[2] - r[0]), static_cast<uint16_t>(r[3] - r[1])});
  }
  return rects;
}

bool YxBanded(const std::vector<xcb_rectangle_t>& rects) {
  for (std::size_t i = 1; i < rects.size(); ++i) {
    const auto &a = rects[i - 1], &b = rects[i];
    if (b.y == a.y) {
      if (b.height != a.height || b.x < a.x + a.width) return false;
    } else if (b.y < a.y + a.height) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  int pace_ms = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (flag == "--pace-ms" && i + 1 < argc) pace_ms = std::atoi(argv[++i]);
    else if (flag == "--free") pace_ms = 0;
    else {
      std::fprintf(stderr, "usage: raw_xcb_loop [--seconds S] [--pace-ms MS | --free]\n");
      return 2;
    }
  }

  // The outlines, prepared once, as the program prepares them.
  auto fan = std::make_unique<brizel::app::FanState>();
  brizel::shape::Load_RGNData(*fan);
  std::vector<std::vector<xcb_rectangle_t>> outlines;
  std::vector<uint8_t> orderings;
  for (int slot = 0; slot < 27; ++slot) {
    outlines.push_back(RectanglesOf(fan->RGN[slot]));
    orderings.push_back(YxBanded(outlines.back()) ? XCB_CLIP_ORDERING_YX_BANDED
                                                  : XCB_CLIP_ORDERING_UNSORTED);
  }

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "raw_xcb_loop: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {screen->black_pixel, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 200, 200, 34, 47, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  // Named by its pid, as the program's windows are, so the watcher finds it.
  const char* pid_name = "_NET_WM_PID";
  auto* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(pid_name)), pid_name), nullptr);
  const uint32_t pid = static_cast<uint32_t>(getpid());
  if (atom) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 1,
                        &pid);
    std::free(atom);
  }
  const char* title = "raw_xcb_loop";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(std::strlen(title)), title);
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, orderings[12], window, 0, 0,
                       static_cast<uint32_t>(outlines[12].size()), outlines[12].data());
  xcb_map_window(c, window);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, nullptr);

  // One 35 x 35 picture in the server's 32-bit pixel format.
  constexpr int kCell = 35;
  std::vector<uint32_t> image(kCell * kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x)
      image[y * kCell + x] = ((x * 7) << 16) | ((y * 7) << 8) | ((x + y) * 3);
  auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  std::free(focus);

  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // as the program sets it
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(seconds));
  long frames = 0;
  for (int slot = 0; std::chrono::steady_clock::now() < until; slot = (slot + 1) % 27) {
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, orderings[slot], window, 0,
                         0, static_cast<uint32_t>(outlines[slot].size()), outlines[slot].data());
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, kCell, kCell, 0, 0, 0,
                  screen->root_depth, static_cast<uint32_t>(image.size() * 4),
                  reinterpret_cast<const uint8_t*>(image.data()));
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), &error);
    std::free(reply);
    if (error || xcb_connection_has_error(c)) {
      std::fprintf(stderr, "raw_xcb_loop: the server refused a frame\n");
      return 1;
    }
    ++frames;
    if (pace_ms > 0) {
      const timespec pause{0, pace_ms * 1000000L};
      clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr);
    }
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("frames=%ld\nelapsed_s=%.3f\n", frames, elapsed);
  xcb_disconnect(c);
  return 0;
}
