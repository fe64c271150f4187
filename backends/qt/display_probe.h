// Before Qt starts: the backend runs on X11, and without a display it says so
// in one line instead of letting Qt abort.
#pragma once

#include <xcb/xcb.h>

#include <string>

namespace brizel::backends::qt {

// Chooses Qt's xcb platform unless the user chose one (QT_QPA_PLATFORM), and,
// for xcb, makes sure the display opens. False, with one line on stderr,
// when it does not. The probe's connection stays open until the object goes:
// keep it until Qt has connected, so that a server with no other client does
// not reset in between.
//
// Qt's own scaling is kept off, so that nothing is scaled twice: the program
// scales its windows itself (screen_scale.h). A scale factor the user set
// for Qt (QT_SCALE_FACTOR) is taken away from Qt and kept as a request for
// that scale.
class DisplayProbe {
 public:
  DisplayProbe(int argc, char** argv);
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;
  bool ok() const { return ok_; }
  // QT_SCALE_FACTOR as the user set it; empty when unset.
  const std::string& toolkit_scale_factor() const { return toolkit_scale_factor_; }

 private:
  bool ok_ = true;
  std::string toolkit_scale_factor_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace brizel::backends::qt
