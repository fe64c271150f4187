/*
 * Starts, watches and ends the processes of an X11 test: the X server, a window manager or
 * compositor on it, and the program under test. They are all started through Spawn, and the ones
 * that are kept are ended by the destructors. An XServer takes its display number from a pipe, a
 * socket folder or a file, waits until the window manager answers, and fills display_ as its last
 * step. A BrizelRun then runs a copy of the program in a folder with its output going to files,
 * which the tests read back, and keeps the exit status once the process is reaped.
 */
#include "x11_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "x11_probe.h"

#ifndef BRIZEL_BINARY
#error "BRIZEL_BINARY must name the brizel program under test"
#endif

namespace brizel::x11test {
namespace {

namespace fs = std::filesystem;

// Starts a program with DISPLAY set (or removed); stderr and stdout to files
// when given. Returns its pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display,
            const std::vector<std::pair<std::string, std::string>>& env, const std::string& cwd,
            const std::string& err_path, int keep_fd = -1, const std::string& out_path = "") {
  // The parent leaves here at once, with the pid or with -1 from a failed fork. Everything below
  // runs in the child, which must end in execvp or _exit and never return into the test's own
  // code.
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child leads a process group whose number is its own pid, which is what lets StopGroup
  // signal the child and its descendants through the negative pid.
  setpgid(0, 0);
  if (display.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", display.c_str(), 1);
  }
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  // The scale of a run is each test's own choice.
  unsetenv("BRIZEL_SCALE");
  unsetenv("QT_SCALE_FACTOR");
  // Applied after the removals above, so a test can put WAYLAND_DISPLAY or BRIZEL_SCALE back. A
  // PATH given here also governs the search of execvp below.
  for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
  // The folder is entered before the output files are opened, so a relative path for them would
  // count from cwd. Status 126 tells a folder that cannot be entered from a program that cannot be
  // run (127).
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, 0);
  dup2(null_fd, 1);
  if (!out_path.empty()) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
  }
  if (!err_path.empty()) {
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
  } else {
    dup2(null_fd, 2);
  }
  // Descriptors inherited from the test, such as its X connections and pipe ends, must not live on
  // in the child: a stray copy of a pipe's write end would keep its reader from seeing the hangup.
  // keep_fd is the one the program is to write to.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keep_fd) close(fd);
  }
  // execvp wants pointers to non-const char but does not write to the strings, hence the
  // const_cast; the null pointer marks the end of the list.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp fails. _exit, unlike exit, runs no exit handlers and flushes no
  // stream buffers copied from the test process.
  _exit(127);
}

// Turns the raw value of waitpid into one number, as a shell does: an exit with 2 gives 2, an end
// by SIGKILL (9) gives 128 + 9 = 137. Anything else gives -1.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Asks with SIGTERM, looks 100 times at 20 ms apart, about 2 seconds, then uses SIGKILL, which
// cannot be caught, so the last waitpid may block. The guard matters because kill with 0 or -1
// would reach the test's own group or every process it may signal.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Ends a program and whatever it started in its process group (a
// dbus-run-session leaves its bus behind otherwise).
void StopGroup(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    // Only the leader is a child of the test and can be reaped here; what it started is reached
    // through the group alone.
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    std::this_thread::sleep_for(20ms);
  }
  // Sent even when the leader has already gone, since other members of the group may have outlived
  // the SIGTERM.
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, WNOHANG);
}

// Searches the PATH of the test process, not one passed to Spawn in env. Empty entries are
// skipped, and without a PATH the two usual folders are tried.
bool Installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A line that a program writes on the pipe, read within `deadline`.
std::string ReadLine(int fd, std::chrono::milliseconds deadline) {
  std::string line;
  pollfd p{fd, POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end && poll(&p, 1, 500) >= 0) {
    char c;
    // One byte at a time, so nothing after the newline is taken from the pipe.
    const ssize_t n = read(fd, &c, 1);
    // A writer that has ended shows as a read of nothing together with POLLHUP. What came before
    // is returned, so an empty string tells the caller that the program wrote no line.
    if (n <= 0 && (p.revents & (POLLHUP | POLLERR))) break;
    if (n == 1) {
      if (c == '\n') break;
      line += c;
    }
  }
  return line;
}

}  // namespace

