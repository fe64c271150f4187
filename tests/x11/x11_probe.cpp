/*
 * Talks to an X server over one xcb connection: it reads back windows, properties, shapes and
 * pixels, and plays small parts such as a covering window or a silent window manager. The
 * constructor fills connection_ and root_, which the other methods rely on, so a caller checks
 * ok() first. A query sends its request and waits for the reply; a failed one arrives as null and
 * becomes an empty, zero or false result. The methods that paint, open or close windows end with a
 * round trip, so the server has handled their requests when they return.
 */
#include "x11_probe.h"

#include <poll.h>
#include <xcb/shape.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace brizel::x11test {
namespace {

// The xcb library allocates replies with malloc, so they must be released with free, not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Takes ownership of a reply. A null reply stays null and is what callers test; since they pass no
// place for an error, xcb discards the error itself, and a window that has just vanished looks
// like a missing reply.
template <typename T>
Reply<T> Take(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Empty both when the query fails and when the shape has no rectangles; a caller can't tell the
// two apart.
std::vector<Rect> ShapeOf(xcb_connection_t* connection, xcb_window_t window, xcb_shape_kind_t kind) {
  std::vector<Rect> rects;
  auto reply = Take(xcb_shape_get_rectangles_reply(
      connection, xcb_shape_get_rectangles(connection, window, kind), nullptr));
  if (!reply) return rects;
  const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
  const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
  for (int i = 0; i < count; ++i) {
    // From origin and size to exclusive edges: x 10 with width 20 gives left 10, right 30.
    rects.push_back(Rect{r[i].x, r[i].y, r[i].x + r[i].width, r[i].y + r[i].height});
  }
  return rects;
}

}  // namespace

Display::Display(const std::string& name) {
  xcb_connection_t* c = xcb_connect(name.c_str(), nullptr);
  // xcb_connect hands back an object even when connecting fails, and that object must be released
  // too. connection_ then stays null, which makes ok() false and the destructor do nothing.
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return;
  }
  connection_ = c;
  // The first screen of the server, whatever screen number the display name carries.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  root_ = screen->root;
  screen_width_ = screen->width_in_pixels;
  screen_height_ = screen->height_in_pixels;
}

Display::~Display() {
  // Closing the connection also makes the server destroy the windows created over it, so those
  // from Cover, OpenWindow and PretendWindowManager live no longer than this object.
  if (connection_) xcb_disconnect(connection_);
}

