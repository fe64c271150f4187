#include "backends/qt/qt_window.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSurfaceFormat>

#include "backends/common/scaled_places.h"
#include "backends/qt/frame_watch.h"
#include "backends/qt/qt_menu.h"
#include "backends/qt/x11_server.h"

namespace brizel::backends::qt {
namespace {

using backends::common::PhysicalToTwips;
using backends::common::SizeToPhysical;

// The colour of a window where no picture covers it (a dialog face grey).
constexpr platform::Rgb kWindowFace = platform::MakeRgb(212, 208, 200);

int ButtonValue(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return platform::kLeftButton;
    case Qt::RightButton: return platform::kRightButton;
    case Qt::MiddleButton: return platform::kMiddleButton;
    default: return 0;
  }
}
int ButtonSet(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? platform::kLeftButton : 0) |
         (buttons & Qt::RightButton ? platform::kRightButton : 0) |
         (buttons & Qt::MiddleButton ? platform::kMiddleButton : 0);
}
// 1 shift, 2 control, 4 alt, as the mouse events pass them.
int ShiftSet(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

// Under a compositor the windows are made on a 32-bit visual, which Qt
// takes for a window whose format has an alpha channel.
void UseSurfaceOf(QWindow& window, const X11Server& x11) {
  if (!x11.Argb()) return;
  QSurfaceFormat format = window.format();
  format.setAlphaBufferSize(8);
  window.setFormat(format);
}

}  // namespace

// A picture control: a child X window that shows its picture.
struct QtWindow::Control final : Paintable {
  Control(X11Server& x11, platform::PictureId picture) : x11(x11), picture(picture) {}
  void PaintNow() override {
    int w = 0, h = 0;
    x11.PictureSize(picture, &w, &h);
    x11.CopyPicture(picture, static_cast<xcb_window_t>(native->winId()), 0, 0, w, h, 0, 0);
  }
  X11Server& x11;
  platform::PictureId picture;
  std::unique_ptr<NativeWindow> native;
};


NativeWindow::NativeWindow(QtWindow& owner, int control_index, QWindow* parent)
    : QWindow(parent), owner_(owner), control_index_(control_index) {}

void NativeWindow::exposeEvent(QExposeEvent*) {
  if (isExposed()) owner_.OnExposed(control_index_);
}
void NativeWindow::moveEvent(QMoveEvent*) {
  if (control_index_ < 0) owner_.OnMovedByServer();
}
void NativeWindow::mousePressEvent(QMouseEvent* e) { owner_.OnMouse(control_index_, *e); }
void NativeWindow::mouseReleaseEvent(QMouseEvent* e) { owner_.OnMouse(control_index_, *e); }
void NativeWindow::mouseMoveEvent(QMouseEvent* e) { owner_.OnMouse(control_index_, *e); }
void NativeWindow::closeEvent(QCloseEvent* e) {
  // The layer closes nothing by itself: the owner decides.
  e->ignore();
  owner_.OnCloseRequest();
}

QtWindow::QtWindow(const platform::WindowSpec& spec, X11Server& x11, PaintQueue& paints, FrameWatch& frames)
    : x11_(x11), paints_(paints), frames_(frames), listener_(spec.listener), k_(x11.scale()),
      kept_left_(spec.left, k_), kept_top_(spec.top, k_),
      has_picture_(spec.has_picture), picture_(spec.picture) {
  place_ = QPoint(kept_left_.Set(spec.left, k_), kept_top_.Set(spec.top, k_));
  native_ = std::make_unique<NativeWindow>(*this, -1, nullptr);
  UseSurfaceOf(*native_, x11_);
  // Never the keyboard's: a window manager that gives every new window the
  // focus would otherwise take it from what the user was typing into. Not a
  // tool window: Qt makes one transient for its hidden group leader, and a
  // manager may then hide it while another program is active (KWin does).
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  // Under a manager that would tile it, a window no manager takes in.
  if (x11_.Unmanaged()) flags |= Qt::BypassWindowManagerHint;
  native_->setFlags(flags);
  // Shown without asking for the focus (_NET_WM_USER_TIME 0).
  native_->setProperty("_q_showWithoutActivating", true);
  native_->setTitle(QString::fromStdString(spec.title));
  native_->setGeometry(place_.x(), place_.y(), std::max(1, SizeToPhysical(spec.width, k_)),
                       std::max(1, SizeToPhysical(spec.height, k_)));
  // On Xwayland the X window is made when it is first needed, at the place
  // the fan has given it by then: Weston's window manager keeps a window
  // where it was made and ignores the moves asked of it before it is shown.
  if (x11_.surface() != X11Server::Surface::kArgbInputShape) EnsureCreated();
}

