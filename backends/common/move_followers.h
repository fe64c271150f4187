// Who follows a window's moves (Window::FollowMoves), and telling them.
#pragma once

#include <vector>

#include "platform/window.h"

namespace brizel::backends::common {

class MoveFollowers {
 public:
  // A listener already following is not added twice.
  void Follow(platform::MoveListener* listener);
  // Safe from inside Tell: a listener that stops hears nothing more of it.
  void StopFollowing(platform::MoveListener* listener);
  // Tells every follower, the newest first.
  void Tell(platform::MoveNotice notice);

  // The newest follower, or null.
  platform::MoveListener* newest() const;

 private:
  std::vector<platform::MoveListener*> listeners_;  // the newest is the last; null: stopped during Tell
  int telling_ = 0;
};

}  // namespace brizel::backends::common