// The condition is asked before the clock is looked at, so it is tried at least once even with a
// deadline of zero. The call can overrun the deadline by one pause of 20 ms and by the time done
// itself takes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// window manager added without a name.
const char* NameOf(WindowManager manager) {
  switch (manager) {
    case WindowManager::kNone: return "NoWindowManager";
    case WindowManager::kOpenbox: return "Openbox";
    case WindowManager::kIcewm: return "Icewm";
    case WindowManager::kFluxbox: return "Fluxbox";
    case WindowManager::kXfwm4: return "Xfwm4";
    case WindowManager::kMutter: return "Mutter";
    case WindowManager::kKwin: return "KwinX11";
    case WindowManager::kOpenboxPicom: return "OpenboxPicomShadows";
    case WindowManager::kOpenboxXcompmgr: return "OpenboxXcompmgrShadows";
    case WindowManager::kWeston: return "WestonXwayland";
    case WindowManager::kI3: return "I3";
    case WindowManager::kSway: return "SwayXwayland";
  }
  return "?";
}

bool MayFailToStart(WindowManager manager) {
  return manager == WindowManager::kMutter || manager == WindowManager::kKwin ||
         manager == WindowManager::kWeston || manager == WindowManager::kSway;
}

XServer::XServer(WindowManager manager, const std::string& screen) {
  // sway needs no Xvfb: it runs headless and its Xwayland is the display. The screen argument
  // plays no part then, as StartSway writes a fixed resolution into the configuration.
  if (manager == WindowManager::kSway) {
    if (!StartSway() && failure_.empty()) failure_ = "sway did not start" + ManagerErrors();
    return;
  }
  // Xvfb picks a free display number itself and writes it to the pipe.
  int fds[2];
  if (pipe(fds) != 0) return;
  xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset"},
                "", {}, "", "", fds[1]);
  // The test's own copy of the write end has to be closed before reading. While it is open the
  // pipe never hangs up, and ReadLine could not notice that Xvfb has died.
  close(fds[1]);
  const std::string number = ReadLine(fds[0], 15s);
  close(fds[0]);
  if (number.empty()) return;
  const std::string display = ":" + number;
  if (number.empty()) {
    failure_ = "Xvfb did not start";
    return;
  }
  // Two displays are in play here: screen_display_ keeps the outer Xvfb, where Weston shows its
  // output, while StartWeston sets display_ to the Xwayland inside. The outer one is cleared again
  // when Weston fails.
  if (manager == WindowManager::kWeston) {
    screen_display_ = display;
    if (!StartWeston(display)) screen_display_.clear();
    return;
  }
  if (manager != WindowManager::kNone && !StartWindowManager(manager, display)) {
    // A more exact reason, such as a program that is not installed, has already been stored in
    // failure_ and is kept.
    if (failure_.empty()) failure_ = std::string(NameOf(manager)) + " did not start" + ManagerErrors();
    return;
  }
  display_ = display;
}

XServer::XServer(const XorgDummy& xorg) {
  if (!fs::exists("/usr/lib/xorg/modules/drivers/dummy_drv.so")) {
    failure_ = "Xorg's dummy video driver is not installed (xserver-xorg-video-dummy)";
    return;
  }
  MakeHome();
  std::ofstream(home_ + "/xorg.conf") << xorg.xorg_conf;
  int fds[2];
  if (pipe(fds) != 0) return;
  // xvfb_ holds the pid of whichever X server was started, here Xorg, so the destructor and Kill
  // treat both alike. Its stderr goes into the home folder so that a failed start can be quoted
  // below.
  xvfb_ = Spawn({"Xorg", "-displayfd", std::to_string(fds[1]), "-config", home_ + "/xorg.conf",
                 "-noreset", "-nolisten", "tcp", "+extension", "RANDR", "-logfile",
                 home_ + "/xorg.log"},
                "", {}, home_, home_ + "/stderr.txt", fds[1]);
  close(fds[1]);
  const std::string number = ReadLine(fds[0], 30s);
  close(fds[0]);
  if (number.empty()) {
    // What Xorg said last, where it gave up.
    std::string said = WholeFileOrEmpty(home_ + "/stderr.txt");
    if (said.size() > 600) said = said.substr(said.size() - 600);
    failure_ = said.empty() ? "Xorg did not start and said nothing (is xserver-xorg-core installed?)"
                            : "Xorg did not start: " + said;
    return;
  }
  display_ = ":" + number;
}

