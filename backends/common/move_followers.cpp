#include "backends/common/move_followers.h"

#include <algorithm>

namespace brizel::backends::common {

void MoveFollowers::Follow(platform::MoveListener* listener) {
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
    return;
  listeners_.push_back(listener);
}

void MoveFollowers::StopFollowing(platform::MoveListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  // While the followers are being told, the list keeps its length.
  if (telling_ > 0) *it = nullptr;
  else listeners_.erase(it);
}

void MoveFollowers::Tell(platform::MoveNotice notice) {
  ++telling_;
  // A follower may start following (it hears the next move) or stop on the way.
  for (std::size_t i = listeners_.size(); i-- > 0;)
    if (platform::MoveListener* l = listeners_[i]) l->WindowMoved(notice);
  if (--telling_ == 0)
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

platform::MoveListener* MoveFollowers::newest() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (*it) return *it;
  return nullptr;
}

}  // namespace brizel::backends::common
