// brizel_x11_probe: what the X server holds about a window, for a look by hand.
//   brizel_x11_probe DISPLAY windows PID      the windows of a process, bottom first
//   brizel_x11_probe DISPLAY shape WINDOW     its bounding-shape rectangles
//   brizel_x11_probe DISPLAY state WINDOW     its place and _NET_WM_STATE
//   brizel_x11_probe DISPLAY count WINDOW S   outline changes within S seconds
#include <cstdio>
#include <cstdlib>
#include <string>

#include "x11_probe.h"

using brizel::x11test::Display;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DISPLAY windows PID | shape WINDOW | state WINDOW | count WINDOW SECONDS\n",
                 argv[0]);
    return 2;
  }
  Display x(argv[1]);
  if (!x.ok()) {
    std::fprintf(stderr, "%s: cannot open the X display \"%s\"\n", argv[0], argv[1]);
    return 1;
  }
  const std::string what = argv[2];
  const auto id = static_cast<xcb_window_t>(std::strtoul(argv[3], nullptr, 0));
  if (what == "windows") {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 0)))) {
      const auto p = x.PlaceOf(w);
      std::printf("0x%x %dx%d%+d%+d%s%s\n", w, p.width, p.height, p.x, p.y,
                  x.Mapped(w) ? " mapped" : "", x.OverrideRedirect(w) ? " override-redirect" : "");
    }
  } else if (what == "shape") {
    for (const auto& r : x.ShapeRects(id)) std::printf("%d %d %d %d\n", r.left, r.top, r.right, r.bottom);
  } else if (what == "state") {
    const auto p = x.PlaceOf(id);
    std::printf("place %d %d %d %d\n", p.x, p.y, p.width, p.height);
    for (const auto& name : x.NetWmState(id)) std::printf("%s\n", name.c_str());
  } else if (what == "count" && argc > 4) {
    std::printf("%d\n", x.CountShapeChanges(id, std::atof(argv[4])));
  } else {
    std::fprintf(stderr, "%s: unknown request %s\n", argv[0], what.c_str());
    return 2;
  }
  return 0;
}
