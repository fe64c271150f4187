// Reading back from the X server what a program did with its windows: their
// places, window-manager state, outlines (SHAPE), stacking and pixels.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brizel::x11test {

// A rectangle in pixels; right and bottom exclusive.
struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

// Where a window's inside is on the screen.
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Place&) const = default;
};

class Display {
 public:
  explicit Display(const std::string& name);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool ok() const { return connection_ != nullptr; }
  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }
  int ScreenWidth() const { return screen_width_; }
  int ScreenHeight() const { return screen_height_; }

  // The windows of process `pid` (by _NET_WM_PID), found below the root and
  // below window-manager frames, bottom of the stack first.
  std::vector<xcb_window_t> WindowsOf(std::uint32_t pid);
  bool Mapped(xcb_window_t window);
  bool OverrideRedirect(xcb_window_t window);
  // The window's WM_TRANSIENT_FOR: the window it belongs to, or 0.
  xcb_window_t TransientFor(xcb_window_t window);
  Place PlaceOf(xcb_window_t window);
  // The window's title (_NET_WM_NAME, UTF-8).
  std::string Title(xcb_window_t window);
  // The names of the atoms in the window's _NET_WM_STATE.
  std::vector<std::string> NetWmState(xcb_window_t window) { return AtomNames(window, "_NET_WM_STATE"); }
  // The names of the atoms in a property of the window that lists atoms.
  std::vector<std::string> AtomNames(xcb_window_t window, const char* property);
  // The 32-bit values of a property of the window, whatever its type.
  std::vector<std::uint32_t> Values(xcb_window_t window, const char* property);
  // The window's bounding shape as the server holds it, window pixels.
  std::vector<Rect> ShapeRects(xcb_window_t window);
  // The window's input shape: where a click reaches it.
  std::vector<Rect> InputShapeRects(xcb_window_t window);
  // True when a compositing manager owns _NET_WM_CM_S0.
  bool CompositorRuns();
  // The root's _NET_NUMBER_OF_DESKTOPS, or 0.
  std::uint32_t NumberOfDesktops();
  // Screen pixels as 0xRRGGBB, row by row.
  std::vector<std::uint32_t> Screenshot(int x, int y, int width, int height);
  // Paints the root window (the desktop) in one colour.
  void SetRootColour(std::uint32_t rgb);
  // Lays a plain window of one colour over a part of the screen, and takes it away.
  xcb_window_t Cover(const Place& place, std::uint32_t rgb);
  void Uncover(xcb_window_t cover);
  // How many times the window's bounding shape changes within `seconds`.
  int CountShapeChanges(xcb_window_t window, double seconds);
  // Announces a window manager that supports _NET_WM_MOVERESIZE and then
  // does nothing at all, as a broken one would.
  void PretendWindowManager();
  // True when an EWMH window manager runs on the screen.
  bool WindowManagerRuns();
  // Asks the window's client to close it, as a window manager's close
  // (Alt+F4) does: WM_DELETE_WINDOW.
  void RequestClose(xcb_window_t window);
  // True when the window manager lists the atom in _NET_SUPPORTED.
  bool Supports(const char* atom);

  // The root's children, bottom of the stack first, as the server stacks them.
  std::vector<xcb_window_t> RootStack();
  // The child of the root that holds the window: its window manager's frame,
  // or the window itself where none frames it.
  xcb_window_t TopLevelOf(xcb_window_t window);
  // The window's _NET_WM_DESKTOP, when it has one.
  std::optional<std::uint32_t> Desktop(xcb_window_t window);
  // The width and height of the window's first _NET_WM_ICON, and whether any
  // of its pixels is not wholly transparent; {0, 0, false} without one.
  struct IconSummary {
    std::uint32_t width = 0, height = 0;
    bool inked = false;
    bool operator==(const IconSummary&) const = default;
  };
  IconSummary Icon(xcb_window_t window);
  // The root's _NET_CURRENT_DESKTOP, or 0.
  std::uint32_t CurrentDesktop();
  // The window that has the keyboard's focus.
  xcb_window_t InputFocus();
  // An ordinary application window of one colour, at `place` (which the
  // window manager is asked to keep), mapped; the window manager frames it.
  xcb_window_t OpenWindow(const Place& place, std::uint32_t rgb);
  // True once a window manager has taken the window in (it has a WM_STATE).
  bool Managed(xcb_window_t window);

 private:
  xcb_atom_t Atom(const char* name);
  std::uint32_t CardinalProperty(xcb_window_t window, xcb_atom_t property);
  void Collect(xcb_window_t parent, std::uint32_t pid, int depth, std::vector<xcb_window_t>& out);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  int screen_width_ = 0, screen_height_ = 0;
};

// The union of the rectangles as a set of pixels, one bool per pixel of a
// width x height box at the origin.
std::vector<bool> PixelsOf(const std::vector<Rect>& rects, int width, int height);

}  // namespace brizel::x11test
