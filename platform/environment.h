// The process and its surroundings: the screen, the command line, the
// executable's place and name, and the end of the process, the program's own
// or the session's.
#pragma once

#include <string>
#include <vector>

namespace brizel::platform {

// One monitor's part of the desktop, in twips. The primary monitor's
// top-left corner is usually 0, 0; the others lie around it.
struct Monitor {
  float left = 0, top = 0, width = 0, height = 0;
};

// What the session asks of the program, besides its own commands: the
// requests come from the event loop on the GUI thread (a termination signal
// is turned into one there), never from inside a signal handler.
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  // The program is to end now: a termination signal, the end of the user's
  // session, the window system gone. `code` is the exit status to end with.
  virtual void EndRequested(int code) = 0;
  // A session manager asks for the settings to be saved; the session may go
  // on (a logout can still be cancelled), so the program does not end.
  virtual void SaveRequested() = 0;
};

// Told when the desktop's monitors change: one is added or taken away, or
// one changes its size or place. Runs on the GUI thread from the event loop,
// once the change is done, so Monitors() gives the new desktop; several
// changes at once may come as one notice, and a notice may come when nothing
// the program can see has changed.
class MonitorListener {
 public:
  virtual ~MonitorListener() = default;
  virtual void MonitorsChanged() = 0;
};

class Environment {
 public:
  virtual ~Environment() = default;

  virtual float ScreenWidth() const = 0;   // primary screen, twips
  virtual float ScreenHeight() const = 0;  // primary screen, twips
  // Every monitor of the desktop, the primary one first (at least that one).
  virtual std::vector<Monitor> Monitors() const = 0;
  // From now on the changes of the monitors go to `listener` (null: nowhere).
  virtual void SetMonitorListener(MonitorListener* listener) = 0;
  virtual std::string CommandLine() const = 0;    // the argument text
  virtual std::string ExeDirectory() const = 0;   // without a trailing separator, except at a root
  virtual std::string ExeName() const = 0;        // without its extension
  virtual char PathSeparator() const = 0;
  // The file in the executable's folder that bears its name, with
  // `extension` (".ini" for the settings file).
  virtual std::string FileBesideExe(const std::string& extension) const = 0;
  // Ends the process at once, without any window's close handling.
  [[noreturn]] virtual void ExitProcess(int code) = 0;
  // Whether this very copy of the program starts with the user's session:
  // its entry in the system's list of what starts at login exists.
  virtual bool StartsAtLogin() const = 0;
  // Makes that entry, for the running executable, or removes it; nothing
  // else is written. False, having told the user why, when it could not be.
  virtual bool SetStartAtLogin(bool start) = 0;
  // From now on the session's requests go to `listener`. One that came
  // before (while the program was starting) reaches it from the event loop
  // where the window system lets the program live on that long.
  virtual void SetSessionListener(SessionListener* listener) = 0;
};

}  // namespace brizel::platform
