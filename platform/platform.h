// The thin layer between Brizel's own code and a window system.
//
// Everything the fan does on screen, with time or with its settings file goes
// through the interfaces below. Brizel's own code (app, anim, shape, ui) holds
// one Platform and never includes a toolkit or OS header. There is one
// implementation per window system: qt (Linux/X11), win32, and sim (in memory,
// with a virtual clock, for the logic tests).
//
// Units: window places and sizes, and the places of a window's controls, are
// in twips (15 twips to the pixel at 96 dpi; see twips.h). Outline rectangles,
// picture copies and mouse coordinates are in window pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/picture_id.h"

namespace brizel::platform {

using art::PictureId;

// Mouse button values, as the window events pass them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// 0x00RRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b) {
  return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}

// What a window tells its owner. Every handler runs on the GUI thread.
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  // Part of the window must be drawn again (first show, uncovered, re-cut).
  virtual void Paint() {}
  // Mouse over the window itself (not over one of its picture controls).
  // `button` is the button pressed or released; for a move, the set held.
  virtual void MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void MouseMove(int /*buttons*/, int /*shift*/, float /*x*/, float /*y*/) {}
  // Mouse over picture control `index` (as AddPictureControl returned it).
  virtual void ControlMouseDown(int /*index*/, int /*button*/, int /*shift*/, float /*x*/,
                                float /*y*/) {}
  virtual void ControlMouseUp(int /*index*/, int /*button*/, int /*shift*/, float /*x*/,
                              float /*y*/) {}
  // The window system asks the window to close (a window manager's close).
  // The layer closes nothing by itself; the owner decides.
  virtual void QueryUnload() {}
};

// The two messages of a moving window that a replaced window procedure sees.
enum class WindowMessage {
  kMoving,  // a step of a move is about to happen; the window is still at its old place
  kMove,    // the window has just moved
};

// A replacement window procedure: sees a window's move messages before the
// layer passes them on to the procedure that was there before.
class WindowProc {
 public:
  virtual ~WindowProc() = default;
  virtual void Message(WindowMessage message) = 0;
};

struct WindowSpec {
  // The place and size that the window is created with, hidden (twips).
  float left = 0, top = 0, width = 0, height = 0;
  // Background picture shown at the window's top-left corner.
  bool has_picture = false;
  PictureId picture{};
  // The text that names the window to the window system (never shown as a caption).
  std::string title = "Brizel";
  WindowListener* listener = nullptr;
};

// A borderless, captionless top-level window that has no taskbar button.
// Destroying the object destroys the window; no handler runs then.
class Window {
 public:
  virtual ~Window() = default;

  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  virtual void Move(float left, float top) = 0;
  virtual void SetWidth(float width) = 0;
  virtual void SetHeight(float height) = 0;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;

  // The window system's own handle (an HWND, an X window id, a sim number).
  virtual std::uintptr_t Handle() const = 0;

  // Background picture, shown at the top-left corner.
  virtual void SetPicture(PictureId picture) = 0;
  // Copy a rectangle of a picture onto the window as it stands: a plain
  // source copy, no scaling, no blending. The window keeps no copy of it;
  // what is painted is lost when the window is covered (Paint asks again).
  virtual void PaintPicture(PictureId source, int src_x, int src_y, int width, int height,
                            int dst_x, int dst_y) = 0;

  // Picture controls: a child that shows a picture at its own size, at a
  // place in twips; its mouse presses and releases reach the listener's
  // ControlMouseDown/Up with the index returned here (0, 1, 2, ...).
  // A control is drawn at the pixel its twips round up to, so a move of a few
  // twips down always shows (8 twips is about half a pixel).
  virtual int AddPictureControl(PictureId picture, float left, float top) = 0;
  virtual float ControlLeft(int index) const = 0;
  virtual float ControlTop(int index) const = 0;
  virtual void MoveControl(int index, float left, float top) = 0;

  // A filled circle without border line, its diameter the box's height,
  // centred in the box (twips). Returns its index (0, 1, 2, ...).
  virtual int AddCircle(float left, float top, float width, float height, Rgb fill) = 0;
  virtual void SetCircleFill(int index, Rgb fill) = 0;
  virtual Rgb CircleFill(int index) const = 0;

  // An image drawn over the background (under circles and picture controls),
  // at a place in twips, hidden until shown. Returns its index.
  virtual int AddImage(PictureId picture, float left, float top) = 0;
  virtual void SetImageVisible(int index, bool visible) = 0;
  virtual bool ImageVisible(int index) const = 0;
};

// A timer on the GUI thread. It ticks every Interval() ms while it is enabled
// and its interval is above 0; interval 0 leaves it idle (still enabled).
// Setting the interval or enabling it starts the countdown afresh.
class TimerListener {
 public:
  virtual ~TimerListener() = default;
  virtual void Tick() = 0;
};

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

