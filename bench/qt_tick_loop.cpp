// The least a Qt Widgets program pays for a spin tick: the raw-XCB loop's
// work (bench/head_tick_work.h), on Qt's own XCB connection, with the ticks
// brought the way the program's come. A QApplication on Qt's own dispatcher
// (QT_NO_GLIB, as the program runs), a precise Qt timer every 10 ms, and in
// each tick what a spin tick does: the outline's cut, one pass over the
// pending events, the paint. Like the program, it holds the cut back while
// Qt processes events (Qt flushes its connection then), so that the cut and
// the paint go out together, in one write when the loop is about to wait.
// Nothing of the fan's own code runs in a tick.
//
//   qt_tick_loop [--seconds 10] [--period 10] [--at X,Y] [--scale K] [--argb-input]
//
// Prints frames=N and elapsed_s=S at the end. Beside bench/raw_xcb_loop it
// says what Qt's event loop itself costs a tick; beside the program, what
// the fan's own code and its platform layer add to that.
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>

#include <cstdio>
#include <cstdlib>

#include "bench/head_tick_work.h"

namespace {

class Ticker : public QObject {
 public:
  Ticker(brizel::bench::HeadTickWork& head, int period_ms, double seconds)
      : head_(head), seconds_(seconds) {
    clock_.start();
    startTimer(period_ms, Qt::PreciseTimer);
  }
  long frames() const { return frames_; }
  double elapsed() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

 protected:
  void timerEvent(QTimerEvent*) override {
    if (elapsed() >= seconds_) {
      QCoreApplication::quit();
      return;
    }
    const int frame = head_.NextFrame();  // the cut, held
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    head_.Cut(frame);
    head_.Paint(frame);
    ++frames_;
  }

 private:
  brizel::bench::HeadTickWork& head_;
  double seconds_;
  QElapsedTimer clock_;
  long frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  brizel::bench::LoopOptions options;
  if (!brizel::bench::ReadLoopOptions(argc, argv, "qt_tick_loop", false, options)) return 2;
  setenv("QT_NO_GLIB", "1", 0);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) {
    std::fprintf(stderr, "qt_tick_loop: needs Qt's xcb platform\n");
    return 1;
  }
  brizel::bench::HeadTickWork head(c, options.x, options.y, options.k, "qt_tick_loop", options.argb_input);
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   [c] { xcb_flush(c); });
  Ticker ticker(head, options.period_ms, options.seconds);
  QApplication::exec();
  std::printf("frames=%ld\nelapsed_s=%.3f\n", ticker.frames(), ticker.elapsed());
  return 0;
}
