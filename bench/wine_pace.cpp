// The pace of brizel.exe at the top speed, watched from outside (under Wine:
// bench/wine_bench.sh): the head's outline changes a second, counted in
// windows of 3 s. The top speed asks for 1 ms and gets the timers' 10 ms
// floor, so about a hundred a second.
//
//   wine_pace.exe [--windows N] [BRIZEL_EXE]
//
// The program is copied into a fresh folder with a settings file of its own
// (speed 0, power on, the head sweeping) and started there; the program is
// ../brizel.exe from this one unless named. Prints each window's count on
// standard error and, on standard output, key=value lines: the best window's
// rate, the median's, the least, and how many windows were counted.
#include "backends/win32/windows_api.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/frames.h"
#include "app/fan_state.h"
#include "shape/rgn_proc.h"
#include "tests/win32/slot_region.h"

namespace {

constexpr int kBladeSteps = 3;  // the sequence turns the blades one step a tick

std::vector<unsigned char> RegionBytes(HRGN region) {
  std::vector<unsigned char> bytes(GetRegionData(region, 0, nullptr));
  if (!bytes.empty())
    GetRegionData(region, static_cast<DWORD>(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data()));
  return bytes;
}

// The region data of the window's outline as the window system holds it.
std::vector<unsigned char> OutlineBytes(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::vector<unsigned char> bytes;
  if (GetWindowRgn(window, region) != ERROR) bytes = RegionBytes(region);
  DeleteObject(region);
  return bytes;
}

// Each outline's blade step, from the program's own sequence: position p
// shows the blades at step p % 3, so every tick moves the step on by one,
// whatever the head does.
class BladeSteps {
 public:
  BladeSteps() {
    auto fan = std::make_unique<brizel::app::FanState>();
    brizel::anim::Build_Frame_Tables(*fan);
    brizel::shape::Load_RGNData(*fan);
    std::vector<int> step(brizel::anim::kFrameCount, -1);
    for (int position = 0; position < brizel::anim::kSequenceLength; ++position)
      step[static_cast<int>(fan->sngSeq[position])] = position % kBladeSteps;
    for (int frame = 0; frame < brizel::anim::kFrameCount; ++frame) {
      if (step[frame] < 0) continue;
      HRGN region = brizel::win32test::SlotRegionOf(fan->RGN[frame]);
      steps_.emplace_back(RegionBytes(region), step[frame]);
      DeleteObject(region);
    }
  }
  // The blade step the outline shows; -1 for an outline of no frame.
  int Of(const std::vector<unsigned char>& outline) const {
    for (const auto& [bytes, step] : steps_)
      if (bytes == outline) return step;
    return -1;
  }