// Quotes at most the last 600 bytes, where a program that gave up says why: of 1000 bytes it
// starts at 400, of 200 at 0. It reads from home_, so it has something to say only after a home
// was made.
std::string XServer::ManagerErrors() const {
  const std::string errors = WholeFileOrEmpty(home_ + "/stderr.txt");
  if (errors.empty()) return "";
  return "; its last words: " + errors.substr(errors.size() > 600 ? errors.size() - 600 : 0);
}

// Stops at the first missing program and names it in failure_, so the callers can simply return
// false.
bool XServer::AllInstalled(std::initializer_list<const char*> programs) {
  for (const char* program : programs) {
    if (!Installed(program)) {
      failure_ = std::string(program) + " is not installed";
      return false;
    }
  }
  return true;
}

// Has to run before a window manager is spawned, as its stderr file, which ManagerErrors reads,
// lies in this folder.
void XServer::MakeHome() {
  home_folder_ = std::make_unique<testsupport::TempFolder>("brizel-wm");
  home_ = home_folder_->String();
}

std::string XServer::MakeHomeWithRuntime() {
  MakeHome();
  const std::string runtime = home_ + "/runtime";
  fs::create_directories(runtime);
  // The XDG rules want a runtime folder that only its owner can enter; create_directories alone
  // would leave the mode to the umask.
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  return runtime;
}

bool XServer::StartWeston(const std::string& outer) {
  // Weston's Xwayland takes the first free display number: the test runs in
  // a /tmp and a network namespace of its own, where it meets no other server.
  if (!AllInstalled({"weston", "Xwayland"})) return false;
  const std::string runtime = MakeHomeWithRuntime();
  std::ofstream(home_ + "/weston.ini") << "[core]\nxwayland=true\nidle-time=0\n"
                                       << "[shell]\nbackground-color=0xff204080\npanel-position=none\n";
  // The sockets there before Weston starts, that of the outer Xvfb among them, are noted so that a
  // new one can be told apart. A new entry X5 gives the display :5.
  std::set<std::string> before;
  for (const auto& entry : fs::directory_iterator("/tmp/.X11-unix")) before.insert(entry.path().filename());
  window_manager_ = Spawn({"weston", "--config=" + home_ + "/weston.ini", "--backend=x11-backend.so",
                           "--xwayland", "--use-pixman", "--width=1024", "--height=768"},
                          outer, {{"HOME", home_}, {"XDG_RUNTIME_DIR", runtime}}, home_,
                          home_ + "/stderr.txt");
  std::string inner;
  WaitUntil([&] {
    std::error_code ignored;
    // An error while listing counts as nothing found yet, and the next round looks again.
    for (const auto& entry : fs::directory_iterator("/tmp/.X11-unix", ignored)) {
      const std::string name = entry.path().filename();
      if (!before.count(name) && name.size() > 1 && name[0] == 'X') inner = ":" + name.substr(1);
    }
    return !inner.empty();
  }, 30s);
  if (inner.empty()) {
    failure_ = "Weston opened no X display for Xwayland" + ManagerErrors();
    return false;
  }
  // Weston starts Xwayland and its window manager when the first client connects.
  Display probe(inner);
  if (!probe.ok() || !WaitUntil([&] { return probe.WindowManagerRuns(); }, 30s)) {
    failure_ = "Weston's Xwayland window manager did not start" + ManagerErrors();
    return false;
  }
  display_ = inner;
  return true;
}

// sway refuses to run as root: it runs as nobody, in a home of its own, and
// lets root's X clients onto its Xwayland.
const std::vector<std::string> kAsNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