void QtWindow::EnsureCreated() {
  if (created_) return;
  created_ = true;
  native_->create();
  x11_.KeepContentsOnExpose(Xid());
  x11_.DropPointerCrossings(Xid());
  // Out of the taskbar and on every workspace from the first show on; the
  // window manager reads this when the window is mapped.
  x11_.AddNetWmStateToUnmapped(Xid(), true, false);
  x11_.PutOnAllDesktops(Xid());
  x11_.MakeOrdinaryWindow(Xid());
  x11_.FollowFrames(Xid());
  paints_.Register(this, Xid());
  frames_.Watch(Xid(), [this](QPoint place) { OnPlaceReported(place); });
  for (auto& control : controls_) CreateControl(*control);
}

void QtWindow::CreateControl(Control& control) {
  control.native->create();
  x11_.KeepContentsOnExpose(static_cast<xcb_window_t>(control.native->winId()));
  paints_.Register(&control, static_cast<xcb_window_t>(control.native->winId()));
  control.native->show();
}

QtWindow::~QtWindow() {
  if (!abandoned_) x11_.SendHeld();
  for (auto& c : controls_) paints_.Unregister(c.get());
  paints_.Unregister(this);
  if (abandoned_) {
    // Left to the end of the process: Qt cannot take them down any more.
    for (auto& c : controls_) (void)c->native.release();
    (void)native_.release();
    return;
  }
  if (created_) {
    x11_.ForgetKeptAbove(Xid());
    frames_.Forget(Xid());
    x11_.ForgetWindow(Xid());
  }
  controls_.clear();
  native_.reset();
}

float QtWindow::Left() const { return kept_left_.At(place_.x(), k_); }
float QtWindow::Top() const { return kept_top_.At(place_.y(), k_); }
float QtWindow::Width() const { return PhysicalToTwips(native_->width(), k_); }
float QtWindow::Height() const { return PhysicalToTwips(native_->height(), k_); }

void QtWindow::Move(float left, float top) {
  MoveTo(QPoint(kept_left_.Set(left, k_), kept_top_.Set(top, k_)));
}

void QtWindow::MoveTo(QPoint place) {
  if (place == place_) return;
  place_ = place;
  if (abandoned_) return;
  x11_.SendHeld();
  native_->setPosition(place);
  if (created_) MarkPlaced();
  // As a window system tells of a move it was asked for.
  followers_.Tell(platform::MoveNotice::kMoved);
}
void QtWindow::MarkPlaced() { x11_.MarkPlacedByProgram(Xid(), QRect(place_, native_->size())); }
void QtWindow::SetWidth(float width) {
  x11_.SendHeld();
  native_->resize(std::max(1, SizeToPhysical(width, k_)), native_->height());
  if (created_) MarkPlaced();
}
void QtWindow::SetHeight(float height) {
  x11_.SendHeld();
  native_->resize(native_->width(), std::max(1, SizeToPhysical(height, k_)));
  if (created_) MarkPlaced();
}

void QtWindow::Show() {
  if (abandoned_ || native_->isVisible()) return;
  // A window manager drops _NET_WM_STATE and the desktop when a window is
  // withdrawn: give them again.
  x11_.AddNetWmStateToUnmapped(Xid(), true, topmost_);
  x11_.PutOnAllDesktops(Xid());
  native_->show();
  MarkPlaced();
  x11_.AskForAllDesktops(Xid());
}
void QtWindow::Hide() {
  if (abandoned_) return;
  x11_.SendHeld();
  native_->hide();
}
bool QtWindow::Visible() const { return native_->isVisible(); }

void QtWindow::SetPicture(platform::PictureId picture) {
  has_picture_ = true;
  picture_ = picture;
  paints_.Request(this);
}

void QtWindow::PaintPicture(platform::PictureId source, int src_x, int src_y, int width, int height,
                            int dst_x, int dst_y) {
  if (!created_) return;  // painted whole when it is shown
  const int k = k_;
  x11_.CopyPicture(source, Xid(), src_x * k, src_y * k, width * k, height * k, dst_x * k, dst_y * k);
}

int QtWindow::AddPictureControl(platform::PictureId picture, float left, float top) {
  const int index = parts_.AddControl(picture, left, top);
  const backends::common::PixelPlace at = parts_.Control(index).at;
  x11_.SendHeld();
  auto control = std::make_unique<Control>(x11_, picture);
  control->native = std::make_unique<NativeWindow>(*this, index, native_.get());
  UseSurfaceOf(*control->native, x11_);
  int w = 0, h = 0;
  x11_.PictureSize(picture, &w, &h);
  control->native->setGeometry(at.x * k_, at.y * k_, std::max(1, w), std::max(1, h));
  if (created_) CreateControl(*control);
  controls_.push_back(std::move(control));
  return index;
}

