// How a backend opens, as the start-up asks it: before the fan's first
// window the start-up answers what the command line asks without the fan
// (help, version, an unknown option), chooses the scale of the run and the
// fan's own command line, and then tells the backend, which opens the
// platform the fan runs on. Each program's main makes one and hands it, with
// its command line, to the start-up.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/language.h"

namespace brizel::platform {

// What a text told to the user is: the answer asked for (a usage, the
// version), the refusal of an unknown option, or a warning on the way to a
// run. A program without a console shows the first two in a message box.
enum class Told { kAnswer, kRefusal, kWarning };

// Where the scale of a run may come from, besides the command line: the
// texts of BRIZEL_SCALE and of a toolkit's scale factor the user set (empty
// when unset), and the display's dots per inch.
struct ScaleSources {
  std::string own_variable;
  std::string toolkit_factor;
  double dpi = 96;
};

// What the start-up chose for the run.
struct RunChoice {
  int scale = 1;
  // Whether the dots per inch chose the scale (nothing the user set did), so
  // that it may follow them when they change.
  bool scale_follows_dpi = true;
  // The fan's command line (what Environment::CommandLine returns), the
  // scale's option taken out.
  std::string command_line;
};

class Opening {
 public:
  virtual ~Opening() = default;

  // The language `what` is told in.
  virtual Language LanguageOf(Told what) const = 0;
  // Tells the user `text` (which ends in a newline).
  virtual void Tell(const std::string& text, Told what) = 0;
  // The usage's line that says where the settings file is.
  virtual std::string SettingsWhere(Language language) = 0;
  // How many values a toolkit's own option takes (the toolkit takes them out
  // of the arguments itself), or -1 when `argument` is none of its own.
  virtual int ToolkitOptionValues(const std::string& argument) const {
    (void)argument;
    return -1;
  }

  // Connects to the window system once the fan is to run; false when it
  // cannot (the backend has told the user why). A toolkit that takes its own
  // options takes them out of `arguments` here.
  virtual bool Connect(std::vector<std::string>& arguments) = 0;
  // Once connected: where the scale may come from.
  virtual ScaleSources Scales() const = 0;
  // The platform the fan runs on, at `choice`, before any window of the fan;
  // nullptr when the fan cannot run on it (the backend has told why). It
  // lives as long as the opening.
  virtual Platform* Open(const RunChoice& choice) = 0;
};

}  // namespace brizel::platform
