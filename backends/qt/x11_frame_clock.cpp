#include "backends/qt/x11_frame_clock.h"

#include "backends/qt/x11_requests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace brizel::backends::qt {
namespace {

// The SYNC extension's requests used here.
constexpr std::uint8_t kInitialize = 0, kCreateCounter = 2, kSetCounter = 3, kDestroyCounter = 6;

std::int64_t Value64(std::uint32_t low, std::uint32_t high) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

}  // namespace

FrameClock::FrameClock(xcb_connection_t* connection) : connection_(connection) {
  const std::uint8_t opcode = QueryExtension(connection_, "SYNC").opcode;
  if (!opcode) return;
  // Initialize(3, 1), which the extension asks for before anything else.
  std::uint8_t request[8] = {opcode, kInitialize, 2, 0, 3, 1, 0, 0};
  if (!RawRequestAnswered(connection_, opcode, request, sizeof request)) return;
  sync_opcode_ = opcode;
  counter_atom_ = Atom("_NET_WM_SYNC_REQUEST_COUNTER");
  protocols_atom_ = Atom("WM_PROTOCOLS");
  sync_request_ = Atom("_NET_WM_SYNC_REQUEST");
  frame_drawn_ = Atom("_NET_WM_FRAME_DRAWN");
  frame_timings_ = Atom("_NET_WM_FRAME_TIMINGS");
}

xcb_atom_t FrameClock::Atom(const char* name) { return InternAtom(connection_, name); }

void FrameClock::CreateCounter(std::uint32_t counter) {
  std::uint8_t request[16] = {sync_opcode_, kCreateCounter, 4, 0};
  std::memcpy(request + 4, &counter, 4);  // initial value 0
  SendRawRequest(connection_, sync_opcode_, request, sizeof request);
}
void FrameClock::SetCounter(std::uint32_t counter, std::int64_t value) {
  const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
  const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
  std::uint8_t request[16] = {sync_opcode_, kSetCounter, 4, 0};
  std::memcpy(request + 4, &counter, 4);
  std::memcpy(request + 8, &high, 4);
  std::memcpy(request + 12, &low, 4);
  SendRawRequest(connection_, sync_opcode_, request, sizeof request);
}
void FrameClock::DestroyCounter(std::uint32_t counter) {
  std::uint8_t request[8] = {sync_opcode_, kDestroyCounter, 2, 0};
  std::memcpy(request + 4, &counter, 4);
  SendRawRequest(connection_, sync_opcode_, request, sizeof request);
}

FrameClock::Followed* FrameClock::Find(xcb_window_t window) {
  for (Followed& f : followed_) {
    if (f.window == window) return &f;
  }
  return nullptr;
}
const FrameClock::Followed* FrameClock::Find(xcb_window_t window) const {
  return const_cast<FrameClock*>(this)->Find(window);
}

void FrameClock::Follow(xcb_window_t window) {
  if (!Available() || Find(window)) return;
  Followed f{window, xcb_generate_id(connection_), xcb_generate_id(connection_)};
  CreateCounter(f.basic);
  CreateCounter(f.extended);
  // Two counters: the second is the extended one, which says a compositor
  // may follow the window's frames. (Qt wrote a basic one alone.)
  const std::uint32_t counters[] = {f.basic, f.extended};
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, counter_atom_, XCB_ATOM_CARDINAL, 32,
                      2, counters);
  followed_.push_back(f);
}
void FrameClock::Forget(xcb_window_t window) {
  auto f = std::find_if(followed_.begin(), followed_.end(),
                        [window](const Followed& g) { return g.window == window; });
  if (f == followed_.end()) return;
  DestroyCounter(f->basic);
  DestroyCounter(f->extended);
  followed_.erase(f);
}
void FrameClock::Pause() { paused_ = true; }
void FrameClock::Resume(bool answered) {
  paused_ = false;
  answered_ = answered;
  for (Followed& f : followed_) {
    f.waiting = false;
    f.answered = true;
    f.missed = 0;
  }
}

