#include "backends/qt/qt_platform.h"

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

#include "backends/common/monitors.h"
#include "backends/common/scaled_places.h"
#include "backends/qt/login_start.h"
#include "backends/qt/qt_dialog.h"
#include "backends/qt/qt_menu.h"
#include "backends/qt/qt_pictures.h"
#include "backends/qt/qt_timer.h"
#include "backends/qt/qt_window.h"
#include "backends/qt/screens_watch.h"
#include "backends/qt/session_watch.h"
#include "backends/qt/x11_server.h"

namespace brizel::backends::qt {

using backends::common::PhysicalToTwips;

std::string ReadExePath() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  // No /proc, or a path of PATH_MAX bytes or more, cut to the buffer: unknown.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

QtPlatform::QtPlatform(std::vector<std::string> arguments, int scale)
    : notices_(std::max(1, scale)), arguments_(std::move(arguments)), scale_(std::max(1, scale)),
      exe_(backends::common::SplitExePath(ReadExePath(), "/")) {
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    if (xcb_connection_t* connection = x11->connection()) {
      x11_ = std::make_unique<X11Server>(connection, scale_);
      frames_ = std::make_unique<FrameWatch>(*x11_);
      events_ = std::make_unique<X11EventFilter>(paints_, *frames_, *x11_);
      qApp->installNativeEventFilter(events_.get());
    }
  }
  session_ = std::make_unique<SessionWatch>(notices_.Watch());
  screens_ = std::make_unique<ScreensWatch>();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication::setWindowIcon(PictureIcon(platform::PictureId::kIcon));
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { BeforeWait(); });
  }
}

QtPlatform::~QtPlatform() {
  // Qt must stop calling the filter before the members it uses are destroyed.
  if (events_) qApp->removeNativeEventFilter(events_.get());
}

// The flush comes last so that the drawing of both deliveries leaves before the loop sleeps;
// otherwise it could stay in the client's buffer for the whole wait.
void QtPlatform::BeforeWait() {
  paints_.Deliver();
  if (!x11_) return;
  // A timer that ticks again within this long cuts again soon: a window it
  // cuts keeps its Expose out of its mask until then, and what another window
  // uncovers meanwhile shows again within about a frame. (The two fastest
  // speeds tick every 10 and 20 ms; slower ticks put Expose back after each
  // cut.) Side by side at the 10 ms pace, normal Expose handling cost the
  // client nearly twice as much a tick and the server a fifth more.
  constexpr int kCutsDueMs = 25;
  // A timer running every 20 ms makes the first argument true, one every 30 ms does not.
  if (x11_->EndQuietCuts(QtTimer::AnyRunsEvery(kCutsDueMs), paints_)) paints_.Deliver();
  x11_->Flush();
}

std::unique_ptr<platform::Window> QtPlatform::NewWindow(const platform::WindowSpec& spec) {
  return std::make_unique<QtWindow>(spec, *x11_, paints_, *frames_);
}

platform::OutlineHandle QtPlatform::CreateOutline(const std::int32_t* rects, int count) {
  return reinterpret_cast<platform::OutlineHandle>(
      outlines_.Get(rects, count, [this](const std::int32_t* r, int n) {
        auto prepared = std::make_unique<PreparedOutline>();
        if (!ReadOutline(r, n, *prepared, scale_)) prepared.reset();
        return prepared;
      }));
}

platform::WindowAbilities QtPlatform::Abilities() const {
  // The X server puts a window where it is moved to. Staying above is the
  // window manager's to grant (or, under one that takes no such windows in,
  // the fan's own raising), so it is asked for and never known. Every
  // surface cuts the mouse's way in to the outline, the input shape too.
  return {platform::Placement::kWhereAsked, platform::StayingAbove::kAsked, platform::OutlineCut::kCut};
}

std::unique_ptr<platform::Timer> QtPlatform::CreateTimer(platform::TimerListener* listener) {
  return std::make_unique<QtTimer>(listener);
}

void QtPlatform::ProcessPendingEvents() {
  // What is buffered for the X server goes out when the loop next waits
  // (BeforeWait), once per tick rather than at every call.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Exposures handled above only queue their paints; this draws them now, not at the next wait.
  paints_.Deliver();
}

int QtPlatform::Run() {
  // The fan stands by now: said once, over it.
  notices_.CheckJapaneseFont();
  return QApplication::exec();
}

void QtPlatform::ExitProcess(int code) {
  // _Exit runs no destructors or exit handlers, so nothing later would send the buffered requests.
  if (x11_) x11_->Flush();
  std::_Exit(code);
}

void QtPlatform::SetSessionListener(platform::SessionListener* listener) { notices_.SetListener(listener); }

void QtPlatform::ShowModalDialog(const platform::DialogSpec& dialog) { ShowDialog(dialog, *x11_); }

// Without `qt::` the name would find this method, which takes one argument, and not the free
// function.
void QtPlatform::ShowMessage(const std::string& text) { qt::ShowMessage(text, scale_); }

float QtPlatform::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? PhysicalToTwips(screen->geometry().width(), scale_) : 0.0f;
}

float QtPlatform::ScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? PhysicalToTwips(screen->geometry().height(), scale_) : 0.0f;
}

std::vector<platform::Monitor> QtPlatform::Monitors() const {
  backends::common::MonitorList monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    monitors.Add(backends::common::MonitorFromPixels(g.x(), g.y(), g.width(), g.height(), scale_),
                 screen == primary);
  }
  return monitors.Take(ScreenWidth(), ScreenHeight());
}

void QtPlatform::SetMonitorListener(platform::MonitorListener* listener) { screens_->SetListener(listener); }

// Joins with single spaces and no quoting: "a" and "b c" give "a b c", so the bounds between
// arguments are lost.
std::string QtPlatform::CommandLine() const {
  std::string line;
  for (const std::string& a : arguments_) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  return line;
}

std::string QtPlatform::ExeDirectory() const { return exe_.directory; }

std::string QtPlatform::ExeName() const { return exe_.name; }

std::string QtPlatform::FileBesideExe(const std::string& extension) const {
  return backends::common::FileBesideExe({ExeDirectory(), ExeName()}, PathSeparator(), extension);
}

bool QtPlatform::StartsAtLogin() const { return AutostartEntryExists(); }

bool QtPlatform::SetStartAtLogin(bool start) {
  std::string why;
  if (SetAutostartEntry(start, ReadExePath(), &why)) return true;
  notices_.Tell(app::Notice{app::Text::kAutostartFailed, AutostartEntryPath(), why});
  return false;
}

std::string QtPlatform::ReadSetting(const std::string& section, const std::string& key,
                                         const std::string& path) {
  return settings_.Read(section, key, backends::settings::KnownSettingsPath(*this, path));
}

bool QtPlatform::WriteSettings(const std::vector<platform::SettingWrite>& writes,
                                     const std::string& path) {
  return settings_.Write(writes, backends::settings::KnownSettingsPath(*this, path));
}

bool QtPlatform::ClaimSettings(const std::string& path) {
  if (!settings_.Claim(backends::settings::KnownSettingsPath(*this, path))) return false;
  notices_.WatchClaim(settings_.ClaimSocket());
  return true;
}

}  // namespace brizel::backends::qt
