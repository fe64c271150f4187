/*
 * Tests the box at its proposed place and, if part of it lies off the monitors, shifts each axis
 * separately onto the nearest one.
 */
#include "ui/on_screen.h"

#include "app/rounding.h"

namespace brizel::ui {
namespace {

// The edges are offsets from place: with start 0, size 1000, near 0 and far 300, place 800 becomes
// 700 and place -50 becomes 0.
void Keep_Within(float start, float size, float near_edge, float far_edge, float& place) {
  if (place + near_edge < start) place = start - near_edge;
  if (place + far_edge > start + size) {
    place = static_cast<float>(app::RoundHalfEven(start + size - far_edge));
  }
}

}  // namespace

void Keep_On_Screen(const platform::Platform& platform, const Box& extent, float& left,
                    float& top) {
  std::vector<platform::Monitor> monitors = platform.Monitors();
  // Nearest_Monitor needs at least one entry, so the primary screen stands in.
  if (monitors.empty()) monitors.push_back({0, 0, platform.ScreenWidth(), platform.ScreenHeight()});
  const Box box{left + extent.left, top + extent.top, left + extent.right, top + extent.bottom};
  // A fan put on a second monitor, or across two that meet, stays there.
  if (Lies_On_Monitors(monitors, box)) return;
  const platform::Monitor& monitor = Nearest_Monitor(monitors, box);
  Keep_Within(monitor.left, monitor.width, extent.left, extent.right, left);
  Keep_Within(monitor.top, monitor.height, extent.top, extent.bottom, top);
}

}  // namespace brizel::ui