bool XServer::StartSway() {
  if (!AllInstalled({"sway", "Xwayland", "grim", "swaybg", "setpriv", "xhost"})) return false;
  const std::string runtime = MakeHomeWithRuntime();
  // The display's name comes back through a file. xhost runs first, so the name appears only after
  // root's clients are let in, and the mv makes the file appear whole, so the loop below cannot
  // read half a name.
  std::ofstream(home_ + "/config")
      << "output HEADLESS-1 resolution 1280x800 bg #2040a0 solid_color\n"
      << "xwayland enable\n"
      << "exec sh -c 'xhost +si:localuser:root >/dev/null && echo $DISPLAY > " << home_
      << "/display.new && mv " << home_ << "/display.new " << home_ << "/display'\n";
  for (const std::string& path : {home_, runtime, home_ + "/config"}) {
    // The ids are those in kAsNobody: sway must own its home, runtime folder and configuration.
    // Giving files to another user takes root's rights, so without them the start ends here.
    if (chown(path.c_str(), 65534, 65534) != 0) return false;
  }
  fs::permissions(home_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec, fs::perm_options::replace);
  // setpriv changes the ids and then becomes the program after it, so the pid that Spawn returns
  // is sway's own.
  std::vector<std::string> argv = kAsNobody;
  argv.insert(argv.end(), {"sway", "-c", home_ + "/config"});
  // The headless backend, the pixman renderer and the missing input devices let sway run without a
  // graphics card, a seat or a keyboard.
  window_manager_ = Spawn(argv, "", {{"HOME", home_}, {"XDG_RUNTIME_DIR", runtime}, {"WLR_BACKENDS", "headless"},
                                     {"WLR_RENDERER", "pixman"}, {"WLR_LIBINPUT_NO_DEVICES", "1"}},
                          home_, home_ + "/stderr.txt");
  std::string display;
  WaitUntil([&] {
    display = WholeFileOrEmpty(home_ + "/display");
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    return !display.empty();
  }, 30s);
  if (display.empty()) {
    failure_ = "sway opened no X display for Xwayland" + ManagerErrors();
    return false;
  }
  std::error_code ignored;
  // Picks the Wayland socket and passes over its lock file: wayland-1 is taken, wayland-1.lock is
  // not. A filled wayland_ is also what makes Import use grim.
  for (const auto& entry : fs::directory_iterator(runtime, ignored)) {
    const std::string name = entry.path().filename();
    if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) wayland_ = name;
  }
  Display probe(display);
  if (!probe.ok() || !WaitUntil([&] { return probe.WindowManagerRuns(); }, 30s)) {
    failure_ = "sway's X window manager did not start" + ManagerErrors();
    return false;
  }
  display_ = display;
  return true;
}

// Does not wait for the program. The pid is noted in others_, so the destructor ends it with its
// whole process group.
pid_t XServer::Start(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv, display_, {}, "", "");
  if (pid > 0) others_.push_back(pid);
  return pid;
}

