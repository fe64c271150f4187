// A Brizel window on X11: a frameless Qt window that Qt never paints. Every
// pixel of it is drawn here, straight on the X window (background picture,
// images, circles, then the owner's own Paint), so a picture copied onto it
// at a spin tick stays until the window is painted again.
#pragma once

#include <xcb/xcb.h>

#include <QWindow>
#include <memory>
#include <optional>
#include <vector>

#include "backends/common/move_followers.h"
#include "backends/common/scaled_places.h"
#include "backends/common/window_parts.h"
#include "platform/platform.h"
#include "backends/qt/paint_queue.h"
#include "backends/qt/x11_outlines.h"

namespace brizel::backends::qt {

class X11Server;
class FrameWatch;
class QtWindow;

// The Qt side of a window or of a picture control: passes events on.
class NativeWindow : public QWindow {
 public:
  NativeWindow(QtWindow& owner, int control_index, QWindow* parent);

 protected:
  void exposeEvent(QExposeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QtWindow& owner_;
  int control_index_;  // -1 for the window itself
};

class QtWindow final : public platform::Window, public Paintable {
 public:
  QtWindow(const platform::WindowSpec& spec, X11Server& x11, PaintQueue& paints, FrameWatch& frames);
  ~QtWindow() override;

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

  // The process ends because the X server has gone, from inside exit(), when
  // much of Qt is torn down already: from now on the windows keep the places
  // last known and neither show, hide nor destroy anything.
  static void AbandonAll() { abandoned_ = true; }

  // Asks the window manager to keep it above (or, with none, raises it
  // whenever another window comes over it): whether it stays above is not
  // known here, and the answer is true.
  bool SetTopMost() override;
  bool SetOutline(platform::OutlineHandle outline, bool redraw) override;
  void BeginDrag() override;
  void FollowMoves(platform::MoveListener* listener) override { followers_.Follow(listener); }
  void StopFollowing(platform::MoveListener* listener) override { followers_.StopFollowing(listener); }
  int PopupMenu(const platform::MenuNode& root) override;

  // The X window, made first if it is not made yet.
  xcb_window_t Xid() {
    EnsureCreated();
    return static_cast<xcb_window_t>(native_->winId());
  }

  // Paintable: background, images, circles, then the owner's Paint.
  void PaintNow() override;

  // From NativeWindow.
  void OnExposed(int control_index);
  // Qt was told of a move.
  void OnMovedByServer();
  // The X server or the window manager reports the window at `place`.
  void OnPlaceReported(QPoint place);
  void OnMouse(int control_index, const QMouseEvent& event);
  void OnCloseRequest();

 private:
  struct Control;

  void FillCircle(const backends::common::Circle& circle);
  void EnsureCreated();
  void CreateControl(Control& control);
  // Tells the window manager that the window's place and size are the program's.
  void MarkPlaced();
  // Puts the window at `place` and tells its followers it has moved.
  void MoveTo(QPoint place);
  // Puts the window where the mouse at `cursor` has dragged it.
  void FollowMouse(QPoint cursor);

  X11Server& x11_;
  PaintQueue& paints_;
  FrameWatch& frames_;
  platform::WindowListener* listener_;
  int k_;  // physical pixels to the logical pixel
  // Where the window is: set at once by a move from here, and by every move
  // that the X server or the window manager reports.
  QPoint place_;
  // The twips of the fan's last move, read back while the window stays there.
  backends::common::KeptPlace kept_left_, kept_top_;
  std::unique_ptr<NativeWindow> native_;
  bool has_picture_ = false;
  platform::PictureId picture_{};
  bool topmost_ = false;
  bool created_ = false;  // the X window is made
  std::uint32_t event_mask_ = 0;  // what Qt selected on the X window
  // What can show of the window: its outline's box, the whole window until it is cut.
  std::optional<QRect> outline_box_;
  backends::common::WindowParts parts_;
  std::vector<std::unique_ptr<Control>> controls_;  // the parts' picture controls, as child windows
  backends::common::MoveFollowers followers_;
  bool dragging_ = false;  // the window follows the mouse while the left button is held
  QPoint drag_start_cursor_, drag_start_place_;
  // On the screen, at the newest mouse event in any of the program's windows.
  static inline QPoint last_mouse_;
  static inline bool abandoned_ = false;
};

}  // namespace brizel::backends::qt
