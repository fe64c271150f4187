// What every backend promises through the platform interfaces, as tables of
// cases grouped by interface: windows, outlines, following moves, timers, the
// environment and the settings store; and what each backend declares it can
// do where window systems differ. Each backend's test program runs the
// same tables, so a backend that drifts from the others fails here.
//
// A test program says what its backend is (TheBackend) and instantiates the
// tables once, under its backend's name:
//   BRIZEL_PLATFORM_CONTRACT(Qt);
// The cases speak to the platform only through its interfaces; where a case
// needs to know what reached the window system, it asks the backend below.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace brizel::contract {

// A place and size in the window system's pixels.
struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
std::ostream& operator<<(std::ostream& os, const PixelBox& box);

// A rectangle in window pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class ContractBackend {
 public:
  virtual ~ContractBackend() = default;
  // The platform under test; one for the whole program.
  virtual platform::Platform& Under() = 0;
  // Runs the event loop for `ms`, waiting between events as it does.
  virtual void RunFor(int ms) = 0;
  // Lets `ms` go by inside a handler without running anything.
  virtual void Pass(int ms) = 0;
  // The backend's clock, in milliseconds.
  virtual std::int64_t NowMs() = 0;
  // Whether that clock is virtual (it moves only as the test runs the loop),
  // so that ticks over it can be counted exactly. A real clock times nothing:
  // there the cases read back what the system's timers were asked for.
  virtual bool VirtualClock() { return false; }

  // --- what the window system itself says (read back, not asked of the platform) ---
  // The window's place and size on the screen, in pixels.
  virtual PixelBox PlaceOnScreen(platform::Window& window) = 0;
  // Whether the window system shows the window.
  virtual bool ShownOnScreen(platform::Window& window) = 0;
  // Whether the window system marks the window as one kept above ordinary
  // windows (a topmost window, a window state, the sim's record).
  virtual bool AboveOnScreen(platform::Window& window) = 0;
  // The window's outline as the window system cuts it, in window pixels.
  virtual std::vector<PixelRect> OutlineOnScreen(platform::Window& window) = 0;
  // The periods, in ms, of the system's timers that the backend keeps running
  // for `timer` (none while it is idle), read back from the backend or the
  // window system, not timed. A backend on a virtual clock has none.
  virtual std::vector<int> SystemTimerPeriods(platform::Timer&) { return {}; }
  // The primary screen's size in pixels, and how many monitors there are.
  virtual PixelBox PrimaryScreen() = 0;
  virtual int MonitorCount() = 0;
  // The executable's full path, as the operating system names it.
  virtual std::string ExecutablePath() = 0;
  // A folder of the test's own, empty when first asked, where settings files
  // may be made (no trailing separator).
  virtual std::string ScratchFolder() = 0;

  // --- the settings files, as the system keeps them ---
  // Points the per-user settings folder ("$XDG_CONFIG_HOME/brizel",
  // "%APPDATA%\Brizel", the sim's) into a folder of the test's own, not made
  // yet, and returns it; RestorePerUserFolder puts back what was before.
  virtual std::string UsePerUserFolder() = 0;
  virtual void RestorePerUserFolder() = 0;
  // Makes the file at `path` one that cannot be replaced where it stands (a
  // read-only file; on Linux an immutable one, which binds root too), or one
  // that can again.
  virtual void SetReplaceable(const std::string& path, bool replaceable) = 0;
  // The bytes of the file at `path`, nothing where there is none; whether a
  // folder is at `path`.
  virtual std::optional<std::string> FileOnDisk(const std::string& path) = 0;
  virtual bool FolderOnDisk(const std::string& path) = 0;
};

// The test program's backend, or null where it cannot run here (`why_not`
// says why: no X server, say).
ContractBackend* TheBackend(std::string* why_not);

struct ContractCase {
  std::string name;
  std::function<void(ContractBackend&)> run;
};
std::string CaseName(const ::testing::TestParamInfo<ContractCase>& info);
void PrintTo(const ContractCase& c, std::ostream* os);

// The steady clock in milliseconds: the clock of the backends that run in real time.
std::int64_t SteadyClockMs();

// Runs the event loop until `done` holds, for at most `deadline_ms` of the
// backend's clock; says whether it came to hold.
bool RunUntil(ContractBackend& b, const std::function<bool()>& done, int deadline_ms = 5000);

// One table per interface; each runs its cases on TheBackend, or skips.
std::vector<ContractCase> WindowCases();
std::vector<ContractCase> OutlineCases();
std::vector<ContractCase> MoveCases();
std::vector<ContractCase> TimerCases();
std::vector<ContractCase> EnvironmentCases();
std::vector<ContractCase> SettingsCases();
std::vector<ContractCase> AbilityCases();

class WindowContract : public ::testing::TestWithParam<ContractCase> {};
class OutlineContract : public ::testing::TestWithParam<ContractCase> {};
class MoveContract : public ::testing::TestWithParam<ContractCase> {};
class TimerContract : public ::testing::TestWithParam<ContractCase> {};
class EnvironmentContract : public ::testing::TestWithParam<ContractCase> {};
class SettingsContract : public ::testing::TestWithParam<ContractCase> {};
class AbilityContract : public ::testing::TestWithParam<ContractCase> {};

}  // namespace brizel::contract

#define BRIZEL_CONTRACT_TABLE_(backend, suite, cases)                                    \
  INSTANTIATE_TEST_SUITE_P(backend, suite, ::testing::ValuesIn(::brizel::contract::cases()), \
                           ::brizel::contract::CaseName)

// Every table, on the program's backend, named `backend`/Suite.Holds/Case.
#define BRIZEL_PLATFORM_CONTRACT(backend)                                           \
  namespace brizel::contract {                                                      \
  BRIZEL_CONTRACT_TABLE_(backend, WindowContract, WindowCases);                     \
  BRIZEL_CONTRACT_TABLE_(backend, OutlineContract, OutlineCases);                   \
  BRIZEL_CONTRACT_TABLE_(backend, MoveContract, MoveCases);                         \
  BRIZEL_CONTRACT_TABLE_(backend, TimerContract, TimerCases);                       \
  BRIZEL_CONTRACT_TABLE_(backend, EnvironmentContract, EnvironmentCases);           \
  BRIZEL_CONTRACT_TABLE_(backend, SettingsContract, SettingsCases);                 \
  BRIZEL_CONTRACT_TABLE_(backend, AbilityContract, AbilityCases);                   \
  }                                                                                 \
  static_assert(true)
