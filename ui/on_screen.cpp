/*
 * Shifts a place so that the box around it fits the screen, using the same rule for each axis.
 */
#include "ui/on_screen.h"

#include "app/rounding.h"

namespace brizel::ui {
namespace {

void Keep_Within(float size, float near_edge, float far_edge, float& place) {
  if (place + near_edge < 0) place = -near_edge;
  // With size 1000 and far_edge 600, a place of 500 becomes 400.
  if (place + far_edge > size) place = static_cast<float>(app::RoundHalfEven(size - far_edge));
}

}  // namespace

void Keep_On_Screen(const platform::Platform& platform, const Extent& extent, float& left,
                    float& top) {
  Keep_Within(platform.ScreenWidth(), extent.left, extent.right, left);
  Keep_Within(platform.ScreenHeight(), extent.top, extent.bottom, top);
}

}  // namespace brizel::ui
