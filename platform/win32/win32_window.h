// A Brizel window on Win32: a WS_POPUP window (no border, no caption) with
// WS_EX_TOOLWINDOW (no taskbar button). Its background picture, images,
// circles and picture controls are drawn by the window itself, in that order,
// into a back buffer on WM_PAINT; the listener's Paint runs while that buffer
// is the target, so a repaint shows in one piece. Picture controls are areas
// of the window, not child windows, so their "None" pixels show the
// background and their mouse events come from the window's own messages.
#pragma once

#include "platform/win32/windows_api.h"

#include <vector>

#include "platform/platform.h"

namespace brizel::platform::win32 {

class PictureBitmaps;

class Win32Window final : public Window {
 public:
  static const wchar_t kClassName[];
  static void RegisterClass(HINSTANCE instance, HICON icon);
  // Who hears that the Windows session ends (any window of the class hears it).
  static void SetSessionListener(SessionListener* listener) { session_listener_ = listener; }
  // Who hears that the monitors changed. The system tells every top-level
  // window (WM_DISPLAYCHANGE); the platform's hidden window alone, which has
  // no object, passes it on, from the message loop.
  static void SetMonitorListener(MonitorListener* listener) { monitor_listener_ = listener; }

  // Drawn at the pictures' scale: k physical pixels to the logical pixel.
  Win32Window(const WindowSpec& spec, PictureBitmaps& pictures);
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
  std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }

  void SetPicture(PictureId picture) override;
  void PaintPicture(PictureId source, int src_x, int src_y, int width, int height, int dst_x,
                    int dst_y) override;

  int AddPictureControl(PictureId picture, float left, float top) override;
  float ControlLeft(int index) const override;
  float ControlTop(int index) const override;
  void MoveControl(int index, float left, float top) override;

  int AddCircle(float left, float top, float width, float height, Rgb fill) override;
  void SetCircleFill(int index, Rgb fill) override;
  Rgb CircleFill(int index) const override;

  int AddImage(PictureId picture, float left, float top) override;
  void SetImageVisible(int index, bool visible) override;
  bool ImageVisible(int index) const override;

  HWND hwnd() const { return hwnd_; }

  // Window-procedure replacement (the base window's move messages). The
  // first replacement subclasses the window and returns its own procedure;
  // a later one goes in front of the one before and returns that. Each sees
  // the moves, the newest first, before the window's own procedure.
  LONG_PTR Subclass(WindowProc* proc);
  // Back to the state before the replacement that returned `previous`.
  void Unsubclass(LONG_PTR previous);

 private:
  struct Control {
    PictureId picture;
    float left, top;
  };
  struct Circle {
    float left, top, width, height;
    Rgb fill;
  };
  struct Image {
    PictureId picture;
    float left, top;
    bool visible;
  };

  static LRESULT CALLBACK ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static inline SessionListener* session_listener_ = nullptr;
  static inline MonitorListener* monitor_listener_ = nullptr;
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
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

  PictureBitmaps& pictures_;
  int k_;
  WindowListener* listener_;
  HWND hwnd_ = nullptr;
  bool has_picture_ = false;
  PictureId picture_{};
  std::vector<Control> controls_;
  std::vector<Circle> circles_;
  std::vector<Image> images_;

  // The back buffer, kept between paints and grown when the window grows.
  HDC buffer_dc_ = nullptr;
  HBITMAP buffer_bitmap_ = nullptr;
  HGDIOBJ buffer_old_ = nullptr;
  int buffer_width_ = 0, buffer_height_ = 0;
  HDC paint_target_ = nullptr;  // set while the listener's Paint runs

  int press_target_ = -1;  // control that got the last press, -1 the window itself
  int buttons_down_ = 0;

  std::vector<WindowProc*> procs_;  // the newest, first to see a move, is the last
  WNDPROC previous_proc_ = nullptr;  // the window's own procedure while subclassed
};

}  // namespace brizel::platform::win32