float QtWindow::ControlLeft(int index) const { return parts_.ControlLeft(index); }
float QtWindow::ControlTop(int index) const { return parts_.ControlTop(index); }
void QtWindow::MoveControl(int index, float left, float top) {
  if (!parts_.MoveControl(index, left, top)) return;
  const backends::common::PixelPlace at = parts_.Control(index).at;
  x11_.SendHeld();
  controls_[static_cast<std::size_t>(index)]->native->setPosition(at.x * k_, at.y * k_);
}

int QtWindow::AddCircle(float left, float top, float width, float height, platform::Rgb fill) {
  const int index = parts_.AddCircle(left, top, width, height, fill);
  paints_.Request(this);
  return index;
}
void QtWindow::SetCircleFill(int index, platform::Rgb fill) {
  if (!parts_.SetCircleFill(index, fill)) return;
  // Circles lie over everything else drawn on the window: draw this one now.
  if (native_->isVisible()) FillCircle(parts_.CircleAt(index));
}
platform::Rgb QtWindow::CircleFill(int index) const { return parts_.CircleFill(index); }

void QtWindow::FillCircle(const backends::common::Circle& c) {
  x11_.FillCircle(Xid(), c.fill, c.left * k_, c.top * k_, c.diameter * k_);
}

int QtWindow::AddImage(platform::PictureId picture, float left, float top) {
  return parts_.AddImage(picture, left, top);
}
void QtWindow::SetImageVisible(int index, bool visible) {
  if (parts_.SetImageVisible(index, visible)) paints_.Request(this);
}
bool QtWindow::ImageVisible(int index) const { return parts_.ImageVisible(index); }

bool QtWindow::SetTopMost() {
  if (x11_.Unmanaged()) {
    // No manager keeps it above: it raises itself whenever another window
    // comes over it.
    topmost_ = true;
    x11_.KeepAbove(Xid());
    Show();
    return true;
  }
  const bool mapped = native_->isVisible();
  if (!topmost_) {
    topmost_ = true;
    // _NET_WM_STATE_ABOVE is set here, not through Qt's stays-on-top flag:
    // Qt makes a new X window when that flag changes, which would lose the
    // window's outline.
    if (mapped) x11_.SetAboveOnMapped(Xid());
  }
  // Raised first: a window shown by this call is then never seen below the
  // others. (On Xwayland one not shown yet is left alone: Weston's window
  // manager answers any restacking of it by moving it to a place of its own.)
  x11_.SendHeld();
  if (mapped || x11_.surface() != X11Server::Surface::kArgbInputShape) native_->raise();
  Show();
  return true;
}

int QtWindow::PopupMenu(const platform::MenuNode& root) { return ShowPopupMenu(root, native_.get(), k_); }

bool QtWindow::SetOutline(platform::OutlineHandle handle, bool redraw) {
  const auto* prepared = reinterpret_cast<const PreparedOutline*>(handle);
  if (!prepared || !x11_.HasShape()) return false;
  const PreparedOutline& outline = *prepared;
  outline_box_ = QRect(QPoint(outline.left, outline.top), QPoint(outline.right - 1, outline.bottom - 1));
  // Qt sets the mask once, when it makes the X window.
  if (!event_mask_) event_mask_ = x11_.EventMask(Xid());
  const std::vector<xcb_rectangle_t>* outside =
      x11_.surface() == X11Server::Surface::kArgbInputShape
          ? &outline.Outside(native_->width(), native_->height())
          : nullptr;
  // A redraw paints the whole window, so the exposures of the new outline
  // would only paint it twice.
  x11_.SetShape(Xid(), outline.rects.data(), static_cast<int>(outline.rects.size()), outline.ordering,
                redraw, event_mask_, outside);
  if (redraw) paints_.Request(this);
  return true;
}

