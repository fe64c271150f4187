/*
 * Implements the platform interfaces on Qt and X11, mostly by passing each call to a window,
 * timer, menu, dialog or settings object. The constructor needs an existing QApplication and sets
 * up the X11 parts only if Qt has an X connection. From then on paints collect in paints_ and are
 * delivered when the loop is about to wait or at the end of ProcessPendingEvents; buffered X
 * requests are flushed before the wait and at process exit. Screen sizes leave here in twips,
 * converted with scale_.
 */
#include "platform/qt/qt_platform.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

#include "platform/ini/ini_file.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/session_watch.h"
#include "platform/qt/x11_server.h"
#include "platform/screen_scale.h"
#include "platform/twips.h"

namespace brizel::platform::qt {
namespace {

std::string ReadExePath() {
  std::string path(4096, '\0');
  // readlink adds no terminating null and returns the length, so the string is cut to that. On
  // failure the path is empty, which makes ExeDirectory "." and ExeName empty.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

// Holds because NewWindow makes nothing but QtWindow objects; a Window of another kind here would
// be undefined behaviour.
QtWindow& Native(Window& window) { return static_cast<QtWindow&>(window); }

}  // namespace

QtPlatform::QtPlatform(std::vector<std::string> arguments, int scale)
    : arguments_(std::move(arguments)), scale_(std::max(1, scale)), exe_path_(ReadExePath()) {
  // Null when Qt does not run on xcb; x11_, frames_ and events_ then stay null. The event filter
  // refers to the other two, so it is made last.
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    if (xcb_connection_t* connection = x11->connection()) {
      x11_ = std::make_unique<X11Server>(connection, scale_);
      frames_ = std::make_unique<FrameWatch>(connection);
      events_ = std::make_unique<X11EventFilter>(connection, paints_, *frames_, *x11_);
      qApp->installNativeEventFilter(events_.get());
    }
  }
  session_ = std::make_unique<SessionWatch>();
  // Otherwise Qt would leave the event loop by itself once the last visible window closes.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication::setWindowIcon(PictureIcon(art::PictureId::kIcon));
  // The spin timer asks for 1 ms: let the kernel wake the loop on time, not
  // up to 50 microseconds late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { BeforeWait(); });
  }
}

QtPlatform::~QtPlatform() {
  if (events_) qApp->removeNativeEventFilter(events_.get());
}

void QtPlatform::BeforeWait() {
  paints_.Deliver();
  if (!x11_) return;
  // A timer due within this long cuts again soon: a window it cuts keeps its
  // Expose out of its mask until then, and what another window uncovers
  // meanwhile shows again within about a frame. (The two fastest speeds tick
  // every 1 and 20 ms; slower ticks put Expose back after each cut.)
  constexpr std::int64_t kCutsDueNs = 25'000'000;
  if (x11_->EndQuietCuts(QtTimer::AnyDueWithin(kCutsDueNs), paints_)) paints_.Deliver();
  // Comes last, so that requests made by the paints above reach the server before the loop sleeps.
  x11_->Flush();
}

std::unique_ptr<Window> QtPlatform::NewWindow(const WindowSpec& spec) {
  // Dereferences x11_ and frames_, so it may be called only when the constructor found an X
  // connection.
  return std::make_unique<QtWindow>(spec, *x11_, paints_, *frames_);
}

bool QtPlatform::SetTopMost(Window& window) {
  Native(window).MakeTopMost();
  return true;
}

OutlineHandle QtPlatform::CreateOutline(const std::int32_t* rects, int count) {
  // The handle is the prepared region's address under another type; SetOutline casts it back and
  // refuses null.
  return reinterpret_cast<OutlineHandle>(regions_.Prepare(rects, count));
}

bool QtPlatform::SetOutline(Window& window, OutlineHandle region, bool redraw) {
  const auto* prepared = reinterpret_cast<const PreparedRegion*>(region);
  if (!prepared || !x11_->HasShape()) return false;
  Native(window).SetRegion(*prepared, redraw);
  return true;
}

void QtPlatform::BeginDrag(Window& window) { Native(window).BeginDrag(); }

std::intptr_t QtPlatform::ReplaceWindowProc(Window& window, WindowProc* proc) {
  return Native(window).ReplaceProc(proc);
}

void QtPlatform::RestoreWindowProc(Window& window, std::intptr_t previous) {
  Native(window).RestoreProc(previous);
}

std::unique_ptr<Timer> QtPlatform::CreateTimer(TimerListener* listener) {
  return std::make_unique<QtTimer>(listener);
}

void QtPlatform::ProcessPendingEvents() {
  // What is buffered for the X server goes out when the loop next waits
  // (BeforeWait), once per tick rather than at every call.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Paints queued by the events just handled are delivered before the caller goes on.
  paints_.Deliver();
}

int QtPlatform::Run() { return QApplication::exec(); }

void QtPlatform::ExitProcess(int code) {
  if (x11_) x11_->Flush();
  // _Exit runs no destructors or exit handlers, so the buffered X requests are flushed by hand
  // above.
  std::_Exit(code);
}

void QtPlatform::SetSessionListener(SessionListener* listener) { session_->SetListener(listener); }

int QtPlatform::PopupMenu(const MenuNode& root, Window& owner) {
  return ShowPopupMenu(root, Native(owner).NativeWindowHandle());
}

void QtPlatform::ShowModalDialog(const DialogSpec& dialog) { ShowDialog(dialog, *x11_); }

void QtPlatform::ShowMessage(const std::string& text) { qt::ShowMessage(text); }

float QtPlatform::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? PhysicalToTwips(screen->geometry().width(), scale_) : 0.0f;
}

float QtPlatform::ScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? PhysicalToTwips(screen->geometry().height(), scale_) : 0.0f;
}

std::vector<Monitor> QtPlatform::Monitors() const {
  std::vector<Monitor> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  auto add = [&](const QScreen* screen) {
    const QRect g = screen->geometry();
    monitors.push_back(Monitor{PhysicalToTwips(g.x(), scale_), PhysicalToTwips(g.y(), scale_),
                               PhysicalToTwips(g.width(), scale_),
                               PhysicalToTwips(g.height(), scale_)});
  };
  if (primary) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) add(screen);
  }
  // Callers count on at least one entry. With no screen at all it has zero size, since ScreenWidth
  // and ScreenHeight then return 0.
  if (monitors.empty()) monitors.push_back(Monitor{0, 0, ScreenWidth(), ScreenHeight()});
  return monitors;
}

// Joined with single spaces and without quoting, so an argument's own spaces look like separators:
// "a b" and "c" give "a b c".
std::string QtPlatform::CommandLine() const {
  std::string line;
  for (const std::string& a : arguments_) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  return line;
}

std::string QtPlatform::ExeDirectory() const {
  const std::size_t slash = exe_path_.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return exe_path_.substr(0, slash);
}

std::string QtPlatform::ExeName() const {
  const std::size_t slash = exe_path_.rfind('/');
  std::string name = slash == std::string::npos ? exe_path_ : exe_path_.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes: "fan.x.bin" becomes "fan.x". A leading dot starts no extension,
  // so ".fan" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string QtPlatform::ReadSetting(const std::string& section, const std::string& key,
                                         const std::string& path) {
  return settings_.Read(section, key, path);
}

void QtPlatform::WriteSettings(const std::vector<SettingWrite>& writes,
                                     const std::string& path) {
  settings_.Write(writes, path);
}

}  // namespace brizel::platform::qt
