/*
 * Stands in for a compositing manager's frame clock on a test X server. Construction claims the
 * compositor selection and advertises the frame messages on the root window. Watching then counts
 * a window's outline changes and, if asked, answers them with frame-drawn messages, paced by time
 * and by the window's own sync counter. Everything runs over the one connection of the given
 * display, so watching also consumes and discards that connection's other events.
 */
#include "frame_clock_probe.h"

#include <poll.h>
#include <sys/uio.h>
#include <xcb/shape.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace brizel::x11test {
namespace {

xcb_atom_t AtomOf(xcb_connection_t* c, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

PretendFrameClock::PretendFrameClock(Display& x) : x_(x), c_(x.connection()) {
  auto* ext = xcb_query_extension_reply(c_, xcb_query_extension(c_, 4, "SYNC"), nullptr);
  if (ext && ext->present) sync_ = ext->major_opcode;
  std::free(ext);
  owner_ = xcb_generate_id(c_);
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, owner_, x_.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c_, owner_, AtomOf(c_, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
  // Replace mode drops whatever list the root carried before, leaving just these two atoms.
  const xcb_atom_t supported[] = {AtomOf(c_, "_NET_WM_FRAME_DRAWN"), AtomOf(c_, "_NET_WM_FRAME_TIMINGS")};
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x_.root(), AtomOf(c_, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2,
                      supported);
  xcb_flush(c_);
}

bool PretendFrameClock::CounterValue(xcb_window_t counter, std::int64_t* value) {
  if (!sync_) return false;
  std::uint8_t request[8] = {sync_, 5, 2, 0};  // QueryCounter
  std::memcpy(request + 4, &counter, 4);
  // xcb_send_request uses the two iovecs before the one it is given, hence the empty pair in
  // front.
  iovec parts[3] = {{}, {}, {request, sizeof request}};
  xcb_protocol_request_t info{1, nullptr, sync_, 1};
  const unsigned int sequence = xcb_send_request(c_, XCB_REQUEST_CHECKED, &parts[2], &info);
  xcb_generic_error_t* error = nullptr;
  auto* reply = static_cast<std::uint8_t*>(xcb_wait_for_reply(c_, sequence, &error));
  std::free(error);
  if (!reply) return false;
  // The 64-bit value follows the 8-byte reply header, high word first: high 1 and low 2 give
  // 4294967298.
  std::int32_t high;
  std::uint32_t low;
  std::memcpy(&high, reply + 8, 4);
  std::memcpy(&low, reply + 12, 4);
  std::free(reply);
  *value = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) | low);
  return true;
}

PretendFrameClock::Run PretendFrameClock::Watch(xcb_window_t window, std::chrono::milliseconds every,
                                                double seconds, bool answer) {
  using Clock = std::chrono::steady_clock;
  Run run;
  const std::vector<std::uint32_t> counters = x_.Values(window, "_NET_WM_SYNC_REQUEST_COUNTER");
  run.counters = static_cast<int>(counters.size());
  if (counters.size() != 2) return run;
  const xcb_atom_t drawn = AtomOf(c_, "_NET_WM_FRAME_DRAWN");
  xcb_shape_select_input(c_, window, 1);
  xcb_flush(c_);
  const std::uint8_t shape_notify = xcb_get_extension_data(c_, &xcb_shape_id)->first_event;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // Backdated by one interval so that the first change can be answered at once.
  auto last_answer = Clock::now() - every;
  bool pending = false;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      if ((event->response_type & 0x7f) == shape_notify) {
        // Changes pile up into one pending answer: three drained together count as three here but
        // earn one message.
        ++run.outline_changes;
        pending = true;
      }
      std::free(event);
    }
    const auto now = Clock::now();
    if (now >= end) break;
    std::int64_t value = 0;
    // The counter is asked last because it costs a round trip. An odd value means a frame is still
    // being drawn, so at 7 the change stays pending and a later pass answers at 8.
    if (answer && pending && now - last_answer >= every && CounterValue(counters[1], &value) && value % 2 == 0) {
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = window;
      message.type = drawn;
      message.data.data32[0] = static_cast<std::uint32_t>(value);
      message.data.data32[1] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
      xcb_send_event(c_, 0, window, 0, reinterpret_cast<const char*>(&message));
      xcb_flush(c_);
      ++run.answered;
      pending = false;
      last_answer = now;
    }
    // A counter step wakes nothing here, so the 2 ms timeout is what gets it noticed.
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    poll(&fd, 1, 2);
  }
  xcb_shape_select_input(c_, window, 0);
  xcb_flush(c_);
  return run;
}

}  // namespace brizel::x11test