xcb_atom_t Display::Atom(const char* name) {
  // The 0 asks the server to create the atom if nobody has yet, so 0 comes back only when the
  // request fails. Each call is a round trip.
  auto reply = Take(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : 0;
}

std::uint32_t Display::CardinalProperty(xcb_window_t window, xcb_atom_t property) {
  auto reply = Take(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  // A missing property has format 0 and no value, and one of another type comes back without its
  // value. Both read as 0 here, the same as a stored 0; Desktop keeps the two cases apart.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// Walks the tree depth first, children from bottom to top, which gives the result its stacking
// order. A window that matches is not searched further; one that doesn't is entered while depth
// lasts.
void Display::Collect(xcb_window_t parent, std::uint32_t pid, int depth,
                      std::vector<xcb_window_t>& out) {
  auto tree = Take(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  const xcb_atom_t net_wm_pid = Atom("_NET_WM_PID");
  for (int i = 0; i < count; ++i) {
    // A window without the property reads as 0, so pid must be a real, nonzero process id.
    if (CardinalProperty(children[i], net_wm_pid) == pid) {
      out.push_back(children[i]);
    } else if (depth > 0) {
      Collect(children[i], pid, depth - 1, out);  // a window manager's frame
    }
  }
}

std::vector<xcb_window_t> Display::WindowsOf(std::uint32_t pid) {
  std::vector<xcb_window_t> out;
  // Depth 2 reaches three levels: the root's children, their children and the children of those.
  Collect(root_, pid, 2, out);
  return out;
}

xcb_window_t Display::TransientFor(xcb_window_t window) {
  auto reply = Take(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool Display::Mapped(xcb_window_t window) {
  auto reply = Take(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr));
  // Viewable means that the window and all its ancestors are mapped, so a mapped window inside an
  // unmapped frame gives false.
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool Display::OverrideRedirect(xcb_window_t window) {
  auto reply = Take(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr));
  return reply && reply->override_redirect;
}

// The geometry reply holds a position relative to the parent, which may be a frame, so only the
// size is taken from it and the window's origin is translated to the root. Without borders, a
// window at 4,24 in a frame at 100,100 gives 104,124. If either query fails, the Place is all
// zeros.
Place Display::PlaceOf(xcb_window_t window) {
  Place place;
  auto geometry = Take(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry) return place;
  auto at = Take(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
  if (!at) return place;
  return Place{at->dst_x, at->dst_y, geometry->width, geometry->height};
}

// The length is asked for in units of 4 bytes, so 256 reads at most the first 1024 bytes of a
// title; a longer one is cut there.
std::string Display::Title(xcb_window_t window) {
  auto reply = Take(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256),
      nullptr));
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     xcb_get_property_value_length(reply.get()));
}

std::vector<std::uint32_t> Display::Values(xcb_window_t window, const char* property) {
  auto reply = Take(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_ANY, 0, 64), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes and the values are packed 4 bytes each: 12 bytes make 3 values. At most
  // 64 are read.
  return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::vector<std::string> Display::AtomNames(xcb_window_t window, const char* property) {
  std::vector<std::string> names;
  auto reply = Take(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_ATOM, 0, 64),
      nullptr));
  if (!reply || reply->format != 32) return names;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    // One round trip for each atom. An atom whose name can't be fetched is left out, so the result
    // may be shorter than the property.
    auto name = Take(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atoms[i]), nullptr));
    if (name) {
      // The name in the reply has no terminating zero; its length has to be passed along.
      names.emplace_back(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
    }
  }
  return names;
}

std::vector<Rect> Display::ShapeRects(xcb_window_t window) {
  return ShapeOf(connection_, window, XCB_SHAPE_SK_BOUNDING);
}

std::vector<Rect> Display::InputShapeRects(xcb_window_t window) {
  return ShapeOf(connection_, window, XCB_SHAPE_SK_INPUT);
}

bool Display::CompositorRuns() {
  // The selection's name ends in the screen number, so this asks about screen 0 only.
  auto reply = Take(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, Atom("_NET_WM_CM_S0")), nullptr));
  return reply && reply->owner != XCB_NONE;
}

std::uint32_t Display::NumberOfDesktops() {
  return CardinalProperty(root_, Atom("_NET_NUMBER_OF_DESKTOPS"));
}


// Reads the root's image, which includes the windows visible on it. The area must lie wholly on
// the screen, or the server refuses the request and the result is empty.
std::vector<std::uint32_t> Display::Screenshot(int x, int y, int width, int height) {
  std::vector<std::uint32_t> pixels;
  auto reply = Take(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), ~0u),
      nullptr));
  if (!reply) return pixels;
  // A 24-bit TrueColor screen, as the tests' own Xvfb has: 4 bytes a pixel.
  const std::uint8_t* data = xcb_get_image_data(reply.get());
  const int length = xcb_get_image_data_length(reply.get());
  // Fewer bytes than 4 a pixel means another pixel layout; the loop below would then read past the
  // end.
  if (length < width * height * 4) return pixels;
  pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::uint32_t v;
    std::memcpy(&v, data + 4 * i, 4);
    // The fourth byte is padding with no set value: 0xff204080 becomes 0x204080, so that pixels
    // compare equal by colour alone.
    pixels[i] = v & 0xffffffu;
  }
  return pixels;
}

