#include "backends/qt/display_probe.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/texts.h"

namespace brizel::platform::qt {

DisplayProbe::DisplayProbe(int argc, char** argv) {
  // Pixels are the program's own: Qt scales nothing, whatever the screen's dpi.
  if (const char* factor = std::getenv("QT_SCALE_FACTOR")) toolkit_scale_factor_ = factor;
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);

  // A Wayland client can neither place itself nor stay on top: use XWayland.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    platform = "xcb";
  }
  if (std::strncmp(platform, "xcb", 3) != 0) return;  // the user's choice; Qt reports on it

  const char* display = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) {
      display = argv[i + 1];
    }
  }
  const Language language =
      LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  connection_ = xcb_connect(display, nullptr);
  if (!connection_ || xcb_connection_has_error(connection_)) {
    ok_ = false;
    const char* name = display ? display : std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!name || !*name) && wayland && *wayland) {
      // A Wayland session without Xwayland: say what the fan needs.
      std::fprintf(stderr, "%s\n", SayLine(Text::kNoXwayland, language).c_str());
      return;
    }
    std::fprintf(stderr, "%s\n",
                 SayLine(Text::kCannotOpenDisplay, language, {name ? name : ""}).c_str());
  }
}

DisplayProbe::~DisplayProbe() {
  if (connection_) xcb_disconnect(connection_);
}

}  // namespace brizel::platform::qt