std::vector<std::uint32_t> XServer::Import(int x, int y, int width, int height) const {
  char pattern[] = "/tmp/brizel-shot-XXXXXX";
  // mkstemp creates the file to reserve a unique name; the picture itself goes to that name with
  // .ppm added, so both are removed afterwards.
  const int fd = mkstemp(pattern);
  if (fd < 0) return {};
  close(fd);
  const std::string path = std::string(pattern) + ".ppm";
  // The two tools write the same area differently: 100 x 50 pixels at 10, 20 is "100x50+10+20" for
  // import and "10,20 100x50" for grim.
  const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                           std::to_string(x) + "+" + std::to_string(y);
  // Under sway, what it shows is read by grim as sway's own user.
  const std::string grim_shot = home_ + "/shot.ppm";
  std::vector<std::string> grim = kAsNobody;
  grim.insert(grim.end(), {"grim", "-t", "ppm", "-g",
                           std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                               std::to_string(height),
                           grim_shot});
  const pid_t pid =
      wayland_.empty()
          ? Spawn({"import", "-window", "root", "-crop", crop, "-depth", "8", "ppm:" + path}, screen_display(), {},
                  "", "")
          : Spawn(grim, "", {{"XDG_RUNTIME_DIR", home_ + "/runtime"}, {"WAYLAND_DISPLAY", wayland_}}, home_, "");
  int raw = 0;
  // The exit status is not looked at: a tool that failed leaves no usable picture, and the checks
  // below turn that into an empty result.
  if (pid > 0) waitpid(pid, &raw, 0);
  if (!wayland_.empty()) {
    std::error_code ignored;
    fs::rename(grim_shot, path, ignored);
  }
  const std::string ppm = WholeFileOrEmpty(path);
  unlink(pattern);
  unlink(path.c_str());
  // P6, width, height, 255, one blank, then the bytes.
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  // Takes exactly the one blank. Skipping white space with >> would also eat a first pixel whose
  // byte happens to equal a blank or a newline.
  in.get();
  // A picture of another size is refused, because callers index the pixels row by row with the
  // width they asked for.
  if (magic != "P6" || w != width || h != height || max != 255) return {};
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  // Three bytes a pixel, so 100 x 50 needs 15000 bytes after the header; a picture cut short would
  // otherwise be read past its end.
  if (ppm.size() < start + 3u * w * h) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Read as unsigned, since a plain char may be signed and 0xa0 would then widen to a negative
    // number. The bytes 20 40 a0 become 0x2040a0.
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start + 3 * i);
    pixels[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  return pixels;
}