void Display::SetRootColour(std::uint32_t rgb) {
  const std::uint32_t values[] = {rgb};
  xcb_change_window_attributes(connection_, root_, XCB_CW_BACK_PIXEL, values);
  // Changing the background repaints nothing by itself. The clear does, and a width and height of
  // 0 stretch it to the window's far edges.
  xcb_clear_area(connection_, 0, root_, 0, 0, 0, 0);
  // The server handles a connection's requests in order, so once this reply is here the requests
  // before it are done. The focus itself isn't wanted.
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Override-redirect keeps a window manager from framing or moving the window. The caller hands the
// returned id to Uncover.
xcb_window_t Display::Cover(const Place& place, std::uint32_t rgb) {
  const xcb_window_t w = xcb_generate_id(connection_);
  // The values must stand in the order of the mask's bits, lowest first: the background pixel,
  // then override-redirect.
  const std::uint32_t values[] = {rgb, 1};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, w, root_, static_cast<std::int16_t>(place.x),
                    static_cast<std::int16_t>(place.y), static_cast<std::uint16_t>(place.width),
                    static_cast<std::uint16_t>(place.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(connection_, w);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return w;
}

void Display::Uncover(xcb_window_t cover) {
  xcb_destroy_window(connection_, cover);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Blocks for the whole time span. Other events that arrive on this connection meanwhile are taken
// off the queue and dropped.
int Display::CountShapeChanges(xcb_window_t window, double seconds) {
  xcb_shape_select_input(connection_, window, 1);
  xcb_flush(connection_);
  int count = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The server assigns extension event numbers at run time, so the number has to be looked up.
  const std::uint8_t shape_notify = xcb_get_extension_data(connection_, &xcb_shape_id)->first_event;
  for (;;) {
    // Empties xcb's own queue before sleeping: events it has already read from the socket no
    // longer make poll wake up.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      // The top bit only marks events sent by another client; masking it off leaves the event's
      // number.
      if ((event->response_type & 0x7f) == shape_notify) ++count;
      std::free(event);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Whole milliseconds, rounded down: with 0.4 ms left the count is 0 and the loop ends instead
    // of spinning on polls of no length.
    if (left.count() <= 0) break;
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
  xcb_shape_select_input(connection_, window, 0);
  xcb_flush(connection_);
  return count;
}

void Display::PretendWindowManager() {
  const xcb_window_t check = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, check, root_, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t supporting = Atom("_NET_SUPPORTING_WM_CHECK");
  // The root and the window itself must both name the window; that pair is how a window manager
  // announces itself. WindowManagerRuns is true from here on.
  for (xcb_window_t w : {root_, check}) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, w, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
  }
  const xcb_atom_t supported[] = {Atom("_NET_WM_MOVERESIZE")};
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM,
                      32, 1, supported);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// With an empty event mask the message goes to the client that created the window. On return the
// server has handled the message; whether and when the client closes the window is up to the
// client.
void Display::RequestClose(xcb_window_t window) {
  xcb_client_message_event_t event = {};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom("WM_PROTOCOLS");
  event.data.data32[0] = Atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool Display::WindowManagerRuns() {
  auto reply = Take(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, root_, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // One window id is 4 bytes; without the property the length is 0.
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

bool Display::Supports(const char* name) {
  auto reply = Take(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  // Looks through at most the first 4096 atoms of the list.
  return std::find(atoms, atoms + count, Atom(name)) != atoms + count;
}

std::vector<xcb_window_t> Display::RootStack() {
  auto tree = Take(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

xcb_window_t Display::TopLevelOf(xcb_window_t window) {
  // Climbs one parent at a time, at most 8 levels. A direct child of the root is returned at once.
  // For the root itself the parent is 0, the next query fails, and the result is 0.
  for (int depth = 0; depth < 8; ++depth) {
    auto tree = Take(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree) return 0;
    if (tree->parent == root_) return window;
    window = tree->parent;
  }
  return 0;
}

std::optional<std::uint32_t> Display::Desktop(xcb_window_t window) {
  auto reply = Take(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1),
      nullptr));
  // Desktop 0 is a real desktop, so a missing property must not become 0 as it does in
  // CardinalProperty.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// The property holds width, height and then one ARGB word a pixel. Only its first 65536 words are
// read, and the first icon must fit in them: 48 x 48 needs 2306 words, while 256 x 256 needs 65538
// and gives the empty summary.
Display::IconSummary Display::Icon(xcb_window_t window) {
  auto reply = Take(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1 << 16),
      nullptr));
  IconSummary icon;
  if (!reply || reply->format != 32) return icon;
  const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const std::size_t count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
  // The count is tested first because count - 2 would wrap round below 2, and the product is taken
  // in std::size_t so that large sizes don't overflow 32 bits.
  if (count < 2 || count - 2 < static_cast<std::size_t>(words[0]) * words[1]) return icon;
  icon.width = words[0];
  icon.height = words[1];
  icon.inked = std::any_of(words + 2, words + 2 + static_cast<std::size_t>(icon.width) * icon.height,
                           [](std::uint32_t argb) { return (argb >> 24) != 0; });
  return icon;
}

std::uint32_t Display::CurrentDesktop() { return CardinalProperty(root_, Atom("_NET_CURRENT_DESKTOP")); }

xcb_window_t Display::InputFocus() {
  auto reply = Take(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return reply ? reply->focus : 0;
}

// Unlike Cover it leaves override-redirect off, so a window manager gets to handle the mapping. On
// return the server has the window, but the manager may not have framed it yet; Managed tells.
xcb_window_t Display::OpenWindow(const Place& place, std::uint32_t rgb) {
  const xcb_window_t w = xcb_generate_id(connection_);
  const std::uint32_t values[] = {rgb};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, w, root_, static_cast<std::int16_t>(place.x),
                    static_cast<std::int16_t>(place.y), static_cast<std::uint16_t>(place.width),
                    static_cast<std::uint16_t>(place.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
  const char title[] = "Other window";
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  // WM_HINTS: takes the keyboard's focus.
  const std::uint32_t hints[9] = {1, 1};
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                      9, hints);
  // WM_NORMAL_HINTS: the user chose this place and size.
  std::uint32_t normal[18] = {1 | 2};  // USPosition | USSize
  // Words 1 to 4 are x, y, width and height. A negative place keeps its bit pattern in the
  // unsigned word.
  normal[1] = static_cast<std::uint32_t>(place.x), normal[2] = static_cast<std::uint32_t>(place.y);
  normal[3] = static_cast<std::uint32_t>(place.width), normal[4] = static_cast<std::uint32_t>(place.height);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, normal);
  // Mapped last, since the window manager reads the title and hints when it takes the window in.
  xcb_map_window(connection_, w);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return w;
}

bool Display::Managed(xcb_window_t window) {
  // The same atom serves as the property's name and as its type.
  const xcb_atom_t wm_state = Atom("WM_STATE");
  auto reply = Take(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, wm_state, wm_state, 0, 2), nullptr));
  return reply && xcb_get_property_value_length(reply.get()) >= 4;
}

// Overlaps count once, so two lists that cut the same area into different rectangles give equal
// results.
std::vector<bool> PixelsOf(const std::vector<Rect>& rects, int width, int height) {
  std::vector<bool> pixels(static_cast<std::size_t>(width) * height, false);
  for (const Rect& r : rects) {
    // Clipping to the box keeps the index in range. In a box 4 wide, a rectangle from -2 to 3 in
    // row 0 sets pixels 0, 1 and 2.
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y) {
      for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x) {
        pixels[static_cast<std::size_t>(y) * width + x] = true;
      }
    }
  }
  return pixels;
}

}  // namespace brizel::x11test
