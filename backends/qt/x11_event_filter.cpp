/*
 * Sorts the X server's events by kind before Qt handles them and passes each to the paint queue,
 * the frame watch or the server object. The return value decides who else sees it: true ends the
 * event here, false lets Qt have it too. Exposures, crossings, client messages and unlisted codes
 * are dropped or passed on by the answer of the object asked, while structure and property changes
 * are only observed and still reach Qt.
 */
#include "backends/qt/x11_event_filter.h"

#include <QByteArray>
#include <cstring>

#include "backends/qt/frame_watch.h"
#include "backends/qt/paint_queue.h"
#include "backends/qt/x11_server.h"

namespace brizel::backends::qt {
namespace {

// XInput 2 crossing events, and where their event window lies in them.
constexpr std::uint16_t kXiEnter = 7, kXiLeave = 8;
constexpr std::size_t kXiEventWindowOffset = 24;
constexpr std::size_t kXiEventTypeOffset = 8;

}  // namespace

X11EventFilter::X11EventFilter(PaintQueue& paints, FrameWatch& frames, X11Server& x11)
    : paints_(paints), frames_(frames), x11_(x11) {}

bool X11EventFilter::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) {
  // Under another event type `message` is no xcb event, so the cast below would be invalid.
  if (std::strcmp(event_type.constData(), "xcb_generic_event_t") != 0) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by a client with SendEvent; masked off, such an event takes
  // the same case as the server's own.
  switch (event->response_type & 0x7f) {
    case XCB_EXPOSE:
      return paints_.OnExpose(reinterpret_cast<const xcb_expose_event_t*>(event)->window);
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
      return paints_.Owns(reinterpret_cast<const xcb_enter_notify_event_t*>(event)->event);
    case XCB_CLIENT_MESSAGE:
      return x11_.OnClientMessage(*reinterpret_cast<const xcb_client_message_event_t*>(event));
    case XCB_DESTROY_NOTIFY:
      x11_.OnDestroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
      return false;
    case XCB_REPARENT_NOTIFY:
      frames_.OnReparent(*reinterpret_cast<const xcb_reparent_notify_event_t*>(event));
      return false;
    case XCB_PROPERTY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      // A deleted property has no new value to act on.
      if (e->state != XCB_PROPERTY_NEW_VALUE || !paints_.Owns(e->window)) return false;
      if (e->atom == x11_.DesktopAtom()) x11_.DesktopChanged(e->window);
      else if (e->atom == x11_.NetWmStateAtom()) x11_.StateChanged(e->window);
      return false;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->event != e->window) x11_.OnRootChild(e->window);  // from the root's substructure
      frames_.OnConfigure(*e);
      return false;
    }
    case XCB_MAP_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (e->event != e->window) x11_.OnRootChild(e->window);
      return false;
    }
    case XCB_GE_GENERIC: {
      const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
      const std::uint8_t xinput = x11_.XInputOpcode();
      // Extensions share this one event code and are told apart by major opcode; 0 means there is
      // no XInput to match.
      if (!xinput || ge->extension != xinput) return false;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(event);
      std::uint16_t type;
      std::memcpy(&type, bytes + kXiEventTypeOffset, sizeof type);
      if (type != kXiEnter && type != kXiLeave) return false;
      xcb_window_t window;
      // Copied out bytewise, since the XInput event has no struct here to read it through.
      std::memcpy(&window, bytes + kXiEventWindowOffset, sizeof window);
      return paints_.Owns(window);
    }
    default:
      return x11_.OnSelectionNotify(*event);
  }
}

}  // namespace brizel::backends::qt