// Each case of the switch only fills in argv, env, deadline and compositor, together with the
// files or bus its program needs; the common end checks, starts and waits for them. Returning
// false without setting failure_ leaves the message to the constructor.
bool XServer::StartWindowManager(WindowManager manager, const std::string& display) {
  // Each window manager writes its settings into a home of its own, never
  // the user's.
  MakeHome();
  std::vector<std::pair<std::string, std::string>> env{
      {"HOME", home_}, {"XDG_CONFIG_HOME", home_ + "/config"}, {"XDG_CACHE_HOME", home_ + "/cache"},
      {"XDG_DATA_HOME", home_ + "/data"}};
  std::vector<std::string> argv;
  // How long the window manager may take to start; and the compositor after it.
  auto deadline = 30s;
  std::vector<std::string> compositor;
  // The heavier desktops keep their runtime files in their own home too.
  const std::string runtime = home_ + "/runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  switch (manager) {
    case WindowManager::kNone:
    case WindowManager::kWeston:
    case WindowManager::kSway: return true;  // started on no Xvfb of this kind
    case WindowManager::kOpenbox: argv = {"openbox", "--sm-disable"}; break;
    case WindowManager::kOpenboxPicom:
      argv = {"openbox", "--sm-disable"};
      // The empty configuration keeps settings of the machine out, and -c turns the shadows on.
      // StartPicom uses the same options.
      compositor = {"picom", "--backend", "xrender", "-c", "--config", "/dev/null"};
      break;
    case WindowManager::kOpenboxXcompmgr:
      argv = {"openbox", "--sm-disable"};
      compositor = {"xcompmgr", "-c"};
      break;
    case WindowManager::kMutter:
      env.emplace_back("XDG_RUNTIME_DIR", runtime);
      argv = {"dbus-run-session", "--", "mutter", "--x11", "--replace"};
      deadline = 90s;
      break;
    case WindowManager::kKwin:
      // KWin's own defaults: among them, utility windows of an inactive
      // program are hidden.
      env.emplace_back("XDG_RUNTIME_DIR", runtime);
      env.emplace_back("QT_QPA_PLATFORM", "xcb");
      argv = {"dbus-run-session", "--", "kwin_x11", "--replace"};
      deadline = 120s;
      break;
    case WindowManager::kIcewm: argv = {"icewm"}; break;
    case WindowManager::kI3: {
      // Debian's own configuration, less its first-run dialog.
      std::istringstream stock(WholeFileOrEmpty("/etc/i3/config"));
      std::ofstream config(home_ + "/i3.config");
      // The stream is local to this case, so the copy is flushed and closed before i3 is started
      // and reads it.
      for (std::string line; std::getline(stock, line);) {
        if (line.find("i3-config-wizard") == std::string::npos) config << line << '\n';
      }
      argv = {"i3", "-c", home_ + "/i3.config"};
      break;
    }
    case WindowManager::kFluxbox: {
      // fluxbox sets the wallpaper with fbsetbg, which, finding no program
      // to do it with, says so in a window of its own in the middle of the
      // screen: here it does nothing.
      const std::string bin = home_ + "/bin";
      fs::create_directories(bin);
      std::ofstream(bin + "/fbsetbg") << "#!/bin/sh\nexit 0\n";
      fs::permissions(bin + "/fbsetbg", fs::perms::owner_all);
      const char* path = std::getenv("PATH");
      // The folder stands first, so the stub is found before an installed fbsetbg, while the rest
      // of the PATH still leads to fluxbox itself.
      env.emplace_back("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
      argv = {"fluxbox"};
      break;
    }
    case WindowManager::kXfwm4: {
      // xfwm4 reads its settings from xfconfd, over a D-Bus session bus: one
      // of its own, which takes xfconfd with it when it stops.
      int fds[2];
      if (pipe(fds) != 0) return false;
      // With --nofork the pid stays that of the daemon, which Stop can then end. It gets env as
      // well, so services the bus starts, such as xfconfd, inherit the private home.
      bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nosyslog",
                    "--print-address=" + std::to_string(fds[1])},
                   "", env, "", "", fds[1]);
      close(fds[1]);
      const std::string address = ReadLine(fds[0], 15s);
      close(fds[0]);
      if (address.empty()) return false;
      env.emplace_back("DBUS_SESSION_BUS_ADDRESS", address);
      // No compositing: less work on a busy machine, the same stacking.
      argv = {"xfwm4", "--compositor=off"};
      break;
    }
  }
  // For {"dbus-run-session", "--", "mutter", ...} the program that matters is argv[2], so that one
  // is checked and named as missing, not the wrapper.
  const std::string program = argv[0] == "dbus-run-session" ? argv[2] : argv[0];
  if (!Installed(program) || (!compositor.empty() && !Installed(compositor[0]))) {
    failure_ = (Installed(program) ? compositor[0] : program) + " is not installed";
    return false;
  }
  window_manager_ = Spawn(argv, display, env, home_, home_ + "/stderr.txt");
  Display probe(display);
  // A window manager on a loaded machine may take a while to start.
  if (!probe.ok() || !WaitUntil([&] { return probe.WindowManagerRuns(); }, deadline)) return false;
  if (compositor.empty()) return true;
  // Started only once the window manager answers, and the first entry of others_, which
  // StopCompositor relies on.
  others_.push_back(Spawn(compositor, display, env, home_, home_ + "/compositor-stderr.txt"));
  if (WaitUntil([&] { return probe.CompositorRuns(); }, 30s)) return true;
  failure_ = compositor[0] + " did not start: " + WholeFileOrEmpty(home_ + "/compositor-stderr.txt");
  return false;
}

// Clients go before what they depend on: programs and compositor, then the window manager, then
// its bus, and the X server last. Pids that were never set to a process are passed over by the
// guards in Stop and StopGroup.
XServer::~XServer() {
  for (pid_t pid : others_) StopGroup(pid);
  StopGroup(window_manager_);
  Stop(bus_);
  Stop(xvfb_);
}

void XServer::StopCompositor() {
  // The compositor is the first of the others started with the desktop.
  if (others_.empty()) return;
  StopGroup(others_.front());
  others_.erase(others_.begin());
}

bool XServer::StartPicom() {
  // Put at the front, not the back, so that a later StopCompositor finds it there even when the
  // test has started other programs. The log has its own name because Spawn truncates the file it
  // opens.
  others_.insert(others_.begin(), Spawn({"picom", "--backend", "xrender", "-c", "--config", "/dev/null"}, display_,
                                        {}, home_, home_ + "/compositor-again-stderr.txt"));
  Display probe(display_);
  return probe.ok() && WaitUntil([&] { return probe.CompositorRuns(); }, 30s);
}

