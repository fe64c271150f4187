// What the environment promises on every backend: the executable's folder
// and name, the file beside it, the screen and the monitors, as the operating
// system and the window system tell them.
#include <string>
#include <vector>

#include "backends/common/twips_to_pixels.h"
#include "tests/contract/contract.h"

namespace brizel::contract {
namespace {

using backends::common::PixelsToTwips;

// The folder without a trailing separator, the separator, the name without
// its extension: together the executable's path.
void TheExecutablesFolderAndName(ContractBackend& b) {
  const platform::Environment& e = b.Under();
  const std::string path = b.ExecutablePath();
  const std::string folder = e.ExeDirectory();
  const std::string name = e.ExeName();
  const char separator = e.PathSeparator();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder, ".");
  EXPECT_NE(folder.back(), separator) << folder;
  ASSERT_EQ(path.compare(0, folder.size() + 1, folder + separator), 0)
      << path << " is not in " << folder;
  const std::string file = path.substr(folder.size() + 1);
  EXPECT_EQ(file.find(separator), std::string::npos) << file;
  // The file's name up to its extension, if it has one.
  const std::size_t dot = file.rfind('.');
  EXPECT_EQ(name, dot == std::string::npos || dot == 0 ? file : file.substr(0, dot));
}

void TheFileBesideTheExecutable(ContractBackend& b) {
  const platform::Environment& e = b.Under();
  const std::string beside = e.FileBesideExe(".ini");
  EXPECT_EQ(beside, e.ExeDirectory() + e.PathSeparator() + e.ExeName() + ".ini");
}

void TheScreenIsThePrimaryMonitor(ContractBackend& b) {
  const platform::Environment& e = b.Under();
  const PixelBox screen = b.PrimaryScreen();
  EXPECT_FLOAT_EQ(e.ScreenWidth(), PixelsToTwips(screen.width));
  EXPECT_FLOAT_EQ(e.ScreenHeight(), PixelsToTwips(screen.height));
  const std::vector<platform::Monitor> monitors = e.Monitors();
  ASSERT_EQ(monitors.size(), static_cast<std::size_t>(b.MonitorCount()));
  EXPECT_FLOAT_EQ(monitors[0].left, 0) << "the primary monitor first";
  EXPECT_FLOAT_EQ(monitors[0].top, 0);
  EXPECT_FLOAT_EQ(monitors[0].width, e.ScreenWidth());
  EXPECT_FLOAT_EQ(monitors[0].height, e.ScreenHeight());
}

// The start at login: made, it is there (and made again, still there);
// removed, it is gone (and removed again, no failure). The state it found is
// put back.
void TheStartAtLoginIsMadeAndRemoved(ContractBackend& b) {
  platform::Environment& e = b.Under();
  const bool before = e.StartsAtLogin();
  for (const bool start : {true, true, false, false, true}) {
    SCOPED_TRACE(start ? "made" : "removed");
    EXPECT_TRUE(e.SetStartAtLogin(start));
    EXPECT_EQ(e.StartsAtLogin(), start);
  }
  EXPECT_TRUE(e.SetStartAtLogin(before));
  EXPECT_EQ(e.StartsAtLogin(), before);
}

}  // namespace

std::vector<ContractCase> EnvironmentCases() {
  return {
      {"TheExecutablesFolderAndName", TheExecutablesFolderAndName},
      {"TheFileBesideTheExecutable", TheFileBesideTheExecutable},
      {"TheScreenIsThePrimaryMonitor", TheScreenIsThePrimaryMonitor},
      {"TheStartAtLoginIsMadeAndRemoved", TheStartAtLoginIsMadeAndRemoved},
  };
}

}  // namespace brizel::contract
