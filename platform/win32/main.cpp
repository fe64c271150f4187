// brizel.exe: the fan on the Win32 platform layer.
#include "platform/win32/windows_api.h"

#include "startup/run.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  brizel::platform::win32::Win32Platform platform(instance);
  return brizel::startup::RunBrizel(platform);
}
