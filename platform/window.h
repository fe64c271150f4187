// Windows and outlines: the fan's borderless windows, what they tell their
// owner, their outlines, moves and drags.
//
// Units: window places and sizes, and the places of a window's controls, are
// in twips (15 twips to the pixel at 96 dpi; see twips.h). Outline rectangles,
// picture copies and mouse coordinates are in window pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/picture_id.h"

namespace brizel::platform {

struct MenuNode;  // menus_and_dialogs.h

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
  // The layer closes nothing by itself; the owner decides, and may destroy
  // the window in its answer.
  virtual void QueryUnload() {}
};

// What a window's move tells those who follow it (Window::FollowMoves).
enum class MoveNotice {
  kMoving,  // a step of a move is about to happen; the window is still at its old place
  kMoved,   // the window has just moved: a step of a drag, or a move the program made
};

class MoveListener {
 public:
  virtual ~MoveListener() = default;
  virtual void WindowMoved(MoveNotice notice) = 0;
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

// An outline as WindowSystem::CreateOutline returns it; 0 is a failure.
using OutlineHandle = std::uintptr_t;

// What a window system can do where window systems differ. Each backend
// declares its own, truthfully; the fan reads it where it matters and relies
// on nothing a backend does not declare.
enum class Placement {
  kWhereAsked,  // a window stands where Move puts it, and Left and Top read that place back
  kNotPlaced,   // the window system puts windows where it likes: what Left and Top say is no place
};
enum class StayingAbove {
  kKept,     // the window system keeps a topmost window above ordinary windows
  kAsked,    // it is asked to, and may not: whether a window stays above cannot be known
  kNotKept,  // there is no way to keep a window above: SetTopMost only shows it
};
enum class OutlineCut {
  kCut,       // outside its outline nothing of the window shows and the mouse passes through
  kDrawnOnly,  // outside its outline the window is drawn transparent, but the mouse still reaches it
};
struct WindowAbilities {
  Placement placement = Placement::kWhereAsked;
  StayingAbove above = StayingAbove::kKept;
  OutlineCut outlines = OutlineCut::kCut;
  friend bool operator==(const WindowAbilities&, const WindowAbilities&) = default;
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
  // A control, and an image, is drawn at the pixel its twips round up to, so
  // a move of a few twips down always shows (8 twips is about half a pixel).
  // An index that was never returned is ignored by a change and answers 0
  // (false) to a question.
  virtual int AddPictureControl(PictureId picture, float left, float top) = 0;
  virtual float ControlLeft(int index) const = 0;
  virtual float ControlTop(int index) const = 0;
  virtual void MoveControl(int index, float left, float top) = 0;

  // A filled circle without border line, its diameter the box's height,
  // centred in the box (twips). Returns its index (0, 1, 2, ...). A new fill
  // shows at once; the same fill again draws nothing.
  virtual int AddCircle(float left, float top, float width, float height, Rgb fill) = 0;
  virtual void SetCircleFill(int index, Rgb fill) = 0;
  virtual Rgb CircleFill(int index) const = 0;

  // An image drawn over the background (under circles and picture controls),
  // at a place in twips, hidden until shown. Returns its index.
  virtual int AddImage(PictureId picture, float left, float top) = 0;
  virtual void SetImageVisible(int index, bool visible) = 0;
  virtual bool ImageVisible(int index) const = 0;

  // Shows the window and keeps it above ordinary windows, on top of the
  // program's other windows; place and size stay. False when refused; true
  // when done, or only asked for where the window system cannot tell
  // (WindowAbilities::above).
  virtual bool SetTopMost() = 0;

  // Cuts the window to the outline (which then belongs to the layer) and,
  // when `redraw`, asks the window to paint itself again. False when refused.
  virtual bool SetOutline(OutlineHandle outline, bool redraw) = 0;

  // Lets the window system drag the window with the mouse while the left
  // button stays down, as if a caption were dragged. Returns at once or when
  // the drag ends, as the window system does it.
  virtual void BeginDrag() = 0;
  // From now on `listener` hears every move of the window: before each step
  // of a drag and after it, and after each move the program makes. Those
  // that follow a window hear a move the newest first.
  virtual void FollowMoves(MoveListener* listener) = 0;
  // `listener` hears the window's moves no more (also from inside its own
  // WindowMoved).
  virtual void StopFollowing(MoveListener* listener) = 0;

  // Opens the children of `root` as a popup menu from this window, its
  // top-right corner at the mouse cursor, items chosen with the left button;
  // returns when it closes, with the chosen item's id or -1.
  virtual int PopupMenu(const MenuNode& root) = 0;
};


class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  virtual std::unique_ptr<Window> NewWindow(const WindowSpec& spec) = 0;

  // An outline of `count` rectangles in window pixels, four words each, one
  // after another: left, top, right, bottom (right and bottom exclusive),
  // banded (by top, then left). 0 when refused; a negative count, or no
  // rectangles for a positive one, is always refused. The rectangles that
  // Brizel passes live as long as the process and never change, so a layer
  // may prepare a native outline once per block of them.
  virtual OutlineHandle CreateOutline(const std::int32_t* rects, int count) = 0;

  // What this window system does where window systems differ (above).
  virtual WindowAbilities Abilities() const = 0;
};

}  // namespace brizel::platform