void QtWindow::PaintNow() {
  if (!native_->isVisible()) return;
  const xcb_window_t xid = Xid();
  // Nothing outside the outline shows, so nothing there is drawn.
  const QRect window(0, 0, native_->width(), native_->height());
  const QRect visible = outline_box_ ? window & *outline_box_ : window;
  auto fill = [&](QRect r) {
    r &= visible;
    if (!r.isEmpty()) x11_.FillRectangle(xid, kWindowFace, r.x(), r.y(), r.width(), r.height());
  };
  auto copy = [&](platform::PictureId id, QPoint at) {
    int w = 0, h = 0;
    x11_.PictureSize(id, &w, &h);
    const QRect r = QRect(at, QSize(w, h)) & visible;
    if (!r.isEmpty()) {
      x11_.CopyPicture(id, xid, r.x() - at.x(), r.y() - at.y(), r.width(), r.height(), r.x(), r.y());
    }
  };
  int pw = 0, ph = 0;
  if (has_picture_) x11_.PictureSize(picture_, &pw, &ph);
  // The face colour where the picture does not reach, then the picture.
  fill(QRect(pw, 0, window.width() - pw, window.height()));
  fill(QRect(0, ph, std::min(pw, window.width()), window.height() - ph));
  if (has_picture_) copy(picture_, QPoint(0, 0));
  // Images and circles go straight on the X window; the picture controls are
  // windows of their own and paint themselves.
  class XPartPainter final : public backends::common::PartPainter {
   public:
    XPartPainter(QtWindow& window, const decltype(copy)& copy) : window_(window), copy_(copy) {}
    void DrawImage(const backends::common::ImagePart& image) override {
      copy_(image.picture, QPoint(image.at.x * window_.k_, image.at.y * window_.k_));
    }
    void DrawCircle(const backends::common::Circle& circle) override { window_.FillCircle(circle); }

   private:
    QtWindow& window_;
    const decltype(copy)& copy_;
  } painter(*this, copy);
  backends::common::PaintParts(parts_, painter);
  if (listener_) listener_->Paint();
}

void QtWindow::OnExposed(int control_index) {
  if (control_index < 0) {
    paints_.Request(this);
  } else if (control_index < static_cast<int>(controls_.size())) {
    paints_.Request(controls_[control_index].get());
  }
}

void QtWindow::OnMovedByServer() {
  // Where the window is now, asked of the server: while a window manager
  // takes the window in, the places Qt is told are not always the final ones.
  QPoint place;
  if (x11_.RootPlaceOf(Xid(), &place)) OnPlaceReported(place);
}

void QtWindow::OnPlaceReported(QPoint place) {
  if (place == place_) return;  // the echo of a move made here
  place_ = place;
  followers_.Tell(platform::MoveNotice::kMoved);
}

void QtWindow::BeginDrag() {
  // The drag is measured from where the mouse was pressed: a busy program may
  // hear of the press only after the mouse has moved on.
  drag_start_cursor_ = last_mouse_;
  drag_start_place_ = place_;
  // The window follows the mouse itself rather than being handed to the
  // window manager: one that moves a window snaps it to the edges of the
  // windows near it, and the head, a step behind the base while the base
  // moves, would catch it.
  dragging_ = true;
  x11_.SendHeld();
  native_->setMouseGrabEnabled(true);
}

void QtWindow::FollowMouse(QPoint cursor) {
  const QPoint place = drag_start_place_ + (cursor - drag_start_cursor_);
  if (place == place_) return;
  // A step of the move is about to happen: the window is still at its old place.
  followers_.Tell(platform::MoveNotice::kMoving);
  MoveTo(place);
}

void QtWindow::OnMouse(int control_index, const QMouseEvent& event) {
  const QEvent::Type type = event.type();
  const Qt::MouseButton button = event.button();
  const Qt::MouseButtons buttons = event.buttons();
  const QPoint global = event.globalPosition().toPoint();
  last_mouse_ = global;
  if (dragging_) {
    const bool left_held = buttons & Qt::LeftButton;
    if (type == QEvent::MouseMove && left_held) {
      FollowMouse(global);
      return;
    }
    if (type == QEvent::MouseButtonRelease && button == Qt::LeftButton) {
      native_->setMouseGrabEnabled(false);
      dragging_ = false;
      return;  // the release ends the drag, as a caption drag swallows it
    }
    if (!left_held) {
      native_->setMouseGrabEnabled(false);
      dragging_ = false;
    }
  }
  if (!listener_) return;
  // The fan's own code sees logical pixels.
  const float x = static_cast<float>(event.position().x() / k_);
  const float y = static_cast<float>(event.position().y() / k_);
  const int shift = ShiftSet(event.modifiers());
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (control_index < 0) listener_->MouseDown(ButtonValue(button), shift, x, y);
      else listener_->ControlMouseDown(control_index, ButtonValue(button), shift, x, y);
      break;
    case QEvent::MouseButtonRelease:
      if (control_index < 0) listener_->MouseUp(ButtonValue(button), shift, x, y);
      else listener_->ControlMouseUp(control_index, ButtonValue(button), shift, x, y);
      break;
    case QEvent::MouseMove:
      if (control_index < 0) listener_->MouseMove(ButtonSet(buttons), shift, x, y);
      break;
    default:
      break;
  }
}

void QtWindow::OnCloseRequest() {
  // Answered from the event loop, once Qt is done with its close event: the
  // owner may destroy this window in its answer. A window gone by then has
  // nothing left to answer.
  const QPointer<NativeWindow> alive(native_.get());
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, alive] {
        if (alive && listener_) listener_->QueryUnload();
      },
      Qt::QueuedConnection);
}

}  // namespace brizel::backends::qt
