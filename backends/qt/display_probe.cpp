#include "backends/qt/display_probe.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/texts.h"

namespace brizel::backends::qt {
namespace {

// The root window's depth when the fan cannot draw on its visual (not
// TrueColor, or fewer than 15 bits); 0 when it can.
int RootDepthIfUnusable(xcb_connection_t* connection, int screen_number) {
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) return 0;
  const xcb_screen_t* screen = screens.data;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen->root_visual) continue;
      const bool usable = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && screen->root_depth >= 15;
      return usable ? 0 : screen->root_depth;
    }
  }
  return screen->root_depth;  // no visual for the root at all
}

}  // namespace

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
  const platform::Language language =
      app::LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  int screen_number = 0;
  connection_ = xcb_connect(display, &screen_number);
  if (connection_ && !xcb_connection_has_error(connection_)) {
    // Qt and the fan's pictures draw on a TrueColor root of 16 bits a pixel
    // or more; on a palette display every paint would fail, each with a
    // warning of Qt's, over an unpainted fan: said once, and the fan ends.
    const int depth = RootDepthIfUnusable(connection_, screen_number);
    if (depth > 0) {
      ok_ = false;
      std::fprintf(stderr, "%s\n",
                   app::SayLine(app::Text::kCannotDraw, language, {std::to_string(depth)}).c_str());
    }
    return;
  }
  ok_ = false;
  const char* name = display ? display : std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!name || !*name) && wayland && *wayland) {
    // A Wayland session without Xwayland: say what the fan needs.
    std::fprintf(stderr, "%s\n", app::SayLine(app::Text::kNoXwayland, language).c_str());
    return;
  }
  std::fprintf(stderr, "%s\n",
               app::SayLine(app::Text::kCannotOpenDisplay, language, {name ? name : ""}).c_str());
}

DisplayProbe::~DisplayProbe() {
  if (connection_) xcb_disconnect(connection_);
}

}  // namespace brizel::backends::qt
