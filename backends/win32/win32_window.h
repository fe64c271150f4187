// A Brizel window on Win32: a WS_POPUP window (no border, no caption) with
// WS_EX_TOOLWINDOW (no taskbar button). Its background picture, images,
// circles and picture controls are drawn by the window itself, in that order,
// into a back buffer on WM_PAINT; the listener's Paint runs while that buffer
// is the target, so a repaint shows in one piece. Picture controls are areas
// of the window, not child windows, so their "None" pixels show the
// background and their mouse events come from the window's own messages.
#pragma once

#include "backends/win32/windows_api.h"

#include <cstdint>
#include <vector>

#include "backends/common/move_followers.h"
#include "backends/common/scaled_places.h"
#include "backends/common/window_parts.h"
#include "platform/platform.h"

namespace brizel::backends::win32 {

class PictureBitmaps;
class OutlineRegions;
class Win32Window;

// Told that the system's dots per inch changed for one of the program's
// windows (WM_DPICHANGED: it was moved onto a monitor of another scale).
// `suggested` is the place and size the system proposes for it, or null.
class DpiListener {
 public:
  virtual ~DpiListener() = default;
  virtual void DpiChanged(Win32Window& window, int dpi, const RECT* suggested) = 0;
};

class Win32Window final : public platform::Window {
 public:
  static const wchar_t kClassName[];
  static void RegisterClass(HINSTANCE instance, HICON icon);
  // Who hears that the Windows session ends (any window of the class hears it).
  static void SetSessionListener(platform::SessionListener* listener) { session_listener_ = listener; }
  // Who hears that the monitors changed. The system tells every top-level
  // window (WM_DISPLAYCHANGE); the platform's hidden window alone, which has
  // no object, passes it on, from the message loop.
  static void SetMonitorListener(platform::MonitorListener* listener) { monitor_listener_ = listener; }
  static void SetDpiListener(DpiListener* listener) { dpi_listener_ = listener; }
  // Every window of the class that has an object, oldest first.
  static const std::vector<Win32Window*>& All() { return all_; }

  // Drawn at the pictures' scale: k physical pixels to the logical pixel.
  // `regions` tells which block of rectangles an outline given to it was made of.
  Win32Window(const platform::WindowSpec& spec, PictureBitmaps& pictures, const OutlineRegions& regions);
  ~Win32Window() override;

  float Left() const override;
  float Top() const override;
  float Width() const override;
  float Height() const override;
  void Move(float left, float top) override;
  void SetWidth(float width) override;
  void SetHeight(float height) override;

  void Show() override;
  void Hide() override;
  bool Visible() const override;

  void SetPicture(platform::PictureId picture) override;
  void PaintPicture(platform::PictureId source, int src_x, int src_y, int width, int height, int dst_x,
                    int dst_y) override;

  int AddPictureControl(platform::PictureId picture, float left, float top) override;
  float ControlLeft(int index) const override;
  float ControlTop(int index) const override;
  void MoveControl(int index, float left, float top) override;

  int AddCircle(float left, float top, float width, float height, platform::Rgb fill) override;
  void SetCircleFill(int index, platform::Rgb fill) override;
  platform::Rgb CircleFill(int index) const override;

  int AddImage(platform::PictureId picture, float left, float top) override;
  void SetImageVisible(int index, bool visible) override;
  bool ImageVisible(int index) const override;

  bool SetTopMost() override;
  bool SetOutline(platform::OutlineHandle outline, bool redraw) override;
  void BeginDrag() override;
  // Those who follow the window hear of WM_MOVING and WM_MOVE, the newest
  // first, before the window's own handling of them.
  void FollowMoves(platform::MoveListener* listener) override { followers_.Follow(listener); }
  void StopFollowing(platform::MoveListener* listener) override { followers_.StopFollowing(listener); }
  int PopupMenu(const platform::MenuNode& root) override;

  HWND hwnd() const { return hwnd_; }
  // A new scale k, in two steps for all the windows at once: first every
  // window takes k, keeping its size in twips; then each is given its size
  // at k, its top-left at `place` (physical pixels) when given or where it
  // stands, its outline at k, and is painted again. Its followers then
  // hear of a move: its place in twips has changed.
  void TakeScale(int k);
  void ApplyScale(OutlineRegions& regions, const POINT* place);

 private:
  static LRESULT CALLBACK ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static inline platform::SessionListener* session_listener_ = nullptr;
  static inline platform::MonitorListener* monitor_listener_ = nullptr;
  static inline DpiListener* dpi_listener_ = nullptr;
  static inline std::vector<Win32Window*> all_;
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void OnPaint();
  void DrawContents(HDC dc);
  void OnButton(int button, bool down, WPARAM wparam, LPARAM lparam);
  int ControlAt(int x, int y) const;
  RECT ControlRect(int index) const;
  RECT CircleRect(int index) const;
  RECT ImageRect(int index) const;
  RECT PixelRect() const;
  void SetSize(int width, int height);
  // A place the window was given (by the fan, a move loop, another thread)
  // or one that no one asked for; see WM_WINDOWPOSCHANGED.
  void OnPlaced(int x, int y);
  // SetWindowPos for the fan's own moves, known as such when they come back.
  void PlaceAt(int x, int y, int width, int height, UINT flags);

  PictureBitmaps& pictures_;
  const OutlineRegions& regions_;
  int k_;
  // The twips of the fan's last move, read back while the window stays there.
  backends::common::KeptPlace kept_left_, kept_top_;
  // Under Wine, a reparenting window manager (openbox) can leave the system
  // believing that a window it has just taken over stands where it stands
  // inside the manager's frame (0, 0), while the screen shows it where it
  // was: a move that no one asked for. Such a move is put back to the place
  // last given, so that what the window reads back is where it stands.
  POINT given_{};
  bool own_move_ = false;
  bool in_move_loop_ = false;
  float width_twips_ = 0, height_twips_ = 0;  // kept while the scale changes
  // The block of rectangles the window was last cut to (null: none), so a
  // new scale can cut it again.
  const std::int32_t* outline_rects_ = nullptr;
  int outline_count_ = 0;
  platform::WindowListener* listener_;
  HWND hwnd_ = nullptr;
  bool has_picture_ = false;
  platform::PictureId picture_{};
  backends::common::WindowParts parts_;

  // The back buffer, kept between paints and grown when the window grows.
  HDC buffer_dc_ = nullptr;
  HBITMAP buffer_bitmap_ = nullptr;
  HGDIOBJ buffer_old_ = nullptr;
  int buffer_width_ = 0, buffer_height_ = 0;
  HDC paint_target_ = nullptr;  // set while the listener's Paint runs

  int press_target_ = -1;  // control that got the last press, -1 the window itself
  int buttons_down_ = 0;

  backends::common::MoveFollowers followers_;
};

}  // namespace brizel::backends::win32
