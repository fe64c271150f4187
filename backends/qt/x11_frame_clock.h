// The compositor's frame clock, as EWMH offers it to X clients: each of the
// fan's top-level windows names two X SYNC counters in
// _NET_WM_SYNC_REQUEST_COUNTER, a basic one and an extended one. The extended
// counter is set odd before a window's drawing and even after it (a
// compositor draws no half-done frame), and the compositor says with
// _NET_WM_FRAME_DRAWN when it has drawn the frame that ended at a value.
// Until then a window sends no new frame: steps the desktop would never show
// cost the X server and the compositor nothing. A frame the compositor does
// not answer within kTimeoutMs is taken as drawn, so that a compositor that
// stops answering never stalls the fan.
//
// Where the compositor answers no frame (picom, kwin_x11), a window sends at
// most one frame each refresh of the display: more would never be shown.
// The fan's steps keep their pace either way; what is drawn is the newest.
// Frames are a refresh of the display apart at least, under every
// compositor. A window ready for a frame sends the next step made from then
// on, not one made while it waited (that step is a tick old, and the next
// comes within a tick): its frames go out with the ticks, and the loop wakes
// for no frame of its own. At the fastest speed (a step each 10 ms) on a
// 60 Hz display that is every second step, 50 frames a second.
//
// The SYNC requests are written out by hand, as the XInput ones are
// (x11_server_events.cpp): no xcb-sync library is needed.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace brizel::backends::qt {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  // A frame not drawn after this long is taken as drawn: several frames at
  // any refresh rate in use, and a tenth of a second at worst on the screen.
  static constexpr int kTimeoutMs = 100;
  // Frames of a window left unanswered in a row before it is paced by the
  // refresh rate instead.
  static constexpr int kMissedFrames = 3;
  // How long a window ready for a frame waits for the next step (a tick at
  // the fastest speed, and some), before it sends the one it holds.
  static constexpr int kNextStepMs = 12;

  explicit FrameClock(xcb_connection_t* connection);

  // The server has the SYNC extension: windows can be followed.
  bool Available() const { return sync_opcode_ != 0; }
  // The compositor answers frames: it lists _NET_WM_FRAME_DRAWN in
  // _NET_SUPPORTED, or has answered one. Until then frames go as they come.
  bool Answered() const { return answered_; }
  void SetAnswered() { answered_ = true; }
  // The display's refresh interval in microseconds, the bound where no
  // frame is answered (0: none); the compositor's own figure replaces it.
  void SetRefreshInterval(std::uint32_t us) { refresh_us_ = us; }

  // Gives the window its counters; before it is mapped, when the window
  // manager reads them. No-op when the server has no SYNC.
  void Follow(xcb_window_t window);
  void Forget(xcb_window_t window);
  bool Follows(xcb_window_t window) const { return Find(window) != nullptr; }
  // No compositor draws: frames are held back no more, though the counters
  // still mark them and the window manager's requests are still answered
  // (the windows name the counters for good). Resume: a compositor draws
  // again; `answered` as for SetAnswered.
  void Pause();
  void Resume(bool answered);

  // The window's requests stay held: its last frame is sent and not drawn
  // yet, nor overdue; or it is, and what it holds was made before then, and
  // the next step may still come.
  bool Waiting(xcb_window_t window, Clock::time_point now) const;
  // A new step of the window is held (a cut that a whole paint follows).
  void NewFrame(xcb_window_t window, Clock::time_point now);
  // Around the requests of one frame of the window.
  void BeginFrame(xcb_window_t window);
  void EndFrame(xcb_window_t window, Clock::time_point now);
  // Sets the counters the window manager asked for and no frame has set.
  void AnswerRequests();
  // How long until a window's held requests go at the latest; -1 for none.
  int MsUntilOverdue(Clock::time_point now) const;

  // A ClientMessage: the compositor's _NET_WM_FRAME_DRAWN and
  // _NET_WM_FRAME_TIMINGS, and the window manager's _NET_WM_SYNC_REQUEST, for
  // a followed window. True when it was one of those (Qt need not see it).
  bool OnClientMessage(const xcb_client_message_event_t& event);

  // What the compositor said: frames answered, and the refresh interval in
  // microseconds.
  long FramesDrawn() const { return frames_drawn_; }
  std::uint32_t RefreshIntervalUs() const { return refresh_us_; }

 private:
  struct Followed {
    xcb_window_t window;
    std::uint32_t basic, extended;  // the counters
    std::int64_t value = 0;         // the extended counter's last even value
    bool waiting = false;
    Clock::time_point sent{};
    Clock::time_point drawn{};   // when the last frame was drawn or taken as drawn
    Clock::time_point newest{};  // when the newest step was held
    std::int64_t asked_extended = 0, asked_basic = 0;  // by the window manager, not set yet
    bool extended_asked = false, basic_asked = false;
    bool answered = true;  // until frames go unanswered
    int missed = 0;
  };
  // How long a sent frame of the window holds the next one back.
  std::chrono::microseconds Bound(const Followed& f) const;
  // When the window may send its next frame.
  Clock::time_point ReadyAt(const Followed& f) const;
  Followed* Find(xcb_window_t window);
  const Followed* Find(xcb_window_t window) const;
  void SetCounter(std::uint32_t counter, std::int64_t value);
  void CreateCounter(std::uint32_t counter);
  void DestroyCounter(std::uint32_t counter);
  xcb_atom_t Atom(const char* name);

  xcb_connection_t* connection_;
  std::uint8_t sync_opcode_ = 0;
  bool answered_ = false;
  bool paused_ = false;
  std::vector<Followed> followed_;
  long frames_drawn_ = 0;
  std::uint32_t refresh_us_ = 0;
  xcb_atom_t counter_atom_ = 0, protocols_atom_ = 0, sync_request_ = 0, frame_drawn_ = 0,
             frame_timings_ = 0;
};

}  // namespace brizel::backends::qt