// Lets the X server vanish without any shutdown of its own. The pid is reaped and set to -1, so a
// second Kill and the destructor leave it alone.
void XServer::Kill() {
  if (xvfb_ <= 0) return;
  kill(xvfb_, SIGKILL);
  waitpid(xvfb_, nullptr, 0);
  xvfb_ = -1;
}

// Waits without a deadline until the program ends. The result is -1 when it could not be forked or
// waited for, and 127 when it could not be executed.
int XServer::Run(const std::vector<std::string>& argv) const {
  const pid_t pid = Spawn(argv, display_, {}, "", "");
  if (pid < 0) return -1;
  int raw = 0;
  if (waitpid(pid, &raw, 0) != pid) return -1;
  return StatusOf(raw);
}

int XServer::Xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv);
}

int XServer::MergeResources(const std::string& lines) const {
  const testsupport::TempFolder folder("brizel-xrdb");
  const std::string path = folder.Path("resources");
  if (!testsupport::WriteWholeFile(path, lines + "\n")) return -1;
  // Run returns only after xrdb has ended, so the temporary folder outlives the reading of the
  // file.
  return Run({"xrdb", "-merge", path});
}

BrizelRun::BrizelRun(const std::string& display, const std::vector<std::string>& args,
                     const std::string& settings,
                     const std::vector<std::pair<std::string, std::string>>& env) {
  own_folder_ = std::make_unique<testsupport::TempFolder>("brizel-x11");
  directory_ = own_folder_->String();
  // A copy, not a link: the program looks for its settings beside itself.
  const std::string exe = directory_ + "/brizel";
  fs::copy_file(BRIZEL_BINARY, exe);
  fs::permissions(exe, fs::perms::owner_all);
  // Written before Start, so the program meets the settings when it comes up. An empty string
  // writes no file at all, which is how a first run is made.
  if (!settings.empty()) testsupport::WriteWholeFile(SettingsPath(), settings);
  Start(display, args, env);
}

BrizelRun::BrizelRun(const std::string& display, const std::vector<std::string>& args,
                     const OwnDirectory& directory,
                     const std::vector<std::pair<std::string, std::string>>& env)
    : directory_(directory.path) {
  const std::string exe = directory_ + "/brizel";
  // Copied only when it is not there yet, so several runs can share one folder and a later one
  // finds the settings an earlier one left.
  if (!fs::exists(exe)) {
    fs::copy_file(BRIZEL_BINARY, exe);
    fs::permissions(exe, fs::perms::owner_all);
  }
  Start(display, args, env);
}

void BrizelRun::Start(const std::string& display, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> argv{directory_ + "/brizel"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::pair<std::string, std::string>> environment = {
      {"HOME", directory_}, {"XDG_CONFIG_HOME", directory_ + "/config"},
      {"XDG_RUNTIME_DIR", directory_}};
  // The test's pairs follow the defaults, and Spawn sets them in order with overwriting, so the
  // last one wins: a HOME given by the test replaces the folder set above.
  environment.insert(environment.end(), env.begin(), env.end());
  pid_ = Spawn(argv, display, environment, directory_, directory_ + "/stderr.txt", -1,
               directory_ + "/stdout.txt");
}

BrizelRun::~BrizelRun() {
  // With status_ set the process has been reaped and its number may already belong to another one,
  // so it must not be signalled again.
  if (pid_ > 0 && !status_) Stop(pid_);
}

std::string BrizelRun::Settings() const { return WholeFileOrEmpty(SettingsPath()); }
std::string BrizelRun::Errors() const { return WholeFileOrEmpty(directory_ + "/stderr.txt"); }
std::string BrizelRun::Output() const { return WholeFileOrEmpty(directory_ + "/stdout.txt"); }

std::optional<int> BrizelRun::WaitForExit(std::chrono::milliseconds deadline) {
  // A process can be reaped only once, so the first status is remembered and later calls return
  // it. No value means that it still ran at the deadline, or that it was never started.
  if (status_ || pid_ <= 0) return status_;
  WaitUntil(
      [&] {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status_ = StatusOf(raw);
        return true;
      },
      deadline);
  return status_;
}

}  // namespace brizel::x11test