// A popup menu as the layer shows it: the children of a root item. A caption
// "-" is a separator; hidden items are not shown; an item with children is a
// submenu. `id` is what PopupMenu returns when the item is chosen.
struct MenuNode {
  int id = -1;
  std::string caption;
  bool checked = false;
  bool visible = true;
  std::vector<MenuNode> children;
};

// The version dialog and any other fixed dialog, as data (places in twips).
struct DialogControl {
  enum class Kind { kImage, kLabel, kLine, kButton };
  Kind kind = Kind::kLabel;
  std::string text;
  float left = 0, top = 0, width = 0, height = 0;
  std::string font_family;  // empty: the system's dialog font
  float font_points = 0;    // 0: the system's size
  bool bold = false;
  bool japanese_charset = false;
  Rgb color = 0;          // lines: colour
  bool system_text_color = false;  // lines: the window-text colour instead of `color`
  int line_pixels = 1;    // lines: thickness
  bool default_button = false;
  PictureId picture{};    // images
};

struct DialogSpec {
  std::string caption;
  float client_width = 0, client_height = 0;
  PictureId icon{};
  std::vector<DialogControl> controls;  // the first button closes the dialog
};

// A region handle as CreateRegion returns it; 0 is a failure.
using RegionHandle = std::uintptr_t;

class Platform {
 public:
  virtual ~Platform() = default;

  // --- windows ---
  virtual std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) = 0;
  // Shows the window and keeps it above ordinary windows, on top of the
  // program's other windows; place and size stay. False when refused.
  virtual bool SetTopMost(Window& window) = 0;

  // --- outlines ---
  // A region from a block in the Win32 region-data layout: a 32-byte header
  // (dwSize, iType, nCount, nRgnSize, rcBound) and nCount rectangles, as
  // 32-bit words; `byte_count` is 32 + 16 * nCount. 0 when refused.
  // The blocks that Brizel passes live as long as the process and never
  // change, so a layer may prepare a native region once per block.
  virtual RegionHandle CreateRegion(const std::int32_t* region_data, int byte_count) = 0;
  // Cuts the window to the region (which then belongs to the layer) and, when
  // `redraw`, asks the window to paint itself again. False when refused.
  virtual bool SetWindowRegion(Window& window, RegionHandle region, bool redraw) = 0;

  // --- moving ---
  // Lets the window system drag the window with the mouse while the left
  // button stays down, as if a caption were dragged. Returns at once or when
  // the drag ends, as the window system does it.
  virtual void BeginDrag(Window& window) = 0;
  // Puts `proc` in front of the window's procedure; returns the previous one.
  virtual std::intptr_t ReplaceWindowProc(Window& window, WindowProc* proc) = 0;
  // Puts a procedure that ReplaceWindowProc returned back.
  virtual void RestoreWindowProc(Window& window, std::intptr_t previous) = 0;

  // --- timers and events ---
  // A new timer, disabled, interval 0.
  virtual std::unique_ptr<Timer> CreateTimer(TimerListener* listener) = 0;
  // Runs every queued timer tick, repaint and input event, then returns.
  virtual void ProcessPendingEvents() = 0;
  // Runs the event loop; returns only if the layer has no way to end at once.
  virtual int Run() = 0;
  // Ends the process at once, without any window's close handling.
  [[noreturn]] virtual void ExitProcess(int code) = 0;

  // --- menus and dialogs ---
  // Opens the children of `root` as a popup menu from `owner`, its top-right
  // corner at the mouse cursor, items chosen with the left button; returns
  // when it closes, with the chosen item's id or -1.
  virtual int PopupMenu(const MenuNode& root, Window& owner) = 0;
  // A modal dialog; returns when it is closed.
  virtual void ShowModalDialog(const DialogSpec& dialog) = 0;
  // A message box with an OK button only and the title "Brizel".
  virtual void MessageBox(const std::string& text) = 0;

  // --- the process and its surroundings ---
  virtual float ScreenWidth() const = 0;   // primary screen, twips
  virtual float ScreenHeight() const = 0;  // primary screen, twips
  virtual std::string CommandLine() const = 0;    // the argument text
  virtual std::string ExeDirectory() const = 0;   // without a trailing separator, except at a root
  virtual std::string ExeName() const = 0;        // without its extension
  virtual char PathSeparator() const = 0;

  // --- the settings file (initialisation-file format) ---
  // The file to use for `path` (the file beside the executable): `path`
  // itself, or where that cannot ever be written, a per-user file of the same
  // name.
  virtual std::string SettingsFile(const std::string& path) = 0;
  // The value of `key` in `section` (names match without regard to case), at
  // most 510 characters; empty when the file, section or key is missing.
  virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                       const std::string& path) = 0;
  // Replaces the value, or adds the key at the end of its section, or the
  // section at the end of the file; every other line stays as it was.
  virtual void WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value, const std::string& path) = 0;
};

}  // namespace brizel::platform
