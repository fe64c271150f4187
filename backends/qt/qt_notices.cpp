/*
 * Reports notices on standard error and, where allowed, in a message box, and passes session ends
 * and saves on to a listener. Tell and CheckJapaneseFont write and flush their line first, then go
 * through ShowBox, which from_outside_ can silence. An end or save sets that flag, closes the open
 * box and calls the listener, or is held until SetListener supplies one.
 */
#include "backends/qt/qt_notices.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "backends/qt/qt_dialog.h"

namespace brizel::backends::qt {

Notices::Notices(int scale)
    : scale_(scale),
      language_(app::LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"))) {}

// Defined here, where QSocketNotifier is a complete type, as claim_'s deleter needs.
Notices::~Notices() = default;

void Notices::ShowBox(const std::string& text) {
  // Without an application object no widget can be made, so the line on standard error has to do.
  if (from_outside_ || !qGuiApp) return;
  ShowMessage(text, scale_);
}

void Notices::Tell(const app::Notice& notice) {
  std::fprintf(stderr, "%s\n", app::NoticeLine(notice, language_).c_str());
  std::fflush(stderr);
  ShowBox(app::NoticeText(notice, platform::Language::kJapanese));
}

void Notices::SetListener(platform::SessionListener* listener) {
  listener_ = listener;
  if (!listener_) return;
  if (waiting_save_) {
    waiting_save_ = false;
    // Run from the event loop, not inside SetListener; with context_ as receiver, the call is
    // dropped if this object goes first.
    QTimer::singleShot(0, &context_, [this] { SaveRequested(); });
  }
  if (waiting_end_ >= 0) {
    const int code = waiting_end_;
    waiting_end_ = -1;
    QTimer::singleShot(0, &context_, [this, code] { EndRequested(code); });
  }
}

void Notices::CloseOpenBox() {
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
}

void Notices::EndRequested(int code) {
  from_outside_ = true;
  CloseOpenBox();
  // The first end wins: codes 3, then 5, before a listener leave 3 waiting. Since -1 means none,
  // code 0 still counts.
  if (listener_) listener_->EndRequested(code);
  else if (waiting_end_ < 0) waiting_end_ = code;
}

void Notices::SaveRequested() {
  // The session may go on, but a logout is under way: no box until it has.
  from_outside_ = true;
  CloseOpenBox();
  if (listener_) listener_->SaveRequested();
  else waiting_save_ = true;
  from_outside_ = false;
}

void Notices::WatchClaim(int fd) {
  if (fd < 0 || claim_) return;
  claim_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(claim_.get(), &QSocketNotifier::activated, &context_, [fd] {
    // The connection itself is the message, so nothing is read. It must be accepted, or the socket
    // stays readable and the notifier keeps firing.
    const int caller = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (caller >= 0) close(caller);
    BringWindowsForward();
  });
}

void Notices::CheckJapaneseFont() {
  if (font_checked_) return;
  font_checked_ = true;
  if (HasJapaneseFont()) return;
  std::fprintf(stderr, "%s\n", app::SayLine(app::Text::kNoJapaneseFont, language_).c_str());
  std::fflush(stderr);
  // Without the font the Japanese shows as boxes too: the English follows it.
  ShowBox(app::Say(app::Text::kNoJapaneseFont, platform::Language::kJapanese) + "\n\n" +
          app::Say(app::Text::kNoJapaneseFont, platform::Language::kEnglish));
}

void BringWindowsForward() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible()) window->raise();
  }
}

bool HasJapaneseFont() { return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty(); }

}  // namespace brizel::backends::qt
