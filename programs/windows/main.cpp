// brizel.exe: the fan on the Win32 platform layer.
#include "backends/win32/windows_api.h"

#include "backends/win32/win32_opening.h"
#include "backends/win32/win32_platform.h"
#include "startup/run.h"

// Builds the Win32 platform first, since the opening is constructed from it, and returns
// RunBrizel's result, with the arguments taken as one text.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  brizel::backends::win32::Win32Platform platform(instance);
  brizel::backends::win32::Win32Opening opening(platform);
  return brizel::startup::RunBrizel(
      opening, brizel::startup::Of_Text(brizel::backends::win32::ArgumentText()));
}