 private:
  std::vector<std::pair<std::vector<unsigned char>, int>> steps_;
};

struct Count {
  int changes = 0, unknown = 0, unread = 0;
  double seconds = 0, longest_gap_ms = 0;
  double Rate() const { return changes / seconds; }
};

// The head's outline read back about every millisecond for 3 s. A change
// counts the ticks it shows by the blade step: one step on is one tick, two
// steps on two, the same step in another outline three. So a reader that
// the machine holds back for less than three ticks misses none, and the
// count is never above what the fan did.
Count CountOutlineChanges(HWND head, const BladeSteps& steps) {
  LARGE_INTEGER frequency, start, before, now;
  QueryPerformanceFrequency(&frequency);
  auto seconds_between = [&](const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
    return static_cast<double>(b.QuadPart - a.QuadPart) / frequency.QuadPart;
  };
  Count count;
  std::vector<unsigned char> last = OutlineBytes(head);
  int last_step = steps.Of(last);
  QueryPerformanceCounter(&start);
  before = start;
  while (seconds_between(start, before) < 3) {
    Sleep(1);
    std::vector<unsigned char> outline = OutlineBytes(head);
    QueryPerformanceCounter(&now);
    count.longest_gap_ms = std::max(count.longest_gap_ms, 1000 * seconds_between(before, now));
    before = now;
    if (outline.empty()) {
      ++count.unread;
      continue;
    }
    if (outline == last) continue;
    const int step = steps.Of(outline);
    if (step < 0 || last_step < 0) {
      ++count.changes;
      if (step < 0) ++count.unknown;
    } else {
      const int ahead = (step - last_step + kBladeSteps) % kBladeSteps;
      count.changes += ahead == 0 ? kBladeSteps : ahead;
    }
    last = std::move(outline);
    last_step = step;
  }
  count.seconds = seconds_between(start, before);
  return count;
}

struct Found {
  DWORD process;
  std::vector<HWND> windows;
};

// The program's visible windows of Brizel's class.
std::vector<HWND> FanWindows(DWORD process) {
  Found found{process, {}};
  EnumWindows(
      [](HWND window, LPARAM pointer) -> BOOL {
        auto* found = reinterpret_cast<Found*>(pointer);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner == found->process && IsWindowVisible(window) && std::wstring(name) == L"BrizelWindow")
          found->windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// The head: its outline lies in rows 1 to 33, the base's from row 24 down.
HWND HeadOf(const std::vector<HWND>& windows) {
  for (HWND window : windows) {
    RECT box{};
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(window, region);
    GetRgnBox(region, &box);
    DeleteObject(region);
    if (box.top < 10) return window;
  }
  return nullptr;
}

std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return folder.substr(0, folder.find_last_of(L"\\/")) + L"\\" + name;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int windows = 5;
  std::wstring exe = BesideThisProgram(L"..\\brizel.exe");
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--windows" && i + 1 < argc) {
      windows = std::max(1, _wtoi(argv[++i]));
    } else {
      exe = arg;
    }
  }

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"brizel-pace-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring copy = folder + L"\\brizel.exe", ini = folder + L"\\brizel.ini";
  CreateDirectoryW(folder.c_str(), nullptr);
  if (!CopyFileW(exe.c_str(), copy.c_str(), FALSE)) {
    std::fprintf(stderr, "wine_pace: cannot copy %ls\n", exe.c_str());
    return 1;
  }
  std::ofstream(ini.c_str(), std::ios::binary)
      << "[FAN]\r\nSPEED=0\r\nPOWER=0\r\nREMOCON=NO\r\nCOLOR=0\r\n[KUBI]\r\nSWITCH=0\r\nSTART=1\r\n"
         "END=96\r\nHEI=2\r\n";

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + copy + L"\"";
  int status = 1;
  if (CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.c_str(), &startup, &process)) {
    WaitForInputIdle(process.hProcess, 30000);
    HWND head = nullptr;
    for (int waited = 0; waited < 30000 && !head; waited += 50) {
      const std::vector<HWND> found = FanWindows(process.dwProcessId);
      if (found.size() >= 2) head = HeadOf(found);
      if (!head) Sleep(50);
    }
    if (!head) {
      std::fprintf(stderr, "wine_pace: the fan's head did not come up\n");
    } else {
      Sleep(700);  // past the start-up's single 500 ms spin-down tick
      const BladeSteps steps;
      timeBeginPeriod(1);  // a Sleep(1) of about 1 ms
      std::vector<double> rates;
      int unknown = 0;
      for (int window = 0; window < windows; ++window) {
        const Count c = CountOutlineChanges(head, steps);
        std::fprintf(stderr,
                     "wine_pace: %d ticks in %.3f s (reads at most %.0f ms apart, %d unread, %d of no "
                     "frame)\n",
                     c.changes, c.seconds, c.longest_gap_ms, c.unread, c.unknown);
        rates.push_back(c.Rate());
        unknown += c.unknown;
      }
      timeEndPeriod(1);
      std::sort(rates.begin(), rates.end());
      std::printf("wine_speed0_best_rate=%.1f\n", rates.back());
      std::printf("wine_speed0_median_rate=%.1f\n", rates[rates.size() / 2]);
      std::printf("wine_speed0_least_rate=%.1f\n", rates.front());
      std::printf("wine_speed0_windows=%zu\n", rates.size());
      std::printf("wine_speed0_outlines_of_no_frame=%d\n", unknown);
      status = 0;
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  DeleteFileW(ini.c_str());
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
  return status;
}
