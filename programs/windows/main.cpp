// brizel.exe: the fan on the Win32 platform layer.
#include "backends/win32/windows_api.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "startup/run.h"
#include "platform/environment.h"
#include "backends/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  brizel::platform::win32::Win32Platform platform(instance);
  // A program without a console answers --help and --version in a message box.
  const std::string settings_where =
      "Settings: " + brizel::platform::FileBesideExe(platform, ".ini");
  const brizel::app::Command_Request request =
      brizel::app::Read_Request(brizel::app::Split_Words(platform.CommandLine()));
  switch (request.kind) {
    case brizel::app::Command_Kind::kHelp:
      platform.ShowMessage(brizel::app::Usage_Text(settings_where));
      return 0;
    case brizel::app::Command_Kind::kVersion:
      platform.ShowMessage(brizel::app::Version_Text());
      return 0;
    case brizel::app::Command_Kind::kUnknownOption:
      platform.ShowMessage(brizel::app::Unknown_Option_Text(request.option, settings_where));
      return brizel::app::kUsageStatus;
    case brizel::app::Command_Kind::kRun:
      break;
  }
  // Heard only where the program was started with somewhere to write it.
  if (const std::string warning = brizel::app::Color_Warning(platform.CommandLine());
      !warning.empty()) {
    std::fprintf(stderr, "%s\n", warning.c_str());
  }
  return brizel::startup::RunBrizel(platform);
}
