// The X work of one spin tick, done with bare XCB calls on a connection the
// caller owns: one 34 x 47 window with no background, like the head, its
// outline set to a frame's (the program's own outlines and frame sequence,
// from where a start-up starts), and that frame's cell copied onto it from
// the sprite sheet, which lives in a pixmap on the server. Shared by the
// yardsticks that differ only in how their ticks come.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <vector>

#include "app/fan_state.h"

namespace brizel::bench {

// What a loop is told on its command line: --seconds S (10), --period MS
// (10), --at X,Y (200,200), --scale K (1), --argb-input (the window drawn
// as the program draws it under a compositor, below) and --free (ticks back
// to back) where the loop takes it.
struct LoopOptions {
  double seconds = 10;
  int period_ms = 10;
  int x = 200, y = 200;
  int k = 1;
  bool free_running = false;
  bool argb_input = false;
};
// False, with the usage on standard error, for anything else.
bool ReadLoopOptions(int argc, char** argv, const char* name, bool takes_free, LoopOptions& options);

class HeadTickWork {
 public:
  // Creates the window at (x, y), K times the head's size, named by this
  // process's pid (as the program's windows are, so the watcher finds it),
  // cut to frame 12, shown and painted; waits for the server once.
  //
  // With `argb_input`, the least a tick must do where a compositor draws the
  // window: a 32-bit window whose frames carry their own transparency (each
  // frame's cell uploaded once with everything outside its outline fully
  // transparent), cut by its input shape alone, and painted with one copy.
  HeadTickWork(xcb_connection_t* c, int x, int y, int k, const char* title, bool argb_input = false);

  // The next frame of the sequence, then its outline and its picture.
  int NextFrame();
  void Cut(int frame);
  void Paint(int frame);

 private:
  xcb_connection_t* c_;
  int k_;
  std::unique_ptr<app::FanState> fan_;
  std::vector<std::vector<xcb_rectangle_t>> outlines_;
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  xcb_pixmap_t sheet_ = 0;
  bool argb_input_ = false;
  int position_ = 0;  // the next tick's place in the sequence is one on from here
};

}  // namespace brizel::bench