std::chrono::microseconds FrameClock::Bound(const Followed& f) const {
  if (answered_ && f.answered) return std::chrono::milliseconds(kTimeoutMs);
  return std::chrono::microseconds(refresh_us_);
}
FrameClock::Clock::time_point FrameClock::ReadyAt(const Followed& f) const {
  // No sooner than a refresh of the display after the last frame, and once
  // the compositor has drawn it.
  return std::max(f.sent + std::chrono::microseconds(refresh_us_), f.waiting ? f.sent + Bound(f) : f.drawn);
}
bool FrameClock::Waiting(xcb_window_t window, Clock::time_point now) const {
  const Followed* f = Find(window);
  if (!f || paused_) return false;
  const Clock::time_point ready = ReadyAt(*f);
  if (now < ready) return true;
  // Ready for a frame: a step made since goes at once; one made before waits
  // a tick for the next step, which is newer and comes soon while it spins.
  return f->newest < ready && now < ready + std::chrono::milliseconds(kNextStepMs);
}
void FrameClock::NewFrame(xcb_window_t window, Clock::time_point now) {
  if (Followed* f = Find(window)) f->newest = now;
}
void FrameClock::BeginFrame(xcb_window_t window) {
  if (Followed* f = Find(window)) SetCounter(f->extended, f->value + 1);
}
void FrameClock::EndFrame(xcb_window_t window, Clock::time_point now) {
  Followed* f = Find(window);
  if (!f) return;
  std::int64_t end = f->value + 2;
  if (f->extended_asked && f->asked_extended > end) end = f->asked_extended + (f->asked_extended & 1);
  f->extended_asked = false;
  // A window whose frames go unanswered again and again (one the compositor
  // does not draw) is paced by the refresh rate until one is answered.
  if (f->waiting && ++f->missed >= kMissedFrames) f->answered = false;
  if (f->waiting) f->drawn = f->sent + Bound(*f);  // taken as drawn
  f->value = end;
  f->waiting = true;
  f->sent = now;
  SetCounter(f->extended, end);
}
void FrameClock::AnswerRequests() {
  for (Followed& f : followed_) {
    if (f.basic_asked) {
      f.basic_asked = false;
      SetCounter(f.basic, f.asked_basic);
    }
    if (f.extended_asked) {
      // Nothing was drawn since: the frame the manager waits for is the one shown.
      f.extended_asked = false;
      if (f.asked_extended > f.value) {
        f.value = f.asked_extended + (f.asked_extended & 1);
        SetCounter(f.extended, f.value);
      }
    }
  }
}
int FrameClock::MsUntilOverdue(Clock::time_point now) const {
  int soonest = -1;
  for (const Followed& f : followed_) {
    if (!Waiting(f.window, now)) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          ReadyAt(f) + std::chrono::milliseconds(kNextStepMs) - now)
                          .count();
    const int ms = static_cast<int>(std::max<long long>(0, left));
    if (soonest < 0 || ms < soonest) soonest = ms;
  }
  return soonest;
}

bool FrameClock::OnClientMessage(const xcb_client_message_event_t& e) {
  if (!Available() || e.format != 32) return false;
  Followed* f = Find(e.window);
  if (!f) return false;
  const std::uint32_t* l = e.data.data32;
  if (e.type == frame_drawn_) {
    answered_ = true;
    ++frames_drawn_;
    f->answered = true;
    f->missed = 0;
    if (f->waiting && Value64(l[0], l[1]) >= f->value) {
      f->waiting = false;
      f->drawn = Clock::now();
    }
    return true;
  }
  if (e.type == frame_timings_) {
    answered_ = true;
    if (l[3]) refresh_us_ = l[3];
    return true;
  }
  if (e.type == protocols_atom_ && l[0] == sync_request_) {
    // The value for the counter once the window is drawn afresh (l[4] 1:
    // the extended counter's).
    if (l[4]) {
      f->asked_extended = Value64(l[2], l[3]);
      f->extended_asked = true;
    } else {
      f->asked_basic = Value64(l[2], l[3]);
      f->basic_asked = true;
    }
    return true;
  }
  return false;
}

}  // namespace brizel::backends::qt
