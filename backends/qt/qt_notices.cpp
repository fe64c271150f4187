#include "backends/qt/qt_notices.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "backends/qt/qt_dialog.h"

namespace brizel::platform::qt {

Notices::Notices(int scale)
    : scale_(scale),
      language_(LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"))) {}

Notices::~Notices() = default;

void Notices::ShowBox(const std::string& text) {
  if (from_outside_ || !qGuiApp) return;
  ShowMessage(text, scale_);
}

void Notices::Tell(const Notice& notice) {
  std::fprintf(stderr, "%s\n", NoticeLine(notice, language_).c_str());
  std::fflush(stderr);
  ShowBox(NoticeText(notice, Language::kJapanese));
}

void Notices::Tell(Text text) {
  std::fprintf(stderr, "%s\n", SayLine(text, language_).c_str());
  std::fflush(stderr);
  ShowBox(Say(text, Language::kJapanese));
}

SessionListener* Notices::Wrap(SessionListener* listener) {
  listener_ = listener;
  return listener ? this : nullptr;
}

void Notices::EndRequested(int code) {
  from_outside_ = true;
  if (listener_) listener_->EndRequested(code);
}

void Notices::SaveRequested() {
  // The session may go on, but a logout is under way: no box until it has.
  from_outside_ = true;
  if (listener_) listener_->SaveRequested();
  from_outside_ = false;
}

void Notices::WatchClaim(int fd) {
  if (fd < 0 || claim_) return;
  claim_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(claim_.get(), &QSocketNotifier::activated, &context_, [fd] {
    const int caller = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (caller >= 0) close(caller);
    BringWindowsForward();
  });
}

void Notices::CheckJapaneseFont() {
  if (font_checked_) return;
  font_checked_ = true;
  if (HasJapaneseFont()) return;
  std::fprintf(stderr, "%s\n", SayLine(Text::kNoJapaneseFont, language_).c_str());
  std::fflush(stderr);
  // Without the font the Japanese shows as boxes too: the English follows it.
  ShowBox(Say(Text::kNoJapaneseFont, Language::kJapanese) + "\n\n" +
          Say(Text::kNoJapaneseFont, Language::kEnglish));
}

void BringWindowsForward() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible()) window->raise();
  }
}

bool HasJapaneseFont() { return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty(); }

}  // namespace brizel::platform::qt
