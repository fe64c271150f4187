/*
 * Converts monitor rectangles to twips and gathers them through Add until Take hands the list
 * over.
 */
#include "backends/common/monitors.h"

#include "backends/common/scaled_places.h"

namespace brizel::backends::common {

platform::Monitor MonitorFromPixels(int left, int top, int width, int height, int k) {
  return {PhysicalToTwips(left, k), PhysicalToTwips(top, k), PhysicalToTwips(width, k),
          PhysicalToTwips(height, k)};
}

void MonitorList::Add(const platform::Monitor& monitor, bool primary) {
  // Only the first monitor marked primary goes to the front; a later one so marked is appended
  // like the others.
  if (primary && !has_primary_) {
    monitors_.insert(monitors_.begin(), monitor);
    has_primary_ = true;
  } else {
    monitors_.push_back(monitor);
  }
}

std::vector<platform::Monitor> MonitorList::Take(float screen_width, float screen_height) {
  if (monitors_.empty()) monitors_.push_back({0, 0, screen_width, screen_height});
  has_primary_ = false;
  // The move leaves the member empty, so with the flag reset the next Add starts a new list.
  return std::move(monitors_);
}

}  // namespace brizel::backends::common
