// The monitors as Environment::Monitors gives them: the primary first, and
// never none.
#pragma once

#include <vector>

#include "platform/environment.h"

namespace brizel::backends::common {

// A monitor's part of the desktop in physical pixels, in twips at scale k.
platform::Monitor MonitorFromPixels(int left, int top, int width, int height, int k);

class MonitorList {
 public:
  void Add(const platform::Monitor& monitor, bool primary);
  // The monitors, the primary first; with none found, one of the screen's
  // size at 0, 0 (twips).
  std::vector<platform::Monitor> Take(float screen_width, float screen_height);

 private:
  std::vector<platform::Monitor> monitors_;
  bool has_primary_ = false;
};

}  // namespace brizel::backends::common
