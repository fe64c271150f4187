// The yardstick for the program's cost per spin tick: exactly the work a
// tick must do, with bare XCB calls and nothing else. One 34 x 47 window with
// no background, like the head; at every tick its outline is set to the next
// frame's (the program's own outlines and frame sequence, from where a
// start-up starts) and that frame's cell is copied onto it from the sprite
// sheet, which lives in a pixmap on the server. One flush a tick, no round
// trip; the ticks come from a timerfd armed once at absolute times, every
// 10 ms (the program's pace at speed 0: the timers' floor) or --period MS.
//
//   raw_xcb_loop [--seconds 10] [--period 10] [--at X,Y] [--free] [--scale K]
//
// --at puts the window where the program's head is (the server's work for a
// window under the pointer differs from one away from it); --free runs the
// ticks back to back; --scale K does the work of the program drawn at scale
// K (a window, outlines and sheet K times their size). Prints frames=N and
// elapsed_s=S at the end.
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "anim/frames.h"
#include "app/fan_state.h"
#include "art/picture_id.h"
#include "art/xpm.h"
#include "shape/rgn_proc.h"

namespace {

// The rectangles of one head outline, as the server takes them.
std::vector<xcb_rectangle_t> RectanglesOf(const brizel::app::RGN_DATA& slot, int k) {
  std::vector<xcb_rectangle_t> rects;
  for (int i = 0; i < slot.nCount; ++i) {
    const std::int32_t* r = slot.rect(i);
    if (r[2] <= r[0] || r[3] <= r[1]) continue;
    rects.push_back({static_cast<int16_t>(r[0] * k), static_cast<int16_t>(r[1] * k),
                     static_cast<uint16_t>((r[2] - r[0]) * k), static_cast<uint16_t>((r[3] - r[1]) * k)});
  }
  return rects;
}

// The colour sheet as a pixmap on the server, in its 32-bit pixel format
// (Xvfb at depth 24: 0x00RRGGBB, least significant byte first), each of its
// pixels a k x k square.
xcb_pixmap_t UploadSheet(xcb_connection_t* c, xcb_screen_t* screen, xcb_gcontext_t gc, int k) {
  const brizel::art::Image& sheet = brizel::art::DecodedPicture(brizel::art::HeadSheet(0));
  const int width = sheet.width * k, height = sheet.height * k;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height));
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = sheet.At(x / k, y / k) & 0xffffffu;
  }
  // A few rows a request, well inside any server's request limit.
  for (int y = 0; y < height; y += 16) {
    const int rows = std::min(16, height - y);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, screen->root_depth,
                  static_cast<uint32_t>(width * rows * 4),
                  reinterpret_cast<const uint8_t*>(pixels.data() + static_cast<std::size_t>(y) * width));
  }
  return pixmap;
}

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  bool free_running = false;
  int at_x = 200, at_y = 200;
  int k = 1;
  int period_ms = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (flag == "--at" && i + 1 < argc && std::sscanf(argv[++i], "%d,%d", &at_x, &at_y) == 2) {}
    else if (flag == "--free") free_running = true;
    else if (flag == "--period" && i + 1 < argc && (period_ms = std::atoi(argv[++i])) >= 1) {}
    else if (flag == "--scale" && i + 1 < argc && (k = std::atoi(argv[++i])) >= 1) {}
    else {
      std::fprintf(stderr, "usage: raw_xcb_loop [--seconds S] [--period MS] [--at X,Y] [--free] [--scale K]\n");
      return 2;
    }
  }

  // The program's own outlines and frame sequence, built as its start-up builds them.
  auto fan = std::make_unique<brizel::app::FanState>();
  brizel::shape::Load_RGNData(*fan);
  brizel::anim::Build_Frame_Tables(*fan);
  std::vector<std::vector<xcb_rectangle_t>> outlines;
  for (int slot = 0; slot < brizel::anim::kFrameCount; ++slot)
    outlines.push_back(RectanglesOf(fan->RGN[slot], k));

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "raw_xcb_loop: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(at_x),
                    static_cast<int16_t>(at_y), static_cast<uint16_t>(34 * k),
                    static_cast<uint16_t>(47 * k), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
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
  // A copy sends no NoExpose back, as in the program.
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const uint32_t no_exposures[] = {0};
  xcb_create_gc(c, gc, screen->root, XCB_GC_GRAPHICS_EXPOSURES, no_exposures);
  const xcb_pixmap_t sheet = UploadSheet(c, screen, gc, k);

  // The start-up: cut to frame 12, show, paint frame 12.
  auto show = [&](int frame) {
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                         window, 0, 0, static_cast<uint32_t>(outlines[frame].size()),
                         outlines[frame].data());
    xcb_copy_area(c, sheet, window, gc, static_cast<int16_t>(fan->nSrcX[frame] * k),
                  static_cast<int16_t>(fan->nSrcY[frame] * k), 0, 0,
                  static_cast<uint16_t>(brizel::anim::kCellSize * k),
                  static_cast<uint16_t>(brizel::anim::kCellSize * k));
  };
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                       window, 0, 0, static_cast<uint32_t>(outlines[12].size()),
                       outlines[12].data());
  xcb_map_window(c, window);
  show(12);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const std::int64_t start_ns = NowNs();
  const std::int64_t period_ns = static_cast<std::int64_t>(period_ms) * 1000000LL;
  itimerspec spec{};
  spec.it_interval.tv_sec = static_cast<time_t>(period_ns / 1000000000LL);
  spec.it_interval.tv_nsec = static_cast<long>(period_ns % 1000000000LL);
  spec.it_value.tv_sec = static_cast<time_t>((start_ns + period_ns) / 1000000000LL);
  spec.it_value.tv_nsec = static_cast<long>((start_ns + period_ns) % 1000000000LL);
  if (!free_running) timerfd_settime(timer, TFD_TIMER_ABSTIME, &spec, nullptr);

  // The sequence from where a start-up with the sweep on starts: position 1.
  const std::int64_t until_ns = start_ns + static_cast<std::int64_t>(seconds * 1e9);
  long frames = 0;
  for (int pos = 1; NowNs() < until_ns; pos = (pos + 1) % brizel::anim::kSequenceLength) {
    if (!free_running) {
      std::uint64_t expirations;
      if (read(timer, &expirations, sizeof expirations) != sizeof expirations) break;
    }
    show(static_cast<int>(fan->sngSeq[pos]));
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
